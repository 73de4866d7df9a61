/*
 * Ties client datasets into the form designer. Register hands the host the editors, actions and
 * sprigs, which the host then creates through the factories it was given. Editing field links and
 * updating field definitions both need the dataset's structure but not its records, so each sets
 * PacketRecords to 0 for the duration and restores it afterwards. The sprig shows a dataset
 * beneath the source of its data, and a drop onto it switches that source and clears the settings
 * that would compete with it.
 */
#include "dsetdesign/LQrlReg.h"
#include "dsetdesign/CDSEdit.h"
#include "dsetdesign/DBClientActnRes.h"
#include "platform/db/DBClientActns.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Provider.h"
#include "platform/host/DsnDBCst.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace dsetdesign {

// The sources are tried in order and the first one set wins, even if it names no providers: the
// remote server, then the connection broker, then the providers that share the dataset's owner.
void TProviderNameProperty::GetValues(const host::TGetStrProc& proc) {
  auto* ds = dynamic_cast<db::TCustomClientDataSet*>(GetComponent(0));
  if (!ds) return;
  rtl::TStringList names;
  if (ds->RemoteServer) {
    ds->RemoteServer->GetProviderNames(names);
  } else if (ds->ConnectionBroker) {
    ds->ConnectionBroker->GetProviderNames(names);
  } else if (vcl::TComponent* owner = ds->Owner()) {
    for (size_t i = 0; i < owner->ComponentCount(); ++i)
      if (dynamic_cast<db::TCustomProvider*>(owner->Components(i))) names.Add(owner->Components(i)->Name);
  }
  for (const std::string& n : names) proc(n);
}

void TCDSFilenameProperty::Edit() {
  vcl::TOpenDialog dlg(vcl::Application);
  dlg.FileName = GetValue();
  dlg.Filter = host::SAllClientDataFilter;
  dlg.Title = db::SCDSDlgOpenCaption;
  dlg.Options += vcl::ofPathMustExist;
  // The property is written just when the user confirms, so cancelling keeps the old name.
  if (dlg.Execute()) SetValue(dlg.FileName);
}

void TCDSFieldLinkProperty::Edit() {
  FDataSet = LinkedDataSet();
  if (!FDataSet) return host::TFieldLinkProperty::Edit();
  // Remembered before opening, because opening can create fields and the count would then no
  // longer tell whether this method opened the dataset.
  bool noFields = FDataSet->FieldCount() == 0;
  int savedPacketRecords = FDataSet->PacketRecords;
  // Undoes the temporary opening, on success and on failure alike. A dataset that had fields from
  // the start was not touched and is left as it is.
  auto restore = [&] {
    if (!noFields) return;
    FDataSet->Close();
    FDataSet->PacketRecords = savedPacketRecords;
  };
  try {
    if (noFields) {
      // With 0 records per packet, opening fetches the field structure without any rows, which is
      // enough to choose link fields.
      FDataSet->PacketRecords = 0;
      FDataSet->Open();
    }
    host::TFieldLinkProperty::Edit();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

std::string TCDSFieldLinkProperty::GetIndexFieldNames() {
  db::TCustomClientDataSet* ds = LinkedDataSet();
  return ds ? ds->IndexFieldNames : std::string();
}

void TCDSFieldLinkProperty::SetIndexFieldNames(const std::string& value) {
  if (db::TCustomClientDataSet* ds = LinkedDataSet()) ds->IndexFieldNames = value;
}

std::string TCDSFieldLinkProperty::GetMasterFields() {
  db::TCustomClientDataSet* ds = LinkedDataSet();
  return ds ? ds->MasterFields : std::string();
}

void TCDSFieldLinkProperty::SetMasterFields(const std::string& value) {
  if (db::TCustomClientDataSet* ds = LinkedDataSet()) ds->MasterFields = value;
}

void TLookupAggIndexProperty::GetValueList(rtl::TStrings& list) {
  auto* field = dynamic_cast<db::TAggregateField*>(GetComponent(0));
  if (!field || !field->DataSet()) return;
  if (auto* cds = dynamic_cast<db::TCustomClientDataSet*>(field->DataSet())) cds->GetIndexNames(list);
}

// Calls may nest, and the outermost one does the work. With PacketRecords at 50, the first call
// saves 50 and sets 0, and a second just raises the depth to 2. Without a dataset the depth is not
// raised at all.
void TCDSDesigner::BeginUpdateFieldDefs() {
  if (FDataSet && FUpdateDepth++ == 0) {
    SavedPacketRecords = 0;
    if (!FDataSet->Active()) {
      // Marks the definitions as out of date, so that the update reads them afresh.
      FDataSet->FieldDefs.Updated = false;
      if (FDataSet->PacketRecords != 0) {
        SavedPacketRecords = FDataSet->PacketRecords;
        FDataSet->PacketRecords = 0;
      }
    }
  }
  host::TDSDesigner::BeginUpdateFieldDefs();
}

void TCDSDesigner::EndUpdateFieldDefs() {
  host::TDSDesigner::EndUpdateFieldDefs();
  // Inner calls stop here: from depth 2 the first call leaves 1 and returns, the second reaches 0
  // and restores the saved 50. The inherited part has run by then, still with the reduced packet
  // size.
  if (!FDataSet || FUpdateDepth == 0 || --FUpdateDepth > 0) return;
  // Zero stands for nothing saved, which covers a dataset that was open or already had
  // PacketRecords at 0.
  if (SavedPacketRecords != 0) {
    FDataSet->PacketRecords = SavedPacketRecords;
    SavedPacketRecords = 0;
  }
}

// ---------------------------------------------------------------------------

std::string TClientDataSetSprig::Caption() {
  db::TCustomClientDataSet* ds = DataSet();
  if (ds && !ds->DataSetField() && ds->RemoteServer) return host::CaptionFor(ds->ProviderName, ds->Name, "");
  return host::TDataSetSprig::Caption();
}

// Looks for the parent in order of precedence: dataset field, remote server, provider name. One
// source is tried, and if it has no sprig to be found, the inherited rule decides rather than the
// next source.
void TClientDataSetSprig::FigureParent() {
  if (db::TCustomClientDataSet* ds = DataSet()) {
    if (ds->DataSetField()) {
      if (SeekParent(ds->DataSetField())) return;
    } else if (ds->RemoteServer) {
      if (SeekParent(ds->RemoteServer)) return;
    } else if (!ds->ProviderName.empty()) {
      if (SeekParent(ds->ProviderName)) return;
    }
  }
  host::TDataSetSprig::FigureParent();
}

bool TClientDataSetSprig::AnyProblems() {
  db::TCustomClientDataSet* ds = DataSet();
  if (!ds) return false;
  // A file is the one more place a client dataset can take its data from.
  return !(ds->Active() || ds->DataSetField() || !ds->ProviderName.empty() || !ds->FileName.empty());
}

namespace {
bool IsSource(const vcl::TComponent* item) {
  return dynamic_cast<const db::TDataSetField*>(item) || db::InheritsFrom(item, "TCustomRemoteServer") ||
         db::InheritsFrom(item, "TCustomProvider");
}
}  // namespace

bool TClientDataSetSprig::DragOver(host::TSprig* source) { return source && source != this && IsSource(source->Item()); }

// A palette item has no instance yet, so the three source kinds accepted by IsSource are
// recognised here by class name.
bool TClientDataSetSprig::PaletteOver(const std::string& componentClass) {
  return db::InheritsFrom(componentClass, "TDataSetField") || db::InheritsFrom(componentClass, "TCustomRemoteServer") ||
         db::InheritsFrom(componentClass, "TCustomProvider");
}

// Returns whether anything really changed. Dropping the provider already in use, with no server or
// field set, gives false; if a server was set as well, clearing it gives true.
bool TClientDataSetSprig::DragDrop(host::TSprig* source) {
  db::TCustomClientDataSet* ds = DataSet();
  if (!ds || !source) return false;
  vcl::TComponent* item = source->Item();
  // Every property the drop clears counts as a change when it had a value,
  // so that the designer hears of it.
  bool changed = false;
  auto clearServer = [&] {
    changed |= ds->RemoteServer != nullptr;
    ds->RemoteServer = nullptr;
  };
  auto clearField = [&] {
    changed |= ds->DataSetField() != nullptr;
    ds->SetDataSetField(nullptr);
  };
  if (auto* field = dynamic_cast<db::TDataSetField*>(item)) {
    if (ds->DataSetField() != field) {
      ds->SetDataSetField(field);
      changed = true;
    }
    clearServer();
    changed |= !ds->ProviderName.empty();
    // A nested dataset gets its data from the field, so the provider name goes too.
    ds->ProviderName.clear();
  } else if (auto* server = dynamic_cast<db::TCustomRemoteServer*>(item)) {
    if (ds->RemoteServer != server) {
      ds->RemoteServer = server;
      changed = true;
    }
    // The provider name stays, since it can name a provider on the new server.
    clearField();
  } else if (auto* provider = dynamic_cast<db::TCustomProvider*>(item)) {
    if (ds->ProviderName != provider->Name) {
      ds->ProviderName = provider->Name;
      changed = true;
    }
    clearServer();
    clearField();
  }
  return changed;
}

// ---------------------------------------------------------------------------

namespace {
template <class P>
host::TPropertyEditorFactory Editor() {
  return host::PropertyEditorClass<P>();
}
template <class A>
host::TActionClassEntry ActionClass() {
  // A throwaway instance without an owner supplies the class name; the function beside it creates
  // the real actions for the owner it is given.
  return {A(nullptr).ClassName(), [](vcl::TComponent* owner) -> vcl::TBasicAction* { return new A(owner); }};
}
}  // namespace

// Called through the package's unit table. Most editors are tied to TCustomClientDataSet, so its
// descendants are covered as well, while the aggregate field's index name has an editor of its
// own.
void Register() {
  host::RegisterComponents(host::srDAccess, {"TClientDataSet", "TDataSetProvider"});
  host::RegisterPropertyEditor("string", "TCustomClientDataSet", "ProviderName", "TProviderNameProperty",
                               Editor<TProviderNameProperty>());
  host::RegisterPropertyEditor("string", "TCustomClientDataSet", "OutProviderName", "TProviderNameProperty",
                               Editor<TProviderNameProperty>());
  host::RegisterPropertiesInCategory(host::sLinkageCategoryName, "TCustomClientDataSet",
                                     {"ProviderName", "OutProviderName"});
  // The last argument makes the form that supplies captions and images; it has no owner, so the
  // returned pointer is what frees it.
  host::RegisterActions(SClientDataSetActionsCategory,
                        {ActionClass<db::TClientDataSetApply>(), ActionClass<db::TClientDataSetRevert>(),
                         ActionClass<db::TClientDataSetUndo>()},
                        "TClientDatasetActions", [] { return std::unique_ptr<vcl::TComponent>(new TClientDatasetActions(nullptr)); });
  host::RegisterPropertyEditor("WideString", "TCustomClientDataSet", "IndexName", "TIndexNameProperty",
                               Editor<host::TIndexNameProperty>());
  host::RegisterPropertyEditor("WideString", "TCustomClientDataSet", "IndexFieldNames", "TIndexFieldNamesProperty",
                               Editor<host::TIndexFieldNamesProperty>());
  host::RegisterPropertyEditor("WideString", "TCustomClientDataSet", "MasterFields", "TCDSFieldLinkProperty",
                               Editor<TCDSFieldLinkProperty>());
  host::RegisterPropertyEditor("string", "TCustomClientDataSet", "FileName", "TCDSFilenameProperty",
                               Editor<TCDSFilenameProperty>());
  host::RegisterPropertyEditor("string", "TAggregateField", "IndexName", "TLookupAggIndexProperty",
                               Editor<TLookupAggIndexProperty>());
  host::RegisterComponentEditor("TCustomClientDataSet", "TClientDataSetEditor",
                                host::ComponentEditorClass<TClientDataSetEditor>());
  host::RegisterSprigType("TCustomProvider", "TCustomProviderSprig", host::SprigClass<TCustomProviderSprig>());
  host::RegisterSprigType("TDataSetProvider", "TDataSetProviderSprig", host::SprigClass<TDataSetProviderSprig>());
  host::RegisterSprigType("TCustomClientDataSet", "TClientDataSetSprig", host::SprigClass<TClientDataSetSprig>());
}

}  // namespace dsetdesign
