/*
 * Creates an IDE module whose source text comes from expanded template files. CreateModules packs
 * the filter, template names and file names into a creator and passes it to the host's module
 * services; the creator's overrides then supply full paths and, through Expand, the text.
 * GetUniqueFileName stands apart from this and only reads the list of open modules.
 */
#include "svcdesign/ide/WebServiceCrtrs.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign::WebServiceCrtrs {

TWebServiceModuleCreator::TWebServiceModuleCreator(com::IPtr<host::IExpertFilter> AFilter, std::string AImplTemplate,
                                                   std::string AImplFileName, std::string AIntfTemplate,
                                                   std::string AIntfFileName)
    : Filter(std::move(AFilter)),
      ImplTemplate(std::move(AImplTemplate)),
      ImplFileName(std::move(AImplFileName)),
      IntfTemplate(std::move(AIntfTemplate)),
      IntfFileName(std::move(AIntfFileName)) {}

std::string TWebServiceModuleCreator::GetImplFileName() { return rtl::ExpandFileName(ImplFileName); }

std::string TWebServiceModuleCreator::GetIntfFileName() { return rtl::ExpandFileName(IntfFileName); }

// The extension alone decides: "Server.CPP" and "server.h" give the C++ folder, while any other
// extension, or none, gives the general one.
std::string TWebServiceModuleCreator::TemplateDirFor(const std::string& templateName) {
  std::string ext = rtl::ExtractFileExt(templateName);
  if (rtl::SameText(ext, ".cpp") || rtl::SameText(ext, ".h")) return GetCppTemplateDir();
  return GetTemplateDir();
}

com::IPtr<host::IOTAFile> TWebServiceModuleCreator::Expand(const std::string& templateName) {
  // A missing filter gives the same null result as an empty template name, so the filter is not
  // dereferenced below.
  if (templateName.empty() || !Filter) return nullptr;
  return host::StringToIOTAFile(Filter->ExpandTemplateFile(templateName, TemplateDirFor(templateName)));
}

void CreateModules(const com::IPtr<host::IExpertFilter>& Filter, const std::string& ImplTemplate,
                   const std::string& ImplFileName, const std::string& IntfTemplate,
                   const std::string& IntfFileName) {
  com::IPtr<host::IIdeModuleServices> services;
  if (!com::Supports(host::VarnelIDEServices, services)) return;
  // This pointer holds a reference until the function returns, since CreateModule is given only
  // the raw pointer.
  com::IPtr<TWebServiceModuleCreator> creator(
      new TWebServiceModuleCreator(Filter, ImplTemplate, ImplFileName, IntfTemplate, IntfFileName));
  services->CreateModule(creator.get());
}

std::string GetUniqueFileName(const std::string& Prefix, const std::string& Ext) {
  com::IPtr<host::IIdeModuleServices> services;
  bool haveServices = com::Supports(host::VarnelIDEServices, services);
  for (int n = 1;; ++n) {
    std::string name = rtl::Format("%s%d%s", {Prefix, n, Ext});
    bool used = false;
    // Without module services no name counts as used, so the first candidate, number 1, is
    // returned. With "Unit1.pas" and "UNIT2.PAS" open, prefix "Unit" and extension ".pas" give
    // "Unit3.pas".
    if (haveServices)
      for (int i = 0, count = services->GetModuleCount(); i < count && !used; ++i)
        if (com::IPtr<host::IOTAModule> m = services->GetModule(i))
          used = rtl::SameText(rtl::ExtractFileName(m->GetFileName()), name);
    if (!used) return name;
  }
}

}  // namespace svcdesign::WebServiceCrtrs
