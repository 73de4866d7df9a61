// The record that ties one import to an entry of a UDDI registry.
#pragma once
#include <string>
#include "platform/com/Interfaces.h"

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

}  // namespace svcdesign
