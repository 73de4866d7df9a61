// The proxy as one Pascal unit: schema types, invokable interfaces, factory
// functions (or, with the server option, implementation classes) and the
// registrations of the initialization section.
#pragma once
#include <string>
#include "svcdesign/engine/WSDLImpWriter.h"

namespace svcdesign {

class TWSDLPasWriter : public TWSDLWriter {
public:
  // The unit name comes from the importer (GetOutFile).
  explicit TWSDLPasWriter(const IPtr<IWSDLImporter>& Importer);
  TWSDLPasWriter(const IPtr<IWSDLImporter>& Importer, const std::string& UnitName);

  std::string GetTypeInfo(const IPtr<IWSDLType>& Type) override;
  bool IsReservedWord(const std::string& Name, std::string& Replacement) override;
  // The base's validation, then what the unit's own declarations and the
  // compiler's length limit ask of the names.
  void ValidatePortTypes(const IWSDLPortTypeArray& PortTypes) override;
  void WriteInterfaceBegin(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) override;
  void WriteInterfaceEnd(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) override;
  void WriteMethod(const IPtr<IWSDLOperation>& Operation, const IPtr<IWSDLPortType>& PortType,
                   TPassWriterType Pass) override;
  void WriteEnum(const IPtr<IWSDLType>& Type) override;
  void WriteAliasDef(const IPtr<IWSDLType>& Type) override;
  void WriteArray(const IPtr<IWSDLType>& Type) override;
  void WriteComplexTypeClass(const IPtr<IWSDLType>& Type, TPassWriterType Pass) override;
  void WriteRegCalls() override;
  // Doubles "'" and writes control characters and characters of code 256 and
  // above (per UTF-16 unit) as "'#n'".
  std::string Escape(const std::string& Text) override;
  void WriteIntfHeader() override;
  void WriteIntfFooter() override;
  std::string GetTypeInfoPad() override { return "  "; }
  bool IsCaseSensitive() override { return false; }
  // The unit name: "_" before a leading digit, then a counter while the name
  // is taken by a type, a port type, a ".pas" module of the active project,
  // a reserved word or a unit the generated unit uses.
  void SetOutFile(const std::string& UnitName) override;
  // Why the unit does not have the name asked for ("Unit 'Orders' is named
  // 'Orders1': ..."); empty when it has.
  std::string UnitNameNote() const;
  std::string SourceExt() override { return ".pas"; }
  void WriteImplHeader() override;
  void WriteEnumPrologue() override;
  void WriteEnumEpilogue() override;

  // In verbose mode, a line with GetTypeInfo.
  void WriteTypeIntro(const IPtr<IWSDLType>& Type);

private:
  // Names longer than the compiler takes are cut, and stay unique.
  void ShortenLongNames();
  void WriteTypeRegistration(const IPtr<IWSDLType>& Type);
  void WriteFactoryDecl(const IPtr<IWSDLPortType>& PortType);
  void WriteFactoryImpl(const IPtr<IWSDLPortType>& PortType);
  const std::string& TypeName(const IPtr<IWSDLType>& Type);
  // Escape, appended to the text.
  void PutEscaped(const std::string& Text);
  // GetTypeInfo, appended to the text.
  void PutTypeInfo(const IPtr<IWSDLType>& Type);
  bool DocumentStyle();

  std::string FUnitNameNote, FNotedUnitName;
};

}  // namespace svcdesign
