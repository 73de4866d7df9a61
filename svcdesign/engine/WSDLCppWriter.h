// The C++ proxy writer: a header (WriteIntf) and a source (WriteSource) for
// the importer's model.
#pragma once
#include <string>
#include "svcdesign/engine/WSDLImpWriter.h"

namespace svcdesign {

// Makes text safe inside a C++ string literal ("..." or L"..."): backslash,
// quote and the second "?" of a "??" pair are escaped, control characters
// become escapes (three-digit octal, so a following digit cannot join them).
std::string CppEscapeLiteral(const std::string& Text);

// Makes text safe inside a C++ comment: line breaks and other control
// characters become blanks, "*/" is broken up (for block comments), and a
// trailing backslash (or its trigraph) cannot splice the next line in.
std::string CppCommentText(const std::string& Text);

class TWSDLCppWriter : public TWSDLWriter {
public:
  explicit TWSDLCppWriter(const IPtr<IWSDLImporter>& Importer);
  TWSDLCppWriter(const IPtr<IWSDLImporter>& Importer, const std::string& UnitName);

  std::string GetTypeInfo(const IPtr<IWSDLType>& Type) override;
  bool IsReservedWord(const std::string& Name, std::string& Replacement) override;
  // As the base, then no member may carry its class's name (C++ would take
  // it for a constructor).
  void ValidateTypes(const IWSDLTypeArray& Types) override;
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
  std::string Escape(const std::string& Text) override;
  void WriteIntfHeader() override;
  void WriteIntfFooter() override;
  std::string TypeNameFromTypeInfo(PTypeInfo TypeInfo) override;
  void SetOutFile(const std::string& UnitName) override;
  bool RemapMembersOfTypeName() override { return true; }
  std::string IntfExt() override { return ".h"; }
  bool HasSource() override { return true; }
  std::string SourceExt() override { return ".cpp"; }
  void WriteIntf() override;
  void WriteSource() override;

  // Closes the open namespace (with the "using" block when asked) and opens
  // NS_<Name> unless Name is empty; nothing when Name is already open.
  void WriteTypeNamespace(const std::string& Name, bool WithUsing);
  void WriteSourceHeader();
  void WriteSourceFooter();

private:
  // The C++ type text of a type: its language name, "*" for a class.
  std::string TypeText(const IPtr<IWSDLType>& Type);
  // The server skeleton's return statement for a return type (may be empty).
  std::string ReturnStatement(const IPtr<IWSDLType>& Type);
  // The factory function of an ftWSDLURL port type: declaration or body.
  void WriteFactoryProc(const IPtr<IWSDLPortType>& PortType, bool Body);
  // Breaks any line splice at the end of a line written since From.
  void FixLineSplices(size_t From);

  std::string FCurNamespace;
};

}  // namespace svcdesign
