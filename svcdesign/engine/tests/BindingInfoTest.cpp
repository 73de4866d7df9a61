/*
 * Checks that the text fields of an import binding record start empty and are stored apart from
 * one another, and that two calls of the factory give two distinct records.
 */
#include <gtest/gtest.h>
#include <functional>
#include "svcdesign/engine/UDDIHlprDesign.h"

using namespace svcdesign;

TEST(BindingInfo, NewRecordIsEmptyAndEachSetterTouchesOneField) {
  using Get = std::function<std::string(IImportBindingInfo&)>;
  using Set = std::function<void(IImportBindingInfo&, const std::string&)>;
  const std::vector<std::pair<Get, Set>> Fields = {
      {[](auto& B) { return B.GetWSDLLocation(); }, [](auto& B, auto& V) { B.SetWSDLLocation(V); }},
      {[](auto& B) { return B.GetOperator(); }, [](auto& B, auto& V) { B.SetOperator(V); }},
      {[](auto& B) { return B.GetExtraText(); }, [](auto& B, auto& V) { B.SetExtraText(V); }},
      {[](auto& B) { return B.GetBindingKey(); }, [](auto& B, auto& V) { B.SetBindingKey(V); }},
      {[](auto& B) { return B.GetAccessPoint(); }, [](auto& B, auto& V) { B.SetAccessPoint(V); }},
  };
  // A fresh record in each round keeps earlier values out of the comparison. With i = 1,
  // GetOperator must give "value1" and the other four getters must still give an empty text.
  for (size_t i = 0; i < Fields.size(); ++i) {
    com::IPtr<IImportBindingInfo> B = GetImportBindingInfo();
    for (const auto& F : Fields) EXPECT_EQ(F.first(*B), "");
    Fields[i].second(*B, "value" + std::to_string(i));
    for (size_t j = 0; j < Fields.size(); ++j)
      EXPECT_EQ(Fields[j].first(*B), i == j ? "value" + std::to_string(i) : "") << i << "," << j;
  }
  // Both pointers live until the comparison is done, so the address of a freed record cannot be
  // reused and make them equal.
  EXPECT_NE(GetImportBindingInfo(), GetImportBindingInfo());
}
