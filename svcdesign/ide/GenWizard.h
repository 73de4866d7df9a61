// The bases of the front end's gallery wizards and module creators.
//
// TGenericWizard answers every wizard face the host asks for from seven
// texts; a subclass sets them in its constructor and supplies Execute.
// TGenCreator is a module creator whose fields the calling wizard fills
// before handing it to IIdeModuleServices::CreateModule.
#pragma once
#include <string>
#include "platform/host/ToolsAPI.h"

namespace svcdesign {

class TGenericWizard;
class TGenCreator;

struct IGenericWizard : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3A0E4C52-8D61-4F0B-9C77-2E5B1D4A6F10}");
  virtual TGenericWizard* GetGenericWizard() = 0;
};

struct IGenCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3A0E4C52-8D61-4F0B-9C77-2E5B1D4A6F11}");
  virtual TGenCreator* GetGenCreator() = 0;
};

class TGenericWizard
    : public host::TNotifierObject<host::IToolsGalleryWizard3, host::IToolsModuleWizard, IGenericWizard> {
public:
  explicit TGenericWizard(const std::string& APersonality) : Personality(APersonality) {}

  std::string Name;
  std::string Author;
  std::string Comment;
  std::string IconName;
  std::string ID;
  std::string Page;
  std::string Personality;

  // IOTAWizard
  std::string GetIDString() override { return ID + "." + Personality; }
  std::string GetName() override { return Name; }
  int GetState() override { return host::wsEnabled; }
  void Execute() override {}
  // IToolsGalleryWizard
  std::string GetAuthor() override { return Author; }
  std::string GetComment() override { return Comment; }
  std::string GetPage() override { return Page; }
  // The icon of IconName in this package's resources; 0 when it is missing.
  host::HICON GetGlyph() override;
  // IToolsGalleryWizard2
  std::string GetDesigner() override { return "ofm"; }
  // IToolsGalleryWizard3
  com::IPtr<host::IOTAGalleryCategory> GetGalleryCategory() override { return nullptr; }
  std::string GetPersonality() override { return Personality; }
  // IGenericWizard
  TGenericWizard* GetGenericWizard() override { return this; }

  // The object as the host's wizard face (it answers several faces that
  // derive from IOTAWizard; this is the first of them).
  host::IOTAWizard* AsWizard() { return static_cast<host::IToolsGalleryWizard3*>(this); }
};

class TGenCreator : public com::TInterfaced<host::IToolsModuleCreator, IGenCreator> {
public:
  TGenCreator();

  std::string AncestorName;
  std::string CreatorType;
  std::string FileSystem;
  std::string FormFileText;
  std::string FormName;
  std::string ImplFileName;
  std::string ImplSource;
  std::string IntfFileName;
  std::string IntfSource;
  // The active project's file name when the creator was made; empty without one.
  std::string ProjectFileName;

  // IToolsCreator
  std::string GetCreatorType() override { return CreatorType; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return FileSystem; }
  com::IPtr<host::IOTAProject> GetOwner() override { return host::GetActiveProject(); }
  bool GetUnnamed() override { return true; }
  // IToolsModuleCreator
  std::string GetAncestorName() override { return AncestorName; }
  std::string GetImplFileName() override { return PlaceFile(ImplFileName); }
  std::string GetIntfFileName() override { return PlaceFile(IntfFileName); }
  std::string GetFormName() override { return FormName; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return true; }
  bool GetShowSource() override { return true; }
  com::IPtr<host::IOTAFile> NewFormFile() override;
  // Always a file, also for an empty text.
  com::IPtr<host::IOTAFile> NewImplSource() override;
  // None when IntfSource is empty: the module has one file.
  com::IPtr<host::IOTAFile> NewIntfSource() override;
  void FormCreated(com::IInterface*) override {}
  // IGenCreator
  TGenCreator* GetGenCreator() override { return this; }

  // A file name placed in the folder of `projectFileName`, or expanded
  // against the current folder when that is empty.
  static std::string PlaceFile(const std::string& fileName, const std::string& projectFileName);

private:
  std::string PlaceFile(const std::string& fileName) const { return PlaceFile(fileName, ProjectFileName); }
};

// The active project's file name, empty without one.
std::string ActiveProjectFileName();

}  // namespace svcdesign
