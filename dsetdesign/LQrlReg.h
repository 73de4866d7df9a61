// Registration of the client dataset and provider with the designer: the
// palette, the property editors, the field-definition designer, the
// structure-view nodes and the client dataset actions.
#pragma once
#include <string>
#include "platform/db/DBClient.h"
#include "platform/host/DBDesign.h"

namespace dsetdesign {

// The providers the client dataset can name: its remote server's, else its
// connection broker's, else those of its owner.
class TProviderNameProperty : public host::TStringProperty {
public:
  using host::TStringProperty::TStringProperty;
  host::TPropertyAttributes GetAttributes() override {
    return host::TStringProperty::GetAttributes() + host::paValueList + host::paSortList;
  }
  void GetValues(const host::TGetStrProc& proc) override;
};

// The data file, picked with an open dialog.
class TCDSFilenameProperty : public host::TStringProperty {
public:
  using host::TStringProperty::TStringProperty;
  host::TPropertyAttributes GetAttributes() override { return {host::paDialog, host::paRevertable}; }
  void Edit() override;
};

// Master fields: a dataset without fields is opened on its field list for
// the link editor, and closed again afterwards.
class TCDSFieldLinkProperty : public host::TFieldLinkProperty {
public:
  using host::TFieldLinkProperty::TFieldLinkProperty;
  void Edit() override;
  std::string GetIndexFieldNames() override;
  void SetIndexFieldNames(const std::string& value) override;
  std::string GetMasterFields() override;
  void SetMasterFields(const std::string& value) override;

private:
  db::TCustomClientDataSet* LinkedDataSet() const { return dynamic_cast<db::TCustomClientDataSet*>(DataSet()); }
  db::TCustomClientDataSet* FDataSet = nullptr;
};

// The index names of the client dataset an aggregate field summarises.
class TLookupAggIndexProperty : public host::TDBStringProperty {
public:
  using host::TDBStringProperty::TDBStringProperty;
  void GetValueList(rtl::TStrings& list) override;
};

// Keeps the client dataset from fetching records while its field
// definitions are read. Brackets may nest: the outermost one saves and
// restores PacketRecords.
class TCDSDesigner : public host::TDSDesigner {
public:
  explicit TCDSDesigner(db::TDataSet* dataSet)
      : host::TDSDesigner(dataSet), FDataSet(dynamic_cast<db::TCustomClientDataSet*>(dataSet)) {}
  void BeginUpdateFieldDefs() override;
  void EndUpdateFieldDefs() override;
  bool SupportsAggregates() override { return true; }
  bool SupportsInternalCalc() override { return true; }

private:
  db::TCustomClientDataSet* FDataSet;
  int SavedPacketRecords = 0;
  int FUpdateDepth = 0;
};

class TCustomProviderSprig : public host::TComponentSprig {
public:
  using host::TComponentSprig::TComponentSprig;
};

class TCustomObjectBrokerSprig : public host::TComponentSprig {
public:
  using host::TComponentSprig::TComponentSprig;
};

class TCustomRemoteServerSprig : public host::TComponentSprig {
public:
  using host::TComponentSprig::TComponentSprig;
};

class TDispatchConnectionSprig : public TCustomRemoteServerSprig {
public:
  using TCustomRemoteServerSprig::TCustomRemoteServerSprig;
};

class TStreamedConnectionSprig : public TDispatchConnectionSprig {
public:
  using TDispatchConnectionSprig::TDispatchConnectionSprig;
};

// A provider hangs under the dataset it provides.
class TDataSetProviderSprig : public TCustomProviderSprig {
public:
  using TCustomProviderSprig::TCustomProviderSprig;
  std::string ParentProperty() override { return "DataSet"; }
};

// A client dataset hangs under where its data comes from, and takes a
// dataset field, remote server or provider dropped on it as that source.
class TClientDataSetSprig : public host::TDataSetSprig {
public:
  using host::TDataSetSprig::TDataSetSprig;
  std::string Caption() override;
  void FigureParent() override;
  bool AnyProblems() override;
  bool DragOver(host::TSprig* source) override;
  bool PaletteOver(const std::string& componentClass) override;
  bool DragDrop(host::TSprig* source) override;
  host::TDSDesignerFactory GetDSDesignerClass() override { return host::DSDesignerClass<TCDSDesigner>(); }

private:
  db::TCustomClientDataSet* DataSet() const { return dynamic_cast<db::TCustomClientDataSet*>(Item()); }
};

// The category the action list editor shows the client dataset actions under.
inline constexpr const char* SClientDataSetActionsCategory = "Tessmark Client";

// What it registers is the package's: the host forgets it when the package unloads.
void Register();

}  // namespace dsetdesign
