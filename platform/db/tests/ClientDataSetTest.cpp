/*
 * Exercises client datasets end to end: saving and loading, refusal of damaged files, fetching
 * through providers and a registered server, the change log, indexes, master-detail links, nested
 * datasets and aggregates. Most tests start from the same three-person dataset, whose values are
 * picked to strain the encodings, and compare complete record lists before and after an operation.
 * Providers and clients are tied together by component name, so the tests place them under a
 * common owner module or publish that module as a server. Several tests build on their own earlier
 * steps, so the order of statements within them matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "platform/db/DBClient.h"
#include "platform/db/DBClientActns.h"
#include "platform/db/Provider.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;
using namespace db;

namespace {

struct TempDir : testsupport::TTempFolder {
  TempDir() : testsupport::TTempFolder("dbtest") {}
  std::string File(const std::string& name) const { return *this / name; }
};

// A module with a client dataset of three people.
struct People {
  // The module owns the components created with new, so nothing here deletes them; it also is
  // where a client looks up its ProviderName.
  vcl::TComponent Module{nullptr};
  TClientDataSet* CDS = new TClientDataSet(&Module);
  People() {
    CDS->Name = "People";
    CDS->FieldDefs.Add("ID", ftInteger, 0, true);
    CDS->FieldDefs.Add("Name", ftString, 20);
    CDS->FieldDefs.Add("Score", ftFloat);
    CDS->FieldDefs.Add("Active", ftBoolean);
    CDS->CreateDataSet();
    // The name holds é and €, which windows-1252 can store in one byte each although UTF-8 needs
    // two and three.
    CDS->AppendRecord({int64_t(1), std::string("Ann \xC3\xA9\xE2\x82\xAC"), 1.5, true});
    // This name mixes a character outside windows-1252 with the characters XML must escape, and
    // the score is null rather than zero.
    CDS->AppendRecord({int64_t(2), std::string("\xE6\xBC\xA2 <&\">"), TFieldValue(), false});
    // 0.1 has no exact binary form, so a text encoding that wrote too few digits would load back a
    // different value.
    CDS->AppendRecord({int64_t(3), TFieldValue(), 0.1, TFieldValue()});
    // Makes the three rows the baseline, so tests start with no pending inserts in the change log.
    CDS->MergeChangeLog();
  }
};

}  // namespace

TEST(ClientDataSet, SavedFileLoadsBackTheSameRecordsInEachFormat) {
  for (TDataPacketFormat f : {dfBinary, dfXML, dfXMLUTF8}) {
    SCOPED_TRACE(f);
    TempDir dir;
    People p;
    std::vector<TRecordData> before = p.CDS->AllRecords();
    std::string file = dir.File(f == dfBinary ? "people.cds" : "people.xml");
    p.CDS->SaveToFile(file, f);
    // Dropping the data closes the dataset, so the records compared below can only have come from
    // the file.
    p.CDS->SetData(std::nullopt);
    EXPECT_FALSE(p.CDS->Active());
    EXPECT_EQ(p.CDS->DataSize(), 0);
    p.CDS->LoadFromFile(file);
    ASSERT_TRUE(p.CDS->Active());
    EXPECT_EQ(p.CDS->AllRecords(), before);
    EXPECT_EQ(p.CDS->FieldByName("Name")->Size, 20);
    EXPECT_TRUE(p.CDS->FieldByName("ID")->Required);
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  }
}

TEST(ClientDataSet, XmlFormatsDifferOnlyInEncoding) {
  People p;
  TDataPacketContents c = DecodePacket(*p.CDS->Data());
  std::string ansi = EncodePacketAs(c, dfXML), utf8 = EncodePacketAs(c, dfXMLUTF8);
  EXPECT_NE(ansi.find("encoding=\"windows-1252\""), std::string::npos);
  EXPECT_NE(ansi.find("Ann \xE9\x80"), std::string::npos);   // é and € as one byte each
  EXPECT_NE(ansi.find("&#28450;"), std::string::npos);        // 漢 is not in the code page
  EXPECT_NE(utf8.find("\xE6\xBC\xA2 &lt;&amp;&quot;&gt;"), std::string::npos);
  // Character references and direct UTF-8 must decode to equal rows, so choosing the narrower
  // encoding loses no text.
  EXPECT_EQ(DecodePacket(ansi).Rows, DecodePacket(utf8).Rows);
}

TEST(ClientDataSet, DamagedFileIsRefusedAndLeavesTheDataset) {
  TempDir dir;
  People p;
  std::string packet = *p.CDS->Data();
  std::string xml = EncodePacketAs(DecodePacket(packet), dfXMLUTF8);
  std::string flipped = packet;
  // Flips a single bit in the middle of the packet; its length and its first bytes stay valid,
  // which leaves the checksum to notice.
  flipped[flipped.size() / 2] ^= 0x20;
  std::string newer = packet;
  // The byte at offset 8 carries the version. The checksum is not recomputed, yet the message
  // expected below names the version, so that test has to come before the checksum test.
  newer[8] = 2;
  // Says is a fragment the error message must contain, which ties each kind of damage to its own
  // diagnosis. Losing 7 bytes at the end is reported as a checksum error, while a packet of 12
  // bytes is reported as truncated.
  struct Case {
    const char* Name;
    std::string Bytes;
    const char* Says;
  } cases[] = {
      {"truncated", packet.substr(0, packet.size() - 7), "checksum"},
      {"short", packet.substr(0, 12), "truncated"},
      {"flipped", flipped, "checksum"},
      {"newer", newer, "version 2"},
      {"foreign", "PK\x03\x04 not a packet", "not client data"},
      {"other xml", "<?xml version=\"1.0\"?><root/>", "not client data"},
      {"cut xml", xml.substr(0, xml.size() / 2), "XML cannot be read"},
      {"short row", "<clientdata version=\"1\"><fields><field name=\"A\" type=\"integer\"/>"
                    "<field name=\"B\" type=\"string\"/></fields><rows><row><v>1</v></row></rows></clientdata>",
       "too few values"},
      {"bad integer", "<clientdata version=\"1\"><fields><field name=\"A\" type=\"integer\"/></fields>"
                      "<rows><row><v>x1</v></row></rows></clientdata>", "not a valid integer"},
      {"dtd", "<?xml version=\"1.0\"?><!DOCTYPE clientdata [<!ENTITY e \"x\">]><clientdata version=\"1\"/>",
       "XML cannot be read"},
  };
  std::vector<TRecordData> before = p.CDS->AllRecords();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string file = dir.File("bad.cds");
    rtl::SaveStringToFile(file, c.Bytes);
    try {
      p.CDS->LoadFromFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const EDatabaseError& e) {
      // The message has to name the file as well as the damage, so the user can tell which file
      // was refused.
      EXPECT_NE(e.Message.find("bad.cds"), std::string::npos) << e.Message;
      EXPECT_NE(e.Message.find(c.Says), std::string::npos) << e.Message;
    }
    EXPECT_TRUE(p.CDS->Active());
    // Checked after each case on the same dataset: a load that replaced the records before it had
    // finished reading would show up here.
    EXPECT_EQ(p.CDS->AllRecords(), before);
  }
}

TEST(ClientDataSet, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  People p;
  // The parent directory does not exist, so the file cannot be created.
  EXPECT_THROW(p.CDS->SaveToFile(dir.File("missing/people.cds")), rtl::EFCreateError);
  std::string file = dir.File("people.cds");
  rtl::SaveStringToFile(file, "old");
  // Without write permission on the directory no new file can be created beside the target, so the
  // save has to fail while the old content is still whole.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(dir.Path().c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_THROW(p.CDS->SaveToFile(file), rtl::EFCreateError);
    EXPECT_EQ(rtl::LoadFileToString(file), "old");
  }
  // Gives the permissions back, because entries cannot be removed from a directory that is not
  // writable.
  fs::permissions(dir.Path(), fs::perms::owner_all);
}

TEST(ClientDataSet, CreateNeedsFieldDefinitionsAndOpenNeedsASource) {
  vcl::TComponent module(nullptr);
  TClientDataSet cds(&module);
  cds.Name = "Empty";
  EXPECT_THROW(cds.CreateDataSet(), EDatabaseError);
  try {
    cds.Open();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    // The message starts with the component's name, which is why the dataset was given one above.
    EXPECT_EQ(e.Message, "Empty: Missing data provider or data packet");
  }
  EXPECT_FALSE(cds.Active());
}

TEST(Provider, SnapshotsADatasetAndClientsFetchThroughIt) {
  People p;
  auto* prov = new TDataSetProvider(&p.Module);
  prov->Name = "PeopleProvider";
  prov->DataSet = p.CDS;
  p.CDS->Params.CreateParam(ftString, "Region").Value = std::string("North");
  auto* client = new TClientDataSet(&p.Module);
  client->ProviderName = "PeopleProvider";
  client->Open();
  EXPECT_EQ(client->AllRecords(), p.CDS->AllRecords());
  client->FetchParams();
  EXPECT_EQ(ValueToText(client->Params.ParamByName("Region").Value), "North");

  // Field list only, then packets of two.
  client->Close();
  // Zero asks for the field list alone: the dataset opens with its four fields and no records.
  client->PacketRecords = 0;
  client->Open();
  EXPECT_EQ(client->RecordCount(), 0);
  EXPECT_EQ(client->FieldCount(), 4);
  client->Close();
  client->PacketRecords = 2;
  client->Open();
  EXPECT_EQ(client->RecordCount(), 2);
  // The first packet brought records 1 and 2, so one is left; the fetched record is added to the
  // two already there.
  EXPECT_EQ(client->GetNextPacket(), 1);
  EXPECT_EQ(client->AllRecords(), p.CDS->AllRecords());

  // A closed source is opened for the snapshot and closed again.
  vcl::TComponent other(nullptr);
  TClientDataSet fileless(&other);
  fileless.ProviderName = "X";
  auto* prov2 = new TDataSetProvider(&other);
  prov2->Name = "X";
  prov2->DataSet = client;
  client->Close();
  // Back to fetching everything. With packets of two still set, opening this client as a source
  // would yield two records, not the three expected below.
  client->PacketRecords = -1;
  // One open sets off a chain: this client asks prov2, which opens the closed client, which in
  // turn fetches from the first provider.
  fileless.Open();
  EXPECT_EQ(fileless.RecordCount(), 3);
  EXPECT_FALSE(client->Active());
}

TEST(Provider, RemoteServerAndBrokerListAndServeProviders) {
  People p;
  auto* a = new TDataSetProvider(&p.Module);
  a->Name = "Zeta";
  a->DataSet = p.CDS;
  auto* b = new TDataSetProvider(&p.Module);
  b->Name = "alpha";
  b->DataSet = p.CDS;
  RegisterAppServer("App.Server", &p.Module);
  vcl::TComponent client(nullptr);
  auto* conn = new TStreamedConnection(&client);
  // Differs from the registered name in letter case only, so the lookup must ignore case.
  conn->ServerName = "app.server";
  auto* broker = new TConnectionBroker(&client);
  broker->Connection = conn;
  rtl::TStringList names;
  broker->GetProviderNames(names);
  // Creation order and plain byte order would both put Zeta first; the expected list is sorted
  // without regard to case.
  EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"alpha", "Zeta"}));
  auto* cds = new TClientDataSet(&client);
  cds->ConnectionBroker = broker;
  cds->ProviderName = "Zeta";
  cds->Open();
  EXPECT_EQ(cds->RecordCount(), 3);
  UnregisterAppServer("App.Server");
  cds->Close();
  // The server is gone, and reopening has to look it up again instead of using what the first open
  // found.
  EXPECT_THROW(cds->Open(), EDatabaseError);
}

TEST(ClientDataSet, ChangeLogUndoRevertAndApply) {
  People source;
  auto* prov = new TDataSetProvider(&source.Module);
  prov->Name = "P";
  prov->DataSet = source.CDS;
  auto* cds = new TClientDataSet(&source.Module);
  cds->ProviderName = "P";
  cds->Open();
  std::vector<TRecordData> original = cds->AllRecords();

  cds->SetRecNo(2);
  cds->Edit();
  cds->FieldByName("Name")->SetAsString("Bea");
  cds->Post();
  cds->Edit();
  cds->FieldByName("Score")->SetAsString("7");
  cds->Post();
  cds->AppendRecord({int64_t(4), std::string("Dan"), 2.0, true});
  cds->SetRecNo(1);
  cds->Delete();
  // Two edits of one record count separately, so the log holds 2 edits, 1 insert and 1 delete.
  EXPECT_EQ(cds->ChangeCount(), 4);

  // Passing true also moves the cursor to the restored record, which the ID check below relies on.
  EXPECT_TRUE(cds->UndoLastChange(true));  // the delete
  EXPECT_EQ(cds->RecordCount(), 4);
  EXPECT_EQ(cds->FieldByName("ID")->AsInteger(), 1);
  cds->SetRecNo(2);
  cds->RevertRecord();  // both edits of record 2
  // Both edits are gone and the delete was undone before, so only the insert of record 4 remains.
  EXPECT_EQ(cds->ChangeCount(), 1);
  EXPECT_EQ(cds->FieldByName("Name")->AsString(), std::get<std::string>(original[1][1]));

  cds->Edit();
  cds->FieldByName("Name")->SetAsString("Bo");
  cds->Post();
  // A change whose record the source no longer has fails and stays logged.
  source.CDS->SetRecNo(3);
  source.CDS->Delete();
  // Settles the deletion in the source's own log; it is independent of the client's log, which
  // still knows record 3.
  source.CDS->MergeChangeLog();
  cds->SetRecNo(3);
  cds->Edit();
  cds->FieldByName("Score")->SetAsString("9");
  cds->Post();
  // Three changes are pending: the insert and the rename succeed, and the new score of record 3
  // fails. With -1 the failure does not stop the run.
  EXPECT_EQ(cds->ApplyUpdates(-1), 1);
  EXPECT_EQ(cds->ChangeCount(), 1);
  ASSERT_EQ(cds->LastUpdateErrors.size(), 1u);
  EXPECT_NE(cds->LastUpdateErrors[0].find("not found"), std::string::npos);
  EXPECT_EQ(source.CDS->RecordCount(), 3);  // 1, 2 (renamed Bo), 4
  source.CDS->SetRecNo(2);
  EXPECT_EQ(source.CDS->FieldByName("Name")->AsString(), "Bo");
  source.CDS->Last();
  EXPECT_EQ(source.CDS->FieldByName("Name")->AsString(), "Dan");

  // The actions run the same operations.
  TClientDataSetUndo undo(nullptr);
  undo.DataSet = cds;
  EXPECT_TRUE(undo.Execute());
  // Undoing takes back the one change that could not be applied, which empties the log.
  EXPECT_EQ(cds->ChangeCount(), 0);
  EXPECT_FALSE(undo.Execute());  // nothing left: disabled
}

TEST(ClientDataSet, IndexOrderMasterDetailAndNestedField) {
  People q;
  q.CDS->IndexDefs.push_back({"ByScore", "Score", true});
  q.CDS->IndexName = "ByScore";
  q.CDS->First();
  q.CDS->Edit();
  q.CDS->Post();  // the view is rebuilt with the index
  std::vector<int64_t> ids;
  for (const TRecordData& r : q.CDS->AllRecords()) ids.push_back(std::get<int64_t>(r[0]));
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 3, 2}));  // 1.5, 0.1, null last when descending

  // Orders of each person, following the master's cursor.
  People master;
  master.CDS->IndexName.clear();
  auto* orders = new TClientDataSet(&master.Module);
  orders->FieldDefs.Add("Person", ftInteger);
  orders->FieldDefs.Add("Item", ftString);
  orders->CreateDataSet();
  for (auto [who, item] : {std::pair{1, "pen"}, {2, "ink"}, {1, "pad"}})
    orders->AppendRecord({int64_t(who), std::string(item)});
  auto* src = new TDataSource(&master.Module);
  src->DataSet = master.CDS;
  orders->IndexFieldNames = "Person";
  // Pairs with IndexFieldNames: orders whose Person equals the master's ID are the ones shown.
  orders->MasterFields = "ID";
  orders->SetMasterSource(src);
  master.CDS->First();
  // Person 1 has the pen and the pad, person 2 only the ink, so moving the master changes the
  // count from 2 to 1.
  EXPECT_EQ(orders->RecordCount(), 2);
  master.CDS->Next();
  EXPECT_EQ(orders->RecordCount(), 1);
  EXPECT_EQ(orders->FieldByName("Item")->AsString(), "ink");

  // A nested dataset reads its master's dataset field.
  vcl::TComponent module(nullptr);
  auto* outer = new TClientDataSet(&module);
  outer->FieldDefs.Add("Key", ftInteger);
  outer->FieldDefs.Add("Lines", ftDataSet);
  outer->CreateDataSet();
  TDataPacketContents lines;
  lines.Fields = {{"Text", ftString, 0, false}};
  lines.Rows = {{std::string("a")}, {std::string("b")}};
  // A dataset field's value is a complete binary packet held in a string.
  outer->AppendRecord({int64_t(1), EncodePacket(lines)});
  outer->AppendRecord({int64_t(2), TFieldValue()});
  auto* inner = new TClientDataSet(&module);
  inner->SetDataSetField(static_cast<TDataSetField*>(outer->FieldByName("Lines")));
  outer->First();
  inner->Open();
  EXPECT_EQ(inner->RecordCount(), 2);
  outer->Next();
  // The second row's field is null, which reads as an empty dataset and not as an error.
  EXPECT_EQ(inner->RecordCount(), 0);
  // The round trip through a file keeps the nested packet.
  TempDir dir;
  outer->SaveToFile(dir.File("nested.xml"), dfXMLUTF8);
  std::vector<TRecordData> before = outer->AllRecords();
  outer->LoadFromFile(dir.File("nested.xml"));
  // Decoding turns nested data back into binary packets, so the values can be compared byte for
  // byte even after a trip through XML.
  EXPECT_EQ(outer->AllRecords(), before);
}

TEST(ClientDataSet, AggregatesSummariseTheRecords) {
  People p;
  TAggregateField& sum = p.CDS->AddAggregate("Total", "SUM(Score)");
  TAggregateField& count = p.CDS->AddAggregate("Rows", "COUNT(*)");
  TAggregateField& scored = p.CDS->AddAggregate("Scored", "count(Score)");
  // 1.5 + 0.1; the null score is left out of the sum.
  EXPECT_DOUBLE_EQ(std::get<double>(sum.Value()), 1.6);
  EXPECT_EQ(std::get<int64_t>(count.Value()), 3);
  // Counting a field skips nulls, giving 2 where COUNT(*) gives 3. The function name is accepted
  // in lower case too.
  EXPECT_EQ(std::get<int64_t>(scored.Value()), 2);
  // Compares addresses: the lookup must return the very object AddAggregate handed out, and that
  // reference must survive the two later additions.
  EXPECT_EQ(&sum.DataSet()->FieldByName("Total")[0], &sum);
}
