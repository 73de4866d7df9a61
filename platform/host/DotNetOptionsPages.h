// The pages of the host's project options dialog: property sheets made by
// class name from a registry the personalities add to, each told by
// broadcasts when the dialog loads its values from an option set (100)
// and stores them back (101); and the compiler page of .NET projects that a
// language's compiler page extends.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

namespace host {

// Broadcast codes: the first parameter the option set, the second the
// project (ICustomProject) or nil.
inline constexpr int pmLoadOptions = 100;
inline constexpr int pmStoreOptions = 101;

class TPropertySheet : public vcl::TWinControl {
public:
  using vcl::TWinControl::TWinControl;
  std::string ClassName() const override { return "TPropertySheet"; }
  int HelpContext = 0;
  virtual void Broadcast(int message, void* param1, void* param2) {
    (void)message;
    (void)param1;
    (void)param2;
  }
  // After the dialog changed the page's size.
  virtual void Resize() {}
};

using TPropertySheetFactory = std::function<std::unique_ptr<TPropertySheet>(vcl::TComponent* owner)>;
// Registers a page class for the registering package (dropped at unload).
void RegisterPropertySheetClass(const std::string& className, TPropertySheetFactory factory);
void UnregisterPropertySheetClass(const std::string& className);
// The factory of a class name (SameText), or nullptr.
const TPropertySheetFactory* FindPropertySheetClass(const std::string& className);

// The compiler page of .NET projects: its group boxes, which the languages'
// pages fill with their options.
class TDNCompilerOptionsPage : public TPropertySheet {
public:
  explicit TDNCompilerOptionsPage(vcl::TComponent* owner);
  std::string ClassName() const override { return "TDNCompilerOptionsPage"; }
  vcl::TGroupBox* GroupBox1;  // code generation
  vcl::TGroupBox* GroupBox3;  // warnings
  vcl::TGroupBox* GroupBox4;  // debugging
  vcl::TGroupBox* GroupBox5;  // syntax and code page
  vcl::TGroupBox* GroupBox7;  // output
  vcl::TLabel* CodePageLabel;
  vcl::TEdit* CodePageEdit;

protected:
  vcl::TGroupBox* NewGroupBox(const char* name, const char* caption, int left, int top, int width, int height);
};

// A control of a page made in code: owned by and placed on `parent`.
template <class T>
T* NewPageControl(vcl::TWinControl* parent, const char* name, const char* caption, int left, int top, int width,
                  int height) {
  T* c = new T(parent);
  c->Name = name;
  c->Caption = caption ? caption : "";
  c->Left = left;
  c->Top = top;
  c->Width = width;
  c->Height = height;
  c->SetParent(parent);
  return c;
}

}  // namespace host
