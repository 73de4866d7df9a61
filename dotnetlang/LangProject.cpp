/*
 * Fills a project from its MSBuild file and derives its output path from the options. Names and
 * options are read first, then each item with a nonempty include becomes one file entry, whose
 * class follows from the item type. The options object may be missing, and the methods that use it
 * check for that. Interface requests are answered here for the two added faces and passed to the
 * base class for others.
 */
#include "dotnetlang/LangProject.h"
#include "platform/rtl/SysUtils.h"

namespace dotnetlang {

std::string TLangProject::GetOutputFile() {
  host::TDotNetOptions* o = OptionsIntf ? OptionsIntf->CurrentOptions() : nullptr;
  if (!o) return TBaseProject::GetOutputFile();
  // Without an assembly name the project file's own name serves: App.csproj with output folder
  // "bin" gives "bin\App.exe", or "bin\App.dll" for target type 2, which is then qualified against
  // the project file.
  std::string name = AssemblyName.empty() ? rtl::ChangeFileExt(rtl::ExtractFileName(FileName), "") : AssemblyName;
  std::string dir = o->OutputDir.empty() ? Folder() : rtl::IncludeTrailingPathDelimiter(o->OutputDir);
  return host::QualifyPath(dir + name + (o->TargetType == 2 ? ".dll" : ".exe"), FileName);
}

void TLangProject::ReadMSBuild(host::IMSProjectFile& file, const std::string& sourceContainerId) {
  AssemblyName = rtl::Trim(file.GetProperty("AssemblyName"));
  std::string rootNamespace = rtl::Trim(file.GetProperty("RootNamespace"));
  // An empty namespace leaves the value already in Options untouched.
  if (!rootNamespace.empty()) Options.SetValue("DefaultNamespace", rootNamespace);
  if (OptionsIntf) OptionsIntf->ReadMSBuildFile(file);
  for (int i = 0; i < file.GetItemCount(); ++i) {
    host::TMSBuildItem item = file.GetItem(i);
    if (item.Include.empty()) continue;
    std::unique_ptr<host::TCustomFileEntry> entry;
    if (item.ItemType == "Compile") {
      entry = std::make_unique<host::TCustomFileEntry>(FullName(item.Include), sourceContainerId);
    } else if (item.ItemType == "Reference") {
      // A reference by assembly name is found by the compiler along its own
      // library path; a hint path names the file.
      std::string hint = item.Metadata.GetValue("HintPath");
      std::string name = hint.empty() ? item.Include : FullName(hint);
      // The extension is compared as a whole, so "System.Xml" becomes "System.Xml.dll" while
      // "Tools.dll" stays. Testing merely for some extension would take ".Xml" for one.
      if (hint.empty() && !rtl::SameText(rtl::ExtractFileExt(name), ".dll")) name += ".dll";
      auto reference = std::make_unique<host::TAssemblyFileEntry>(name);
      // Missing metadata reads as false; the comparison ignores case.
      reference->CopyLocal = rtl::SameText(rtl::Trim(item.Metadata.GetValue("Private")), "True");
      entry = std::move(reference);
    } else if (item.ItemType == "EmbeddedResource") {
      std::string name = FullName(item.Include);
      if (rtl::SameText(rtl::ExtractFileExt(name), ".resx"))
        entry = std::make_unique<host::TDotNetResourceFileEntry>(name);
      else
        entry = std::make_unique<host::TCustomFileEntry>(name, host::ResourceContainerId);
    } else {
      // Item types not handled above are kept as plain files instead of being dropped.
      entry = std::make_unique<host::TCustomFileEntry>(FullName(item.Include), "File");
    }
    AddEntry(std::move(entry));
  }
}

com::IPtr<com::IInterface> TLangProject::GetOptionsObject() {
  return OptionsIntf ? com::IPtr<com::IInterface>(static_cast<host::ICompilerSwitchSource*>(OptionsIntf.get()))
                     : nullptr;
}

com::HRESULT TLangProject::QueryUnknownInterface(const rtl::TGUID& iid, void** obj) {
  void* p = nullptr;
  // Each cast yields the address of that base within the object, which can differ from `this`; a
  // void pointer made directly from `this` would call through the wrong table.
  if (iid == host::IImplementingObject::IID) p = static_cast<host::IImplementingObject*>(this);
  if (iid == host::IDotNetOptionsProject::IID) p = static_cast<host::IDotNetOptionsProject*>(this);
  if (p) {
    *obj = p;
    // The caller receives a reference of its own and must release it. The base class does its own
    // counting for the ids passed on.
    AddRef();
    return com::S_OK;
  }
  return TBaseProject::QueryUnknownInterface(iid, obj);
}

}  // namespace dotnetlang
