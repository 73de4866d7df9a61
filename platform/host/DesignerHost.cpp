/*
 * Stands in for the host side of the form designer: operations append a line of text to the shared
 * Log(), and queries are answered from public fields or the module's file list. Simple getters
 * return their field without logging. The module also keeps a list of method names that
 * CreateMethod and RenameMethod change and that MethodExists and GetMethods read back. Nothing
 * here opens a window, writes a file or edits source text.
 */
#include "platform/host/DesignerHost.h"
#include "platform/rtl/SysUtils.h"

namespace host::ComponentDesigner {

namespace {
// Both classes log through here into one sequence, so the order of calls across them is kept; the
// prefixes "Env." and "Module." tell them apart.
void Record(const std::string& what) { Log().push_back(what); }
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---- the design environment

void THostDesignEnvironment::ResetCompClass() { Record("Env.ResetCompClass"); }
void THostDesignEnvironment::ShowHelpKeyword(const std::string& keyword, const std::string& helpFile) {
  Record("Env.ShowHelpKeyword " + keyword + " " + helpFile);
}
void THostDesignEnvironment::Reserved3() { Record("Env.Reserved3"); }
void THostDesignEnvironment::SetDesignerMode(uint8_t mode) { Record("Env.SetDesignerMode " + std::to_string(mode)); }
void THostDesignEnvironment::BeginDesignerUpdate() { Record("Env.BeginDesignerUpdate"); }
void THostDesignEnvironment::EndDesignerUpdate() { Record("Env.EndDesignerUpdate"); }
std::string THostDesignEnvironment::GetProjectName() { return ProjectName; }
std::string THostDesignEnvironment::GetProjectDirectory() { return ProjectDirectory; }
// The flag reaches the log only, for example "Env.GetSearchPath True"; either value gets the same
// SearchPath.
std::string THostDesignEnvironment::GetSearchPath(bool forDesign) {
  Record("Env.GetSearchPath " + Flag(forDesign));
  return SearchPath;
}
std::string THostDesignEnvironment::GetLanguageName() { return LanguageName; }
void THostDesignEnvironment::Reserved11() { Record("Env.Reserved11"); }
bool THostDesignEnvironment::GetSnapToGrid() { return Options.SnapToGrid; }
void THostDesignEnvironment::Reserved13() { Record("Env.Reserved13"); }
void THostDesignEnvironment::Reserved14() { Record("Env.Reserved14"); }
// Answers with the horizontal grid size alone; GetDesignOptions hands out the whole option record.
int32_t THostDesignEnvironment::GetGridSize() { return Options.GridSizeX; }
void THostDesignEnvironment::GetDesignOptions(TDesignOptions& options) { options = Options; }
TRect THostDesignEnvironment::GetWorkArea() { return WorkArea; }
void THostDesignEnvironment::GetDesignerOffset(int32_t& x, int32_t& y) { x = OffsetX, y = OffsetY; }
void THostDesignEnvironment::Reserved19() { Record("Env.Reserved19"); }
void THostDesignEnvironment::Reserved20() { Record("Env.Reserved20"); }
void THostDesignEnvironment::Reserved21() { Record("Env.Reserved21"); }
void THostDesignEnvironment::Reserved22() { Record("Env.Reserved22"); }
// The object is only tested for null, never called or kept. std::to_string prints kind as a
// number, where appending the uint8_t itself would add a character.
void THostDesignEnvironment::ActivateObject(uint8_t kind, IInterface* activatable) {
  Record("Env.ActivateObject " + std::to_string(kind) + (activatable ? " object" : " nil"));
}
void THostDesignEnvironment::ShowStatus(const std::string& text, bool busy) {
  Record("Env.ShowStatus " + text + " " + Flag(busy));
}
void THostDesignEnvironment::ModalStarted() { Record("Env.ModalStarted"); }
void THostDesignEnvironment::ModalEnded() { Record("Env.ModalEnded"); }
void THostDesignEnvironment::OpenUnit(const std::string& fileName) { Record("Env.OpenUnit " + fileName); }
// Replaces each $(Project), in whatever case, and leaves other macros as they are. With
// ProjectName "Project1", "$(project).res" becomes "Project1.res".
std::string THostDesignEnvironment::ExpandMacros(const std::string& text) {
  return rtl::StringReplace(text, "$(Project)", ProjectName, {rtl::rfReplaceAll, rtl::rfIgnoreCase});
}
bool THostDesignEnvironment::GetAutoCreateForms() { return AutoCreateForms; }
void THostDesignEnvironment::AddFormResource(const std::string& s1, const std::string& s2, rtl::TStrings& strings,
                                             rtl::TMemoryStream& stream) {
  Record("Env.AddFormResource " + s1 + " " + s2 + " " + std::to_string(strings.Count()) + " lines");
  // Rewinds first, so that the stored text does not depend on where the caller left the stream's
  // position.
  stream.SetPosition(0);
  // Keeps s1 and the text; s2 and the line count go to the log only. Adding the same name again
  // gives a second entry.
  FormResources.emplace_back(s1, stream.ReadAllText());
}

// ---- the module of a form

void TFormModule::SetDesignerActive(bool active) { Record("Module.SetDesignerActive " + Flag(active)); }
// Adds the name without looking for an existing one, so a name created twice is also enumerated
// twice. Callers who mind should ask MethodExists first.
void TFormModule::CreateMethod(const std::string& name, IInterface*) {
  Record("Module.CreateMethod " + name);
  Methods.push_back(name);
}
void TFormModule::SaveModule() { Record("Module.SaveModule"); }
std::string TFormModule::GetMethodName(const std::string& value) { return value; }
// Calls proc while iterating the live vector, so proc must not call CreateMethod: growing Methods
// would invalidate the loop's iterators.
void TFormModule::GetMethods(IInterface*, const TGetStrProc& proc) {
  for (const std::string& m : Methods) proc(m);
}
void TFormModule::Modified() {
  ++ModifiedCount;
  Record("Module.Modified");
}
bool TFormModule::MethodExists(const std::string& name) {
  for (const std::string& m : Methods)
    if (rtl::SameText(m, name)) return true;
  return false;
}
void TFormModule::ValidateComponent(IInterface*, const std::string& s1, const std::string& s2) {
  Record("Module.ValidateComponent " + s1 + " " + s2);
}
void TFormModule::ComponentRenamed(IInterface*, const std::string& newName) {
  Record("Module.ComponentRenamed " + newName);
}
// Changes each entry that equals oldName regardless of case: renaming "button1click" also hits
// "Button1Click". An unknown name is logged and changes nothing.
void TFormModule::RenameMethod(const std::string& oldName, const std::string& newName) {
  Record("Module.RenameMethod " + oldName + " " + newName);
  for (std::string& m : Methods)
    if (rtl::SameText(m, oldName)) m = newName;
}
void TFormModule::ShowMethod(const std::string& name) { Record("Module.ShowMethod " + name); }
void TFormModule::GetProjectModules(const TGetStrProc& proc) {
  for (const std::string& m : ProjectModules) proc(m);
}
void TFormModule::AddUsesUnit(const std::string& unitName) { Record("Module.AddUsesUnit " + unitName); }
void TFormModule::ShowSource() { Record("Module.ShowSource"); }
void TFormModule::Reserved16() { Record("Module.Reserved16"); }
void TFormModule::ShowForm() { Record("Module.ShowForm"); }
std::string TFormModule::GetAncestorClass(const std::string& className) { return className; }
// Does no conversion: out receives the lines of in, and text counts only for the length in the
// log.
void TFormModule::ConvertText(const std::string& text, rtl::TStrings& in, rtl::TStrings& out) {
  Record("Module.ConvertText " + std::to_string(text.size()) + " chars");
  out.Assign(in);
}
void TFormModule::Reserved20() { Record("Module.Reserved20"); }
std::string TFormModule::GetFileName() { return FFiles.empty() ? std::string() : FFiles.front(); }
// Logs the request only; unlike CreateMethod it leaves Methods alone, so MethodExists does not
// find the new name.
void TFormModule::CreateEventMethod(const std::string& s1, const std::string& s2, IInterface*, const std::string& s3) {
  Record("Module.CreateEventMethod " + s1 + " " + s2 + " " + s3);
}
void TFormModule::Activate() { Record("Module.Activate"); }
// The sign is tested before the cast, as a negative index would turn into a huge size_t. With two
// files, 0 and 1 give names, while -1 and 2 give an empty string.
std::string TFormModule::GetModuleFileName(int index) {
  return index >= 0 && size_t(index) < FFiles.size() ? FFiles[size_t(index)] : std::string();
}

}  // namespace host::ComponentDesigner
