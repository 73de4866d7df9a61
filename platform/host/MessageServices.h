// The message view of the host: messages in named groups, each a title line,
// a tool or compiler line (file, line, column, under an optional parent
// line), a line of a kind (info, hint, warning, error, fatal) with an
// optional prefix, or a line object a package hands over. Groups are made on
// first use by name; notifiers hear of groups added and removed. A unit of
// THostServices (Services.h).
//
// The older face IIdeMessageServices (title lines, clear all) is answered by
// the same view. Every line also lands, formatted, in the flat Messages list,
// and goes to OnMessage as it arrives (idehost prints it). Line objects and
// notifiers a package hands over belong to its registration scope: the view
// drops them when the package unloads and keeps the text it already read.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/host/ServiceUnit.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

enum TMessageKind { mkInfo, mkHint, mkWarning, mkError, mkFatal };

// A group of the message view; the default group has the empty name.
struct IOTAMessageGroup : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B80}");
  virtual std::string GetName() = 0;
};

// A line object a package adds: the view asks it for its texts once.
struct IOTACustomMessage : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B81}");
  virtual int GetColumnNumber() = 0;
  virtual std::string GetFileName() = 0;
  virtual int GetLineNumber() = 0;
  virtual std::string GetLineText() = 0;
};

struct IOTAMessageNotifier : IOTANotifier {
  using Base = IOTANotifier;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B82}");
  virtual void MessageGroupAdded(IOTAMessageGroup* group) = 0;
  virtual void MessageGroupDeleted(IOTAMessageGroup* group) = 0;
};

// Lines are referred to by ids (0: none), as parents and as answers.
using TMessageRef = int;

struct IOTAMessageServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B83}");
  // A group argument of none means the default group.
  virtual void AddCustomMessage(IOTACustomMessage* message, IOTAMessageGroup* group) = 0;
  virtual TMessageRef AddTitleMessage(const std::string& text, IOTAMessageGroup* group) = 0;
  virtual void AddToolMessage(const std::string& fileName, const std::string& text, const std::string& prefix,
                              int line, int column, TMessageRef parent, TMessageRef& lineRef,
                              IOTAMessageGroup* group) = 0;
  virtual void AddCompilerMessage(const std::string& fileName, const std::string& text, const std::string& prefix,
                                  TMessageKind kind, int line, int column, TMessageRef parent,
                                  TMessageRef& lineRef, int code) = 0;
  virtual TMessageRef AddMessage(TMessageKind kind, const std::string& text, const std::string& prefix,
                                 IOTAMessageGroup* group) = 0;
  // The group of that name (case-insensitive), made when there is none.
  virtual com::IPtr<IOTAMessageGroup> AddMessageGroup(const std::string& name) = 0;
  // The group of that name, or none.
  virtual com::IPtr<IOTAMessageGroup> GetGroup(const std::string& name) = 0;
  virtual int GetMessageGroupCount() = 0;
  virtual com::IPtr<IOTAMessageGroup> GetMessageGroup(int index) = 0;
  // Removes a group with its lines (the default group is only cleared).
  virtual void RemoveMessageGroup(IOTAMessageGroup* group) = 0;
  virtual void ClearMessageGroup(IOTAMessageGroup* group) = 0;
  virtual void ClearAllMessages() = 0;
  virtual void ClearCompilerMessages() = 0;
  // The tool lines of the group; of every group with none.
  virtual void ClearToolMessages(IOTAMessageGroup* group) = 0;
  // Answers the notifier's index for RemoveNotifier.
  virtual int AddNotifier(IOTAMessageNotifier* notifier) = 0;
  virtual void RemoveNotifier(int index) = 0;
  virtual void ShowMessageView(IOTAMessageGroup* group) = 0;
  // A compiler line with the compiler's own message code ("CS1002") in the
  // compiler-output group; the two languages' operations take the same
  // arguments.
  virtual void AddCodedCompilerMessage(const std::string& fileName, const std::string& text,
                                       const std::string& prefix, TMessageKind kind, int line, int column,
                                       TMessageRef parent, TMessageRef& lineRef, const std::string& code) = 0;
  virtual void AddCodedCompilerMessage2(const std::string& fileName, const std::string& text,
                                        const std::string& prefix, TMessageKind kind, int line, int column,
                                        TMessageRef parent, TMessageRef& lineRef, const std::string& code) = 0;
};

class TMessageGroup;

class TMessageServices : public THostServiceUnit<IIdeMessageServices, IOTAMessageServices> {
public:
  enum TLineType { ltTitle, ltTool, ltCompiler, ltKind, ltCustom };
  // One line of the view, as the view holds it.
  struct TMessageLine {
    TMessageRef Id = 0;
    std::string Group;  // "" for the default group
    TLineType Type = ltTitle;
    TMessageKind Kind = mkInfo;
    std::string Prefix, Text, FileName;
    int Line = 0, Column = 0, Code = 0;
    std::string CodeText;  // the compiler's own code of a compiler line
    TMessageRef Parent = 0;
  };

  // The message view, oldest first, as formatted lines; cleared only by
  // ClearMessages and ClearAllMessages.
  std::vector<std::string> Messages;
  // The lines the view holds now.
  std::vector<TMessageLine> Lines;
  // The groups ShowMessageView was asked to show ("" for the default one).
  std::vector<std::string> ShownGroups;
  // Called with every line as it is added.
  std::function<void(const TMessageLine&)> OnMessage;

  // The line as the view shows it: prefix or kind, file and position, text.
  static std::string FormatLine(const TMessageLine& line);
  // Adds a line to the view; answers its id.
  TMessageRef Post(TMessageLine line);
  // The lines of one group, oldest first.
  std::vector<TMessageLine> GroupLines(const std::string& group) const;

  // IIdeMessageServices
  void AddTitleMessage(const std::string& text) override { AddTitleMessage(text, nullptr); }
  void ClearMessages() override;
  // IOTAMessageServices
  void AddCustomMessage(IOTACustomMessage* message, IOTAMessageGroup* group) override;
  TMessageRef AddTitleMessage(const std::string& text, IOTAMessageGroup* group) override;
  void AddToolMessage(const std::string& fileName, const std::string& text, const std::string& prefix, int line,
                      int column, TMessageRef parent, TMessageRef& lineRef, IOTAMessageGroup* group) override;
  void AddCompilerMessage(const std::string& fileName, const std::string& text, const std::string& prefix,
                          TMessageKind kind, int line, int column, TMessageRef parent, TMessageRef& lineRef,
                          int code) override;
  TMessageRef AddMessage(TMessageKind kind, const std::string& text, const std::string& prefix,
                         IOTAMessageGroup* group) override;
  com::IPtr<IOTAMessageGroup> AddMessageGroup(const std::string& name) override;
  com::IPtr<IOTAMessageGroup> GetGroup(const std::string& name) override;
  int GetMessageGroupCount() override { return static_cast<int>(FGroups.size()); }
  com::IPtr<IOTAMessageGroup> GetMessageGroup(int index) override;
  void RemoveMessageGroup(IOTAMessageGroup* group) override;
  void ClearMessageGroup(IOTAMessageGroup* group) override;
  void ClearAllMessages() override { ClearMessages(); }
  void ClearCompilerMessages() override;
  void ClearToolMessages(IOTAMessageGroup* group) override;
  int AddNotifier(IOTAMessageNotifier* notifier) override;
  void RemoveNotifier(int index) override;
  void ShowMessageView(IOTAMessageGroup* group) override;
  void AddCodedCompilerMessage(const std::string& fileName, const std::string& text, const std::string& prefix,
                               TMessageKind kind, int line, int column, TMessageRef parent, TMessageRef& lineRef,
                               const std::string& code) override;
  void AddCodedCompilerMessage2(const std::string& fileName, const std::string& text, const std::string& prefix,
                                TMessageKind kind, int line, int column, TMessageRef parent, TMessageRef& lineRef,
                                const std::string& code) override {
    AddCodedCompilerMessage(fileName, text, prefix, kind, line, column, parent, lineRef, code);
  }

  // The notifiers and line objects packages handed over, for tests.
  size_t NotifierCount() const { return FNotifiers.Count(); }
  size_t CustomMessageCount() const { return FCustom.Count(); }

protected:
  TMessageServices();
  ~TMessageServices();

private:
  std::string GroupName(IOTAMessageGroup* group);
  template <class Pred>
  void DropLines(Pred pred);
  std::vector<com::IPtr<TMessageGroup>> FGroups;
  rtl::TScopedRegistry<com::IPtr<IOTAMessageNotifier>> FNotifiers;
  // Held until the package that added them unloads, by line id.
  rtl::TScopedRegistry<std::pair<TMessageRef, com::IPtr<IOTACustomMessage>>> FCustom;
  TMessageRef FLastRef = 0;
};

}  // namespace host
