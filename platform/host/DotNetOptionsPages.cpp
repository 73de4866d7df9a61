/*
 * Keeps the options dialog's page factories by class name and builds the compiler page of .NET
 * projects. Registering first drops an entry of the same name, so a lookup, which ignores case and
 * takes the first match, has one candidate. The page's constructor makes the group boxes before
 * the code page controls, which need their box as parent.
 */
#include "platform/host/DotNetOptionsPages.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {
struct TSheetClass {
  std::string Name;
  TPropertySheetFactory Factory;
};
rtl::TScopedRegistry<TSheetClass>& SheetClasses() {
  static rtl::TScopedRegistry<TSheetClass> r;
  return r;
}
}  // namespace

void RegisterPropertySheetClass(const std::string& className, TPropertySheetFactory factory) {
  // Without this the older entry would still be found first: after "MyPage", registering "mypage"
  // leaves just the later factory.
  UnregisterPropertySheetClass(className);
  SheetClasses().Add({className, std::move(factory)});
}

void UnregisterPropertySheetClass(const std::string& className) {
  SheetClasses().RemoveIf([&](const auto& e) { return rtl::SameText(e.Item.Name, className); });
}

// The result points into the registry's entry, so it must not be used after that entry is dropped.
const TPropertySheetFactory* FindPropertySheetClass(const std::string& className) {
  for (const auto& e : SheetClasses())
    if (rtl::SameText(e.Item.Name, className)) return &e.Item.Factory;
  return nullptr;
}

TDNCompilerOptionsPage::TDNCompilerOptionsPage(vcl::TComponent* owner) : TPropertySheet(owner) {
  Name = "DNCompilerOptionsPage";
  Width = 417;
  Height = 305;
  GroupBox1 = NewGroupBox("GroupBox1", " Code generation ", 8, 8, 193, 60);
  GroupBox3 = NewGroupBox("GroupBox3", " Warnings ", 8, 76, 193, 70);
  GroupBox4 = NewGroupBox("GroupBox4", " Debugging ", 8, 154, 193, 60);
  GroupBox5 = NewGroupBox("GroupBox5", " Syntax options ", 210, 8, 191, 60);
  GroupBox7 = NewGroupBox("GroupBox7", " Output ", 210, 76, 191, 110);
  CodePageLabel = NewPageControl<vcl::TLabel>(GroupBox5, "Label2", "&Code page:", 8, 20, 60, 13);
  CodePageEdit = NewPageControl<vcl::TEdit>(GroupBox5, "edCodePage", nullptr, 72, 17, 100, 21);
  CodePageLabel->FocusControl = CodePageEdit;
}

vcl::TGroupBox* TDNCompilerOptionsPage::NewGroupBox(const char* name, const char* caption, int left, int top,
                                                     int width, int height) {
  return NewPageControl<vcl::TGroupBox>(this, name, caption, left, top, width, height);
}

}  // namespace host
