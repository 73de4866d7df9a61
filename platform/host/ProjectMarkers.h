// Project-kind markers: interfaces a project (through its module handlers)
// answers to say what kind of project it is, and the requirements a
// package project adds for the designers it gets. The gallery items of the
// personalities test them on the active project.
#pragma once
#include <string>
#include "platform/com/Interfaces.h"

namespace host {

// A Windows Forms project.
struct IWinFormsProjectMarker : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4F0B6E21-9C3A-4D58-B1E7-2A6C8D0F3E11}");
};
// A VCL for .NET forms project.
struct IVCLFormsProjectMarker : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4F0B6E21-9C3A-4D58-B1E7-2A6C8D0F3E12}");
};
// A library project.
struct ILibraryProjectMarker : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4F0B6E21-9C3A-4D58-B1E7-2A6C8D0F3E13}");
};
// A project of any framework.
struct IAnyFrameworkProjectMarker : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F6D591E1-4C2A-11D1-9891-0020AF3E69DB}");
};
// A project that takes .resx files.
struct IResXProjectMarker : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{C7A9A735-4B83-432A-BF05-C9D3FD85D2E1}");
};
// A project of a personality that places new files itself.
struct IPersonalityProjectMarker : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4F0B6E21-9C3A-4D58-B1E7-2A6C8D0F3E14}");
  // The folder new files of the project go to, with a trailing delimiter.
  virtual std::string GetNewFileDirectory() = 0;
};
// A package project: the requirements it adds when it gets a designer.
struct IPackageRequiresSupport : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4F0B6E21-9C3A-4D58-B1E7-2A6C8D0F3E15}");
  virtual void AddWinFormsRequires() = 0;
  virtual void AddVCLFormsRequires() = 0;
};

}  // namespace host
