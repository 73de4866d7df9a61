/*
 * Queries a UDDI registry and follows its entries to the WSDL document they describe. A binding
 * key leads to binding templates, each template to tModel keys, and each tModel is fetched and
 * tested for a WSDL mark; its overview URL is the location. The overloads taking a URL make a
 * client for the one call and pass on to those taking a client, so a caller with several inquiries
 * should keep its own client. The result cache stands apart: the inquiries here neither read nor
 * fill it.
 */
#include "svcdesign/engine/UDDIHlprDesign.h"

#include "platform/soap/SOAPHTTPClient.h"

namespace svcdesign {

com::IPtr<IImportBindingInfo> GetImportBindingInfo() { return com::IPtr<IImportBindingInfo>(new TImportBindingInfo); }

// ------------------------------------------------------------ result cache

soap::ServiceDetail* TUDDIResultCache::FindServiceDetail(const std::string& ServiceKey) {
  // Only the first service of a detail is compared; a detail without services is passed over. The
  // result stays owned by the cache, and adding further details does not move it.
  for (auto& d : FServiceDetails)
    if (!d->businessService.empty() && d->businessService.front()->serviceKey == ServiceKey) return d.get();
  return nullptr;
}

void TUDDIResultCache::AddServiceDetail(std::unique_ptr<soap::ServiceDetail> Detail) {
  // Null results are dropped here, which lets the Find methods use each stored pointer without a
  // test.
  if (Detail) FServiceDetails.push_back(std::move(Detail));
}

soap::TModelDetail* TUDDIResultCache::FindTModelDetail(const std::string& TModelKey) {
  for (auto& d : FTModelDetails)
    for (auto& t : d->tModel)
      if (t->tModelKey == TModelKey) return d.get();
  return nullptr;
}

void TUDDIResultCache::AddTModelDetail(std::unique_ptr<soap::TModelDetail> Detail) {
  if (Detail) FTModelDetails.push_back(std::move(Detail));
}

// Frees every cached object, so pointers obtained from the getters and Find methods must not be
// used afterwards.
void TUDDIResultCache::Clear() {
  FServiceDetails.clear();
  FTModelDetails.clear();
  FBusinessList.reset();
  FBusinessDetail.reset();
}

com::IPtr<IUDDIResultCache> GetUDDIResultCache() { return com::IPtr<IUDDIResultCache>(new TUDDIResultCache); }

// ---------------------------------------------------------------- inquiries

TInquiryClient GetInquiryClient(const std::string& InquiryURL) {
  // Local reference only: the client obtained below holds its own, which keeps the object alive
  // after return.
  com::IPtr<soap::THTTPRIO> rio(new soap::THTTPRIO);
  TInquiryClient client;
  // The reference above frees the object when it does not answer the interface.
  if (!com::Supports(rio, client)) throw rtl::Exception("The SOAP client does not offer the UDDI inquiry interface");
  rio->SetURL(InquiryURL);
  return client;
}

namespace {

// Builds the qualifier list for a name search; with both flags off it is empty, and the request
// names no qualifier.
std::vector<std::string> Qualifiers(bool ExactNameMatch, bool CaseSensitiveMatch) {
  std::vector<std::string> q;
  if (ExactNameMatch) q.push_back("exactNameMatch");
  if (CaseSensitiveMatch) q.push_back("caseSensitiveMatch");
  return q;
}

}  // namespace

std::unique_ptr<soap::BusinessList> FindBus(const TInquiryClient& Client, int MaxRows, const std::string& Name,
                                            bool ExactNameMatch, bool CaseSensitiveMatch) {
  soap::FindBusiness r;
  r.maxRows = MaxRows;
  r.name = Name;
  r.findQualifiers = Qualifiers(ExactNameMatch, CaseSensitiveMatch);
  return Client->find_business(r);
}

std::unique_ptr<soap::BusinessList> FindBus(const TInquiryClient& Client, int MaxRows,
                                            const rtl::TStrings& DiscoveryURLs) {
  soap::FindBusiness r;
  r.maxRows = MaxRows;
  r.discoveryURLs = DiscoveryURLs.ToVector();
  return Client->find_business(r);
}

std::unique_ptr<soap::ServiceList> FindSvc(const TInquiryClient& Client, int MaxRows, const std::string& Name,
                                           bool ExactNameMatch, bool CaseSensitiveMatch) {
  soap::FindService r;
  r.maxRows = MaxRows;
  r.name = Name;
  r.findQualifiers = Qualifiers(ExactNameMatch, CaseSensitiveMatch);
  return Client->find_service(r);
}

std::unique_ptr<soap::BusinessDetail> GetBusDetail(const TInquiryClient& Client,
                                                   const soap::BusinessInfo& BusinessInfo) {
  soap::GetBusinessDetail r;
  r.keys = {BusinessInfo.businessKey};
  return Client->get_businessDetail(r);
}

std::unique_ptr<soap::ServiceDetail> GetSvcDetail(const TInquiryClient& Client, const std::string& ServiceKey) {
  soap::GetServiceDetail r;
  r.keys = {ServiceKey};
  return Client->get_serviceDetail(r);
}

std::unique_ptr<soap::TModelDetail> GetTModDetail(const TInquiryClient& Client, const std::string& TModelKey) {
  soap::GetTModelDetail r;
  r.keys = {TModelKey};
  return Client->get_tModelDetail(r);
}

std::unique_ptr<soap::BindingDetail> GetBindingkeyDetail(const TInquiryClient& Client, const std::string& BindingKey) {
  soap::GetBindingDetail r;
  r.keys = {BindingKey};
  return Client->get_bindingDetail(r);
}

std::unique_ptr<soap::BindingDetail> GetBindingkeyDetail(const std::string& InquiryURL, const std::string& BindingKey) {
  // The temporary client lives until the end of this statement, so it outlasts the request.
  return GetBindingkeyDetail(GetInquiryClient(InquiryURL), BindingKey);
}

// --------------------------------------------------------- WSDL locations

soap::TModel* GetTModelOfWSDL(soap::TModelDetail* Detail) {
  if (!Detail) return nullptr;
  soap::TModel* found = nullptr;
  for (auto& t : Detail->tModel) {
    // Both parts are optional; skipping tModels without them lets callers read overviewDoc of a
    // match without a test.
    if (!t->overviewDoc || !t->categoryBag) continue;
    for (auto& ref : *t->categoryBag) {
      // The taxonomy key is compared without regard to case, the key value exactly.
      if (rtl::SameText(ref->tModelKey, UDDITypesTModelKey) || ref->keyValue == "wsdlSpec") {
        // Leaves only the inner loop, so a later match replaces this one: if the first and third
        // tModels qualify, the third is returned. The pointer still belongs to Detail.
        found = t.get();
        break;
      }
    }
  }
  return found;
}

std::unique_ptr<soap::TModel> GetTModelOfWSDL(const TInquiryClient& Client, const std::string& TModelKey) {
  auto detail = GetTModDetail(Client, TModelKey);
  soap::TModel* t = GetTModelOfWSDL(detail.get());
  if (!t) return nullptr;
  // The match is a plain pointer into detail, which is freed on return. Its owning slot is looked
  // up by address so that the tModel can be moved out first.
  for (auto& owned : detail->tModel)
    if (owned.get() == t) return std::move(owned);
  return nullptr;
}

bool GetWSDL(const TInquiryClient& Client, const soap::BindingTemplate* BindingTemplate, std::string& Location) {
  if (!BindingTemplate || !BindingTemplate->tModelInstanceDetails) return false;
  // Fetches one tModel per instance entry and stops at the first that qualifies, so the order of
  // the entries decides. When none does, Location is left as it was.
  for (const auto& info : *BindingTemplate->tModelInstanceDetails) {
    auto detail = GetTModDetail(Client, info->tModelKey);
    if (soap::TModel* t = GetTModelOfWSDL(detail.get())) {
      Location = t->overviewDoc->overviewURL;  // copied before the detail goes
      return true;
    }
  }
  return false;
}

bool GetWSDL(const TInquiryClient& Client, const soap::BindingDetail* BindingDetail, std::string& Location) {
  // Cleared first, so a false result leaves an empty location rather than the caller's old value.
  Location.clear();
  if (!BindingDetail) return false;
  for (const auto& t : BindingDetail->bindingTemplate)
    if (GetWSDL(Client, t.get(), Location)) return true;
  return false;
}

bool GetWSDL(const TInquiryClient& Client, const std::string& BindingKey, std::string& Location) {
  auto detail = GetBindingkeyDetail(Client, BindingKey);
  return GetWSDL(Client, detail.get(), Location);
}

bool GetWSDL(const std::string& InquiryURL, const std::string& BindingKey, std::string& Location) {
  return GetWSDL(GetInquiryClient(InquiryURL), BindingKey, Location);
}

void GetBindingkeyImportInfo(const TInquiryClient& Client, const std::string& InquiryURL,
                             const std::string& BindingKey, com::IPtr<IImportBindingInfo>& Info) {
  // Reset before the inquiry, so the caller holds no stale record if the request raises or the
  // binding has no templates.
  Info = nullptr;
  auto detail = GetBindingkeyDetail(Client, BindingKey);
  if (!detail || detail->bindingTemplate.empty()) return;
  com::IPtr<IImportBindingInfo> info = GetImportBindingInfo();
  // The access point comes from the first template only, while the WSDL search below goes through
  // all of them, so the two may stem from different templates.
  const auto& first = detail->bindingTemplate.front();
  if (first->accessPoint) info->SetAccessPoint(first->accessPoint->Text);
  info->SetOperator(InquiryURL);
  info->SetBindingKey(BindingKey);
  std::string location;
  // Reuses the detail already fetched instead of asking by key again. The result is not tested:
  // with no WSDL found, the record is still handed over, with an empty location.
  GetWSDL(Client, detail.get(), location);
  info->SetWSDLLocation(location);
  Info = info;
}

void GetBindingkeyImportInfo(const std::string& InquiryURL, const std::string& BindingKey,
                             com::IPtr<IImportBindingInfo>& Info) {
  // The URL serves twice: to reach the registry and as the operator stored in the record.
  GetBindingkeyImportInfo(GetInquiryClient(InquiryURL), InquiryURL, BindingKey, Info);
}

}  // namespace svcdesign
