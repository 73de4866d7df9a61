// The record that ties one import to an entry of a UDDI registry, and the
// UDDI version 1 inquiry routines with the result cache the registry
// browser keeps.
#pragma once
#include <memory>
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/rtl/Classes.h"
#include "platform/soap/UDDIInquiry.h"

namespace svcdesign {

struct IImportBindingInfo : com::IInterface {
  using Base = com::IInterface;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{687A50DB-8524-450A-A734-0EBF550D9AF0}");
  virtual std::string GetWSDLLocation() = 0;
  virtual void SetWSDLLocation(const std::string& Value) = 0;
  // The registry's inquiry URL.
  virtual std::string GetOperator() = 0;
  virtual void SetOperator(const std::string& Value) = 0;
  // Kept for the record's shape; nothing reads or writes it.
  virtual std::string GetExtraText() = 0;
  virtual void SetExtraText(const std::string& Value) = 0;
  virtual std::string GetBindingKey() = 0;
  virtual void SetBindingKey(const std::string& Value) = 0;
  virtual std::string GetAccessPoint() = 0;
  virtual void SetAccessPoint(const std::string& Value) = 0;

protected:
  ~IImportBindingInfo() = default;
};

class TImportBindingInfo : public com::TInterfaced<IImportBindingInfo> {
public:
  std::string GetWSDLLocation() override { return FWSDLLocation; }
  void SetWSDLLocation(const std::string& Value) override { FWSDLLocation = Value; }
  std::string GetOperator() override { return FOperator; }
  void SetOperator(const std::string& Value) override { FOperator = Value; }
  std::string GetExtraText() override { return FExtraText; }
  void SetExtraText(const std::string& Value) override { FExtraText = Value; }
  std::string GetBindingKey() override { return FBindingKey; }
  void SetBindingKey(const std::string& Value) override { FBindingKey = Value; }
  std::string GetAccessPoint() override { return FAccessPoint; }
  void SetAccessPoint(const std::string& Value) override { FAccessPoint = Value; }

private:
  std::string FOperator;
  std::string FWSDLLocation;
  std::string FExtraText;
  std::string FBindingKey;
  std::string FAccessPoint;
};

// A new, empty record.
com::IPtr<IImportBindingInfo> GetImportBindingInfo();

// Inquiry results kept while the browser is open. It owns every object
// handed to it; replacing the business list or detail frees the old one.
struct IUDDIResultCache : com::IInterface {
  using Base = com::IInterface;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{B8E2D3C1-5A47-4F0E-9C6B-7D1A2E3F4051}");
  virtual soap::BusinessList* GetBusinessList() = 0;
  virtual void SetBusinessList(std::unique_ptr<soap::BusinessList> List) = 0;
  virtual soap::BusinessDetail* GetBusinessDetail() = 0;
  virtual void SetBusinessDetail(std::unique_ptr<soap::BusinessDetail> Detail) = 0;
  // The first detail, in the order added, whose first business service has
  // exactly this key; nullptr for none.
  virtual soap::ServiceDetail* FindServiceDetail(const std::string& ServiceKey) = 0;
  virtual void AddServiceDetail(std::unique_ptr<soap::ServiceDetail> Detail) = 0;
  // The first detail that holds a tModel with exactly this key.
  virtual soap::TModelDetail* FindTModelDetail(const std::string& TModelKey) = 0;
  virtual void AddTModelDetail(std::unique_ptr<soap::TModelDetail> Detail) = 0;
  virtual void Clear() = 0;

protected:
  ~IUDDIResultCache() = default;
};

class TUDDIResultCache : public com::TInterfaced<IUDDIResultCache> {
public:
  soap::BusinessList* GetBusinessList() override { return FBusinessList.get(); }
  void SetBusinessList(std::unique_ptr<soap::BusinessList> List) override { FBusinessList = std::move(List); }
  soap::BusinessDetail* GetBusinessDetail() override { return FBusinessDetail.get(); }
  void SetBusinessDetail(std::unique_ptr<soap::BusinessDetail> Detail) override {
    FBusinessDetail = std::move(Detail);
  }
  soap::ServiceDetail* FindServiceDetail(const std::string& ServiceKey) override;
  void AddServiceDetail(std::unique_ptr<soap::ServiceDetail> Detail) override;
  soap::TModelDetail* FindTModelDetail(const std::string& TModelKey) override;
  void AddTModelDetail(std::unique_ptr<soap::TModelDetail> Detail) override;
  void Clear() override;

private:
  std::unique_ptr<soap::BusinessList> FBusinessList;
  std::unique_ptr<soap::BusinessDetail> FBusinessDetail;
  std::vector<std::unique_ptr<soap::ServiceDetail>> FServiceDetails;
  std::vector<std::unique_ptr<soap::TModelDetail>> FTModelDetails;
};

com::IPtr<IUDDIResultCache> GetUDDIResultCache();

using TInquiryClient = com::IPtr<soap::InquireSoap>;

// A client of its own for an inquiry URL (an HTTP SOAP client); it lives as
// long as the reference. Raises when the URL is no usable address.
TInquiryClient GetInquiryClient(const std::string& InquiryURL);

// The inquiries. Every request carries generic "1.0"; results belong to the
// caller; failures (transport errors, SOAP faults) propagate unchanged.
std::unique_ptr<soap::BusinessList> FindBus(const TInquiryClient& Client, int MaxRows, const std::string& Name,
                                            bool ExactNameMatch, bool CaseSensitiveMatch);
std::unique_ptr<soap::BusinessList> FindBus(const TInquiryClient& Client, int MaxRows,
                                            const rtl::TStrings& DiscoveryURLs);
std::unique_ptr<soap::ServiceList> FindSvc(const TInquiryClient& Client, int MaxRows, const std::string& Name,
                                           bool ExactNameMatch, bool CaseSensitiveMatch);
std::unique_ptr<soap::BusinessDetail> GetBusDetail(const TInquiryClient& Client,
                                                   const soap::BusinessInfo& BusinessInfo);
std::unique_ptr<soap::ServiceDetail> GetSvcDetail(const TInquiryClient& Client, const std::string& ServiceKey);
std::unique_ptr<soap::TModelDetail> GetTModDetail(const TInquiryClient& Client, const std::string& TModelKey);
std::unique_ptr<soap::BindingDetail> GetBindingkeyDetail(const TInquiryClient& Client, const std::string& BindingKey);
std::unique_ptr<soap::BindingDetail> GetBindingkeyDetail(const std::string& InquiryURL, const std::string& BindingKey);

// The types taxonomy key that marks a tModel describing a WSDL document.
inline constexpr const char* UDDITypesTModelKey = "uuid:C1ACF26D-9672-4404-9D70-39B756E62AB4";

// Among the detail's tModels with an overview document and a category bag,
// the last whose bag has a keyed reference of the types taxonomy (any value)
// or with key value "wsdlSpec"; nullptr for no detail or no match.
soap::TModel* GetTModelOfWSDL(soap::TModelDetail* Detail);
// Fetches the tModel and hands it over when it describes a WSDL document.
std::unique_ptr<soap::TModel> GetTModelOfWSDL(const TInquiryClient& Client, const std::string& TModelKey);

// The WSDL location a binding template names through its tModels.
bool GetWSDL(const TInquiryClient& Client, const soap::BindingTemplate* BindingTemplate, std::string& Location);
bool GetWSDL(const TInquiryClient& Client, const soap::BindingDetail* BindingDetail, std::string& Location);
bool GetWSDL(const TInquiryClient& Client, const std::string& BindingKey, std::string& Location);
bool GetWSDL(const std::string& InquiryURL, const std::string& BindingKey, std::string& Location);

// A new binding record for the binding key (none when the binding has no
// templates): first template's access point, operator, key, WSDL location.
void GetBindingkeyImportInfo(const TInquiryClient& Client, const std::string& InquiryURL,
                             const std::string& BindingKey, com::IPtr<IImportBindingInfo>& Info);
void GetBindingkeyImportInfo(const std::string& InquiryURL, const std::string& BindingKey,
                             com::IPtr<IImportBindingInfo>& Info);

}  // namespace svcdesign
