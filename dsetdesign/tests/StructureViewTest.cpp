/*
 * Builds client datasets on the fixture's form and checks how the structure view shows and
 * reconnects them. The first test compares the whole printed tree once. The second drops nodes on
 * one another and reads back the dataset's properties, with the designer's modification count
 * telling a real change from a refused one. Nodes are looked up by name again for every drop.
 */
#include <gtest/gtest.h>
#include "dsetdesign/LQrlReg.h"
#include "dsetdesign/tests/DesignFixture.h"
#include "platform/host/TreeIntf.h"

using namespace dsetdesign;
using namespace dsettest;

TEST(StructureView, ClientDatasetsHangUnderWhereTheirDataComesFrom) {
  DesignFixture f;
  auto* prov = Make<db::TDataSetProvider>(*f.Form1, "OrdersProvider");
  prov->DataSet = f.Orders;
  auto* byProvider = Make<db::TClientDataSet>(*f.Form1, "ByProvider");
  byProvider->ProviderName = "OrdersProvider";
  auto* conn = Make<db::TStreamedConnection>(*f.Form1, "Conn");
  auto* remote = Make<db::TClientDataSet>(*f.Form1, "Remote");
  remote->RemoteServer = conn;
  remote->ProviderName = "Far";
  auto* outer = Make<db::TClientDataSet>(*f.Form1, "Outer");
  outer->FieldDefs.Add("Lines", db::ftDataSet);
  outer->CreateDataSet();
  auto* nested = Make<db::TClientDataSet>(*f.Form1, "Nested");
  // CreateDataSet has to run first: before it, only the definition of Lines has been added, not
  // the field fetched here.
  nested->SetDataSetField(static_cast<db::TDataSetField*>(outer->FieldByName("Lines")));
  nested->RemoteServer = conn;  // the dataset field comes first
  auto* filed = Make<db::TClientDataSet>(*f.Form1, "Filed");
  filed->FileName = "x.cds";

  host::TStructureView view(*f.Designer);
  // Empty has no source and carries the mark, while Filed has only a file name and does not.
  // Remote shows its provider name first, under its connection.
  EXPECT_EQ(view.Print(),
            "Form1\n"
            "  Empty (!)\n"
            "  Orders\n"
            "    ID\n"
            "    Item\n"
            "    OrdersProvider\n"
            "      ByProvider\n"
            "  Conn\n"
            "    Far (Remote)\n"
            "  Outer\n"
            "    Lines\n"
            "      Nested\n"
            "  Filed\n");
}

TEST(StructureView, DroppingASourceOnAClientDatasetConnectsIt) {
  DesignFixture f;
  auto* prov = Make<db::TDataSetProvider>(*f.Form1, "OrdersProvider");
  prov->DataSet = f.Orders;
  auto* conn = Make<db::TDispatchConnection>(*f.Form1, "Conn");
  host::TStructureView view(*f.Designer);
  auto drop = [&](const char* source, const char* target) {
    return view.DragDrop(view.Find(source), view.Find(target));
  };
  // Not taken: a plain dataset, a node onto itself, onto a non-client dataset.
  EXPECT_FALSE(view.Find("Empty")->DragOver(view.Find("Orders")));
  EXPECT_FALSE(drop("Empty", "Empty"));
  EXPECT_FALSE(drop("OrdersProvider", "Conn"));
  EXPECT_TRUE(view.Find("Empty")->PaletteOver("TStreamedConnection"));
  EXPECT_TRUE(view.Find("Empty")->PaletteOver("TDataSetProvider"));
  EXPECT_FALSE(view.Find("Empty")->PaletteOver("TClientDataSet"));

  EXPECT_TRUE(drop("OrdersProvider", "Empty"));
  EXPECT_EQ(f.Empty->ProviderName, "OrdersProvider");
  EXPECT_EQ(f.Designer->ModifiedCount(), 1);
  EXPECT_EQ(view.Find("Empty")->Parent(), view.Find("OrdersProvider"));
  EXPECT_FALSE(drop("OrdersProvider", "Empty"));  // the same provider again: no change
  EXPECT_EQ(f.Designer->ModifiedCount(), 1);

  EXPECT_TRUE(drop("Conn", "Empty"));
  EXPECT_EQ(f.Empty->RemoteServer, conn);
  // The name already matches, but the drop clears the server: still a change.
  EXPECT_TRUE(drop("OrdersProvider", "Empty"));
  EXPECT_EQ(f.Empty->RemoteServer, nullptr);
  // The count follows accepted drops: provider 1, repeat still 1, connection 2, provider again 3.
  EXPECT_EQ(f.Designer->ModifiedCount(), 3);

  // A dataset field takes over from the provider.
  auto* outer = Make<db::TClientDataSet>(*f.Form1, "Outer");
  outer->FieldDefs.Add("Lines", db::ftDataSet);
  outer->CreateDataSet();
  // The view was built before Outer existed, so it needs a rebuild before its nodes can be found.
  // The lookup name is OuterLines, though the tree prints just Lines.
  view.Rebuild();
  EXPECT_TRUE(drop("OuterLines", "Empty"));
  EXPECT_EQ(f.Empty->DataSetField(), outer->FieldByName("Lines"));
  EXPECT_EQ(f.Empty->ProviderName, "");
  EXPECT_FALSE(drop("OuterLines", "Empty"));
  // The takeover works the other way too: a connection dropped on the dataset releases its dataset
  // field.
  EXPECT_TRUE(drop("Conn", "Empty"));
  EXPECT_EQ(f.Empty->DataSetField(), nullptr);
}
