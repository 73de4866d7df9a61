/*
 * Exercises the string list and the object list through their public calls and compares the
 * outcome with literals. Items are flattened by Joined, so one string comparison covers both order
 * and content. Ownership is measured with Counted, which keeps a local int in step with the number
 * of live objects: a leak leaves the number too high once the list's scope closes, a second free
 * drives it too low. Tests with a local Case struct run the same steps for each row of a table.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"

using namespace rtl;

namespace {

// The bar goes before each item but the first, so an empty item stays visible: "a", "" and "b"
// give "a||b". An empty list and a list of one empty string both give "", so a test that must tell
// them apart checks Count too.
std::string Joined(const TStrings& l) {
  std::string r;
  for (int i = 0; i < l.Count(); ++i) {
    if (i) r += '|';
    r += l[i];
  }
  return r;
}

TEST(StringList, SortedListFindsAndInsertsInOrder) {
  TStringList l;
  l.SetSorted(true);
  // No duplicates setting is chosen here, so the default applies: "apple" comes last and is
  // dropped, and the spelling that came first, "Apple", stays.
  for (const char* s : {"pear", "Apple", "banana", "apple"}) l.Add(s);
  EXPECT_EQ(Joined(l), "Apple|banana|pear");  // "apple" is a duplicate without regard to case
  int i = -1;
  EXPECT_TRUE(l.Find("BANANA", i));
  EXPECT_EQ(i, 1);
  // On a miss the index is the place to insert: "cherry" belongs after "banana" at 1 and before
  // "pear", so 2 comes back.
  EXPECT_FALSE(l.Find("cherry", i));
  EXPECT_EQ(i, 2);
  EXPECT_EQ(l.IndexOf("PEAR"), 2);
  // A position picked by the caller could break the order, so a sorted list raises even though
  // index 0 exists.
  EXPECT_THROW(l.Insert(0, "x"), EListError);
  EXPECT_THROW(l.SetStrings(0, "x"), EListError);
}

TEST(StringList, Duplicates) {
  struct Case {
    TDuplicates Dup;
    const char* After;
    bool Raises;
  };
  for (const Case& c : {Case{dupIgnore, "a|b", false}, Case{dupAccept, "a|b|b", false}, Case{dupError, "a|b", true}}) {
    TStringList l;
    l.SetSorted(true);
    l.SetDuplicates(c.Dup);
    l.Add("b");
    l.Add("a");
    if (c.Raises) {
      try {
        l.Add("B");
        // FAIL returns from the test function, so getting here means that Add did not raise.
        FAIL();
      } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "String list does not allow duplicates");
      }
    } else {
      l.Add("B");
    }
    // Upper-casing both sides leaves open how equal items are ordered: with dupAccept, a|b|B and
    // a|B|b both become A|B|B.
    EXPECT_EQ(UpperCase(Joined(l)), UpperCase(c.After));
  }
  // Unsorted lists accept duplicates whatever the setting.
  TStringList u;
  u.SetDuplicates(dupError);
  u.Add("a");
  EXPECT_NO_THROW(u.Add("a"));
}

TEST(StringList, CaseSensitiveLookup) {
  TStringList l{"Alpha", "alpha"};
  EXPECT_EQ(l.IndexOf("ALPHA"), 0);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("alpha"), 1);
  EXPECT_EQ(l.IndexOf("ALPHA"), -1);
}

TEST(StringList, IndexErrorsNameTheIndex) {
  TStringList l{"a"};
  try {
    l.Get(3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (3)");
  }
  EXPECT_THROW(l.Delete(-1), EListError);
  // With one item, index 1 is the slot after the last, so 2 is the first position out of reach.
  EXPECT_THROW(l.Insert(2, "x"), EListError);
}

TEST(StringList, NamesAndValues) {
  TStringList l;
  l.SetText("Key=Value\nplain\n=novalue\nEmpty=\nA=b=c\n");
  EXPECT_EQ(l.Values("KEY"), "Value");
  // The first separator splits the line and later ones belong to the value, so A=b=c has the name
  // A and the value b=c.
  EXPECT_EQ(l.Values("A"), "b=c");
  EXPECT_EQ(l.Names(1), "");
  EXPECT_EQ(l.ValueFromIndex(1), "");  // a line without '=' has no value
  EXPECT_EQ(l.IndexOfName("plain"), -1);
  EXPECT_EQ(l.IndexOfName(""), 2);
  EXPECT_EQ(l.Values("Empty"), "");
  EXPECT_EQ(l.IndexOfName("empty"), 3);
  // The whole line is rewritten, so the name takes the caller's spelling: Key=Value becomes
  // key=New.
  l.SetValues("key", "New");
  EXPECT_EQ(l[0], "key=New");
  l.SetValues("Extra", "1");
  EXPECT_EQ(l[l.Count() - 1], "Extra=1");
  // An empty value removes the line instead of leaving "Key=" behind.
  l.SetValues("Key", "");
  EXPECT_EQ(l.IndexOfName("Key"), -1);
  TStringList colon;
  colon.SetNameValueSeparator(':');
  colon.Add("host:port=1");
  EXPECT_EQ(colon.Values("host"), "port=1");
}

TEST(StringList, TextLineBreakRules) {
  struct Case {
    const char* In;
    const char* Lines;
    int Count;
  };
  // CR LF, LF and a lone CR each end one line, while LF CR counts as two breaks. A break at the
  // end closes the last line without opening another, so "a\nb\n" has 2 lines and "\n" has one
  // empty line.
  for (const Case& c : {Case{"a\r\nb", "a|b", 2}, Case{"a\nb\n", "a|b", 2}, Case{"a\rb", "a|b", 2},
                        Case{"a\r\n\r\nb", "a||b", 3}, Case{"", "", 0}, Case{"\n", "", 1},
                        Case{"a\n\rb", "a||b", 3}}) {
    TStringList l;
    l.SetText(c.In);
    EXPECT_EQ(l.Count(), c.Count) << c.In;
    EXPECT_EQ(Joined(l), c.Lines) << c.In;
  }
  TStringList l{"x", "y"};
  EXPECT_EQ(l.Text(), "x\r\ny\r\n");
  l.SetLineBreak("\n");
  EXPECT_EQ(l.Text(), "x\ny\n");
}

TEST(StringList, CommaTextQuoting) {
  TStringList l{"plain", "with space", "say \"hi\"", "a,b", ""};
  // Blanks, quotes and commas force quoting, and inner quotes are doubled. The empty last item is
  // just the nothing after the final comma.
  EXPECT_EQ(l.CommaText(), "plain,\"with space\",\"say \"\"hi\"\"\",\"a,b\",");
  TStringList back;
  back.SetCommaText(l.CommaText());
  EXPECT_EQ(back.Count(), 5);
  EXPECT_TRUE(back.Equals(l));

  TStringList one{""};
  // A lone empty item needs the pair of quotes, or its text would equal that of an empty list.
  EXPECT_EQ(one.CommaText(), "\"\"");

  // Outside quotes a blank separates items too.
  TStringList split;
  // Blanks around a comma add no empty items, but the comma at the end does: five items, the last
  // one empty.
  split.SetCommaText("  a b , \"c d\",e,");
  EXPECT_EQ(Joined(split), "a|b|c d|e|");
}

TEST(StringList, DelimitedTextWithStrictDelimiter) {
  TStringList l;
  l.SetDelimiter('.');
  l.SetDelimitedText("System.Windows Forms.x");
  EXPECT_EQ(Joined(l), "System|Windows|Forms|x");
  l.SetStrictDelimiter(true);
  l.SetDelimitedText("System.Windows Forms. x");
  EXPECT_EQ(Joined(l), "System|Windows Forms| x");
  EXPECT_EQ(l.DelimitedText(), "System.Windows Forms. x");  // blanks need no quotes when strict
  l.SetQuoteChar('\'');
  // Quoting works in strict mode too: the dot inside the quotes is data, and on output a.b is
  // quoted because it holds the delimiter.
  l.SetDelimitedText("'a.b'.c");
  EXPECT_EQ(Joined(l), "a.b|c");
  EXPECT_EQ(l.DelimitedText(), "'a.b'.c");
}

// Goes up by one on construction and down by one on destruction. The int is held by reference, so
// it must be declared before the objects and lists that use it.
class Counted : public TObject {
public:
  explicit Counted(int& live) : FLive(live) { ++FLive; }
  ~Counted() override { --FLive; }

private:
  int& FLive;
};

TEST(StringList, OwnsObjectsFreesThemOnce) {
  int live = 0;
  {
    TStringList l(true);
    l.AddObject("a", new Counted(live));
    l.AddObject("b", new Counted(live));
    l.AddObject("c", new Counted(live));
    l.Move(0, 2);  // moving must not free
    EXPECT_EQ(live, 3);
    EXPECT_EQ(Joined(l), "b|c|a");
    l.Delete(0);
    EXPECT_EQ(live, 2);
    // The replaced object is freed as the new one comes in, so the count stays at 2 instead of
    // rising to 3.
    l.SetObjects(0, new Counted(live));
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);

  TStringList notOwning;
  // This object is on the stack, so a list that freed it would delete memory that never came from
  // new.
  Counted keep(live);
  notOwning.AddObject("k", &keep);
  notOwning.Clear();
  EXPECT_EQ(live, 1);
}

TEST(StringList, AssignCopiesSettingsAndObjects) {
  TStringList src;
  src.SetSorted(true);
  src.SetDelimiter(';');
  TObject marker;
  src.AddObject("b", &marker);
  src.Add("a");
  TStringList dst;
  dst.Add("old");
  dst.Assign(src);
  EXPECT_EQ(Joined(dst), "a|b");
  EXPECT_TRUE(dst.Sorted());
  EXPECT_EQ(dst.Delimiter(), ';');
  // "b" was added first but sorts to index 1, and its object moves along with it.
  EXPECT_EQ(dst.Objects(1), &marker);
  dst.AddStrings(dst);  // adding a list to itself doubles it without looping
  EXPECT_EQ(dst.Count(), 2);  // sorted with dupIgnore
}

TEST(StringList, FilesRoundTripAndDecodeAnsi) {
  std::string dir = CreateUniqueDir({}, "rtl-sl");
  std::string name = dir + "/list.txt";
  TStringList l{"caf\xC3\xA9", "second"};
  l.SaveToFile(name);
  EXPECT_EQ(LoadFileToString(name), "caf\xC3\xA9\r\nsecond\r\n");
  TStringList back;
  back.LoadFromFile(name);
  EXPECT_TRUE(back.Equals(l));

  // The literal is split after the mark because a hex escape swallows the hex digits that follow,
  // and the b of "bom" is one.
  SaveStringToFile(name, "\xEF\xBB\xBF" "bom\nx");
  back.LoadFromFile(name);
  EXPECT_EQ(Joined(back), "bom|x");
  // E9 with nothing after it is not valid UTF-8, so the bytes are read as ANSI and become C3 A9.
  SaveStringToFile(name, "caf\xE9");
  back.LoadFromFile(name);
  EXPECT_EQ(back[0], "caf\xC3\xA9");
  EXPECT_THROW(back.LoadFromFile(dir + "/missing.txt"), EFOpenError);
  DeleteFile(name);
  RemoveDir(dir);
}

TEST(ObjectList, OwnsByDefaultAndExtractHandsBack) {
  int live = 0;
  Counted* kept = nullptr;
  {
    TObjectList list;
    list.Add(new Counted(live));
    kept = new Counted(live);
    list.Add(kept);
    list.Add(new Counted(live));
    // Extract takes the object out without freeing it. Three are alive here; Remove then frees
    // one, and the list's end another, which leaves the extracted one for the test to delete.
    EXPECT_EQ(list.Extract(kept), kept);
    EXPECT_EQ(list.Count(), 2);
    list.Remove(list[0]);
    EXPECT_EQ(live, 2);
    EXPECT_THROW(list.Items(5), EListError);
  }
  EXPECT_EQ(live, 1);
  delete kept;
  TObjectList borrowed(false);
  Counted c(live);
  borrowed.Add(&c);
  borrowed.Clear();
  EXPECT_EQ(live, 1);
}

}  // namespace

namespace {

TEST(StringList, EncodingsRoundTrip) {
  std::string text = "caf\xC3\xA9 \xE2\x82\xAC\r\n";
  struct Case {
    TTextEncoding Enc;
    const char* Bytes;
    size_t Len;
  };
  // The length is given because UTF-16 text holds zero bytes, where a C string would end: 2 bytes
  // of mark plus 8 units of 2 bytes make 18.
  for (const Case& c : {Case{teUTF8BOM, "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC\r\n", 14},
                        Case{teANSI, "caf\xE9 \x80\r\n", 8},
                        Case{teUTF16LE, "\xFF\xFE" "c\0a\0f\0\xE9\0 \0\xAC\x20\r\0\n\0", 18}}) {
    std::string bytes = EncodeText(text, c.Enc);
    EXPECT_EQ(bytes, std::string(c.Bytes, c.Len)) << c.Enc;
    EXPECT_EQ(DecodeText(bytes, teDefault), text) << c.Enc;
  }
  EXPECT_EQ(DecodeText("\xE9", teUTF8), "\xE9");  // forced: taken as it is
}

TEST(StringList, OnChangeFiresOncePerUpdate) {
  TStringList l;
  int changes = 0;
  l.OnChange = [&](TStringList&) { ++changes; };
  l.Add("a");
  EXPECT_EQ(changes, 1);
  // Three lines arrive in one call and are reported once, so the counter goes from 1 to 2.
  l.SetText("x\ny\nz");
  EXPECT_EQ(changes, 2);
}

}  // namespace

namespace {

TStringList MakeOwningList(int& live) {
  TStringList l(true);
  l.AddObject("x", new Counted(live));
  l.SetDelimiter(';');
  return l;
}

TEST(StringList, MovedListOwnsItsObjectsOnce) {
  int live = 0;
  {
    TStringList a = MakeOwningList(live);
    TStringList b;
    // Both lists are destroyed at the closing brace. If the source kept its pointer, the object
    // would be freed twice.
    b = std::move(a);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(b.Delimiter(), ';');
    EXPECT_EQ(a.Count(), 0);  // NOLINT: the moved-from list is empty
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}

}  // namespace
