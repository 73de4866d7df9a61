// Two roots open in the designer, holding client datasets, providers and a
// connection, for the editors' tests.
#pragma once
#include <memory>
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/host/DBDesign.h"
#include "platform/host/FormDesigner.h"
#include "testsupport/TestHost.h"

// The package's entry, linked into the tests.
extern "C" const host::TPackageInfo* IdePackageInfo();

namespace dsettest {

// A dataset of the class library that is not a client dataset.
class TArrayDataSet : public db::TDataSet {
public:
  using db::TDataSet::TDataSet;
  std::string ClassName() const override { return "TArrayDataSet"; }
  bool FailOpen = false;
  std::vector<db::TRecordData> Rows;

protected:
  void InternalOpen() override {
    if (FailOpen) Error("the table is locked");
    FieldDefs.Assign({{"Code", db::ftString, 4, false}});
    CreateFields();
    SetRecords(Rows);
  }
};

template <class T>
T* Make(vcl::TComponent& owner, const std::string& name) {
  auto* c = new T(&owner);
  c->Name = name;
  return c;
}

// The package loaded into a test host, with two roots open in the designer.
struct DesignFixture {
  testsupport::TTestHost Host;
  host::TDesignEnvironment Env;
  vcl::TCustomForm* Form1;
  vcl::TCustomForm* Form2;
  host::TFormDesigner* Designer;
  db::TClientDataSet* Empty;   // no field definitions, no data
  db::TClientDataSet* Orders;  // active, two records
  db::TClientDataSet* Other;   // on Form2, active
  std::shared_ptr<vcl::TScriptedUIDriver> Driver = Host.Driver;

  DesignFixture() {
    Host.LoadLinked(IdePackageInfo());
    Form1 = AddRoot("Form1");
    Form2 = AddRoot("Form2");
    Designer = Env.Roots()[0]->Designer.get();
    Empty = Make<db::TClientDataSet>(*Form1, "Empty");
    Orders = Make<db::TClientDataSet>(*Form1, "Orders");
    Orders->FieldDefs.Add("ID", db::ftInteger);
    Orders->FieldDefs.Add("Item", db::ftString, 10);
    Orders->CreateDataSet();
    Orders->AppendRecord({int64_t(1), std::string("pen")});
    Orders->AppendRecord({int64_t(2), std::string("ink")});
    Other = Make<db::TClientDataSet>(*Form2, "Other");
    Other->FieldDefs.Add("Code", db::ftString, 4);
    Other->CreateDataSet();
    Other->AppendRecord({std::string("X1")});
  }

  vcl::TCustomForm* AddRoot(const std::string& name) {
    auto root = std::make_unique<vcl::TForm>(nullptr);
    root->Name = name;
    return Env.AddRoot(std::move(root)).Root.get();
  }
};

}  // namespace dsettest
