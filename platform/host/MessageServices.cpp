/*
 * Collects the lines of a message view, sorted into named groups. The Add methods for messages
 * each fill a line and hand it to Post, which numbers it, makes its group if needed, stores it
 * with its formatted text and calls OnMessage. Lines refer to their group by name, and the unnamed
 * group made by the constructor takes those posted without one. The clearing methods go through
 * DropLines, which also releases the objects behind custom lines. Notifiers hear of groups being
 * added and deleted.
 */
#include "platform/host/MessageServices.h"
#include <algorithm>

namespace host {

class TMessageGroup : public com::TInterfaced<IOTAMessageGroup> {
public:
  // The name is fixed for the group's life, which matters because lines find their group by it.
  explicit TMessageGroup(std::string name) : FName(std::move(name)) {}
  std::string GetName() override { return FName; }

private:
  std::string FName;
};

namespace {
const char* KindWord(TMessageKind kind) {
  switch (kind) {
    case mkHint: return "Hint:";
    case mkWarning: return "Warning:";
    case mkError: return "Error:";
    case mkFatal: return "Fatal:";
    default: return "";
  }
}

TMessageServices::TMessageLine PlacedLine(TMessageServices::TLineType type, const std::string& fileName,
                                          const std::string& text, const std::string& prefix, int line, int column,
                                          TMessageRef parent) {
  TMessageServices::TMessageLine l;
  l.Type = type;
  l.FileName = fileName;
  l.Text = text;
  l.Prefix = prefix;
  l.Line = line;
  l.Column = column;
  l.Parent = parent;
  return l;
}
}  // namespace

// The unnamed group exists from the start, so GetGroup finds it for a line whose group is "" and
// no notifier is told of it.
TMessageServices::TMessageServices() { FGroups.emplace_back(new TMessageGroup({})); }

// Defaulted here, where TMessageGroup is a complete type, which releasing the elements of FGroups
// needs.
TMessageServices::~TMessageServices() = default;

std::string TMessageServices::FormatLine(const TMessageLine& line) {
  std::string r = line.Prefix;
  if (r.empty() && (line.Type == ltKind || line.Type == ltCompiler)) r = KindWord(line.Kind);
  // A compiler's own line says its language, its kind and its code.
  else if (line.Type == ltCompiler) r += std::string(" ") + KindWord(line.Kind);
  auto add = [&r](const std::string& part) {
    if (part.empty()) return;
    if (!r.empty()) r += ' ';
    r += part;
  };
  if (!line.FileName.empty()) {
    std::string where = line.FileName;
    // A line of 0 drops the parentheses and a column of 0 drops the column: a.cs(3).
    if (line.Line > 0)
      where += "(" + std::to_string(line.Line) + (line.Column > 0 ? "," + std::to_string(line.Column) : "") + ")";
    add(where + (line.Text.empty() ? "" : ":"));
  }
  add(line.CodeText);
  add(line.Text);
  return r;
}

// Ids start after FLastRef and are not reset by clearing, so an old reference does not come to
// mean a newer line.
TMessageRef TMessageServices::Post(TMessageLine line) {
  line.Id = ++FLastRef;
  // Brings back a group that was removed while the caller still held its object.
  if (!GetGroup(line.Group)) AddMessageGroup(line.Group);
  Lines.push_back(line);
  Messages.push_back(FormatLine(line));
  if (OnMessage) OnMessage(line);
  return line.Id;
}

std::vector<TMessageServices::TMessageLine> TMessageServices::GroupLines(const std::string& group) const {
  std::vector<TMessageLine> r;
  for (const TMessageLine& l : Lines)
    if (rtl::SameText(l.Group, group)) r.push_back(l);
  return r;
}

std::string TMessageServices::GroupName(IOTAMessageGroup* group) { return group ? group->GetName() : std::string(); }

template <class Pred>
void TMessageServices::DropLines(Pred pred) {
  // The ids are collected before the erase, since FCustom knows its lines only by id. Messages is
  // not touched here.
  std::vector<TMessageRef> gone;
  for (const TMessageLine& l : Lines)
    if (pred(l)) gone.push_back(l.Id);
  std::erase_if(Lines, pred);
  // The line objects of dropped lines go with them.
  FCustom.RemoveIf([&](const auto& e) { return std::find(gone.begin(), gone.end(), e.Item.first) != gone.end(); });
}

// The groups themselves stay; only their lines and the formatted texts go.
void TMessageServices::ClearMessages() {
  Messages.clear();
  DropLines([](const TMessageLine&) { return true; });
}

void TMessageServices::AddCustomMessage(IOTACustomMessage* message, IOTAMessageGroup* group) {
  if (!message) return;
  TMessageLine l;
  l.Type = ltCustom;
  l.Group = GroupName(group);
  // Read once: the object may go with its package while the line stays.
  l.FileName = message->GetFileName();
  l.Line = message->GetLineNumber();
  l.Column = message->GetColumnNumber();
  l.Text = message->GetLineText();
  TMessageRef id = Post(std::move(l));
  // Holds a reference to the object until its line is dropped. The id comes from Post, so
  // OnMessage has already run by now.
  FCustom.Add({id, com::IPtr<IOTACustomMessage>(message)});
}

TMessageRef TMessageServices::AddTitleMessage(const std::string& text, IOTAMessageGroup* group) {
  TMessageLine l;
  l.Type = ltTitle;
  l.Group = GroupName(group);
  l.Text = text;
  return Post(std::move(l));
}

void TMessageServices::AddToolMessage(const std::string& fileName, const std::string& text, const std::string& prefix,
                                      int line, int column, TMessageRef parent, TMessageRef& lineRef,
                                      IOTAMessageGroup* group) {
  TMessageLine l = PlacedLine(ltTool, fileName, text, prefix, line, column, parent);
  l.Group = GroupName(group);
  lineRef = Post(std::move(l));
}

// The numeric code is kept on the line but FormatLine does not print it; AddCodedCompilerMessage
// stores a text code that is printed. Neither sets a group.
void TMessageServices::AddCompilerMessage(const std::string& fileName, const std::string& text,
                                          const std::string& prefix, TMessageKind kind, int line, int column,
                                          TMessageRef parent, TMessageRef& lineRef, int code) {
  TMessageLine l = PlacedLine(ltCompiler, fileName, text, prefix, line, column, parent);
  l.Kind = kind;
  l.Code = code;
  lineRef = Post(std::move(l));
}

void TMessageServices::AddCodedCompilerMessage(const std::string& fileName, const std::string& text,
                                               const std::string& prefix, TMessageKind kind, int line, int column,
                                               TMessageRef parent, TMessageRef& lineRef, const std::string& code) {
  TMessageLine l = PlacedLine(ltCompiler, fileName, text, prefix, line, column, parent);
  l.Kind = kind;
  l.CodeText = code;
  lineRef = Post(std::move(l));
}

TMessageRef TMessageServices::AddMessage(TMessageKind kind, const std::string& text, const std::string& prefix,
                                         IOTAMessageGroup* group) {
  TMessageLine l;
  l.Type = ltKind;
  l.Group = GroupName(group);
  l.Kind = kind;
  l.Text = text;
  l.Prefix = prefix;
  return Post(std::move(l));
}

// Asking for an existing name, in whatever case, returns that group and notifies nobody.
com::IPtr<IOTAMessageGroup> TMessageServices::AddMessageGroup(const std::string& name) {
  if (auto g = GetGroup(name)) return g;
  com::IPtr<IOTAMessageGroup> g(new TMessageGroup(name));
  // The group is stored before the notifiers run, so a notifier that looks it up finds it. The
  // cast holds because the object was made as a TMessageGroup just above.
  FGroups.emplace_back(static_cast<TMessageGroup*>(g.get()));
  for (const auto& n : FNotifiers.Snapshot()) n->MessageGroupAdded(g.get());
  return g;
}

com::IPtr<IOTAMessageGroup> TMessageServices::GetGroup(const std::string& name) {
  for (const auto& g : FGroups)
    if (rtl::SameText(g->GetName(), name)) return com::IPtr<IOTAMessageGroup>(g.get());
  return nullptr;
}

// An index out of range answers nil rather than throwing.
com::IPtr<IOTAMessageGroup> TMessageServices::GetMessageGroup(int index) {
  if (index < 0 || index >= GetMessageGroupCount()) return nullptr;
  return com::IPtr<IOTAMessageGroup>(FGroups[static_cast<size_t>(index)].get());
}

void TMessageServices::RemoveMessageGroup(IOTAMessageGroup* group) {
  std::string name = GroupName(group);
  DropLines([&](const TMessageLine& l) { return rtl::SameText(l.Group, name); });
  // The unnamed group, which nil also stands for, loses its lines but is itself kept.
  if (name.empty()) return;
  auto it = std::find_if(FGroups.begin(), FGroups.end(), [&](const auto& g) { return rtl::SameText(g->GetName(), name); });
  if (it == FGroups.end()) return;
  // This reference keeps the group alive past the erase, so the notifiers receive a valid object.
  com::IPtr<TMessageGroup> gone = *it;
  FGroups.erase(it);
  for (const auto& n : FNotifiers.Snapshot()) n->MessageGroupDeleted(gone.get());
}

// Nil means the unnamed group here, whereas for ClearToolMessages it means every group.
void TMessageServices::ClearMessageGroup(IOTAMessageGroup* group) {
  std::string name = GroupName(group);
  DropLines([&](const TMessageLine& l) { return rtl::SameText(l.Group, name); });
}

void TMessageServices::ClearCompilerMessages() {
  DropLines([](const TMessageLine& l) { return l.Type == ltCompiler; });
}

void TMessageServices::ClearToolMessages(IOTAMessageGroup* group) {
  std::string name = GroupName(group);
  DropLines([&](const TMessageLine& l) { return l.Type == ltTool && (!group || rtl::SameText(l.Group, name)); });
}

// The index returned is what RemoveNotifier takes.
int TMessageServices::AddNotifier(IOTAMessageNotifier* notifier) {
  if (!notifier) throw EToolsAPIError("AddNotifier: no notifier given");
  return FNotifiers.Add(com::IPtr<IOTAMessageNotifier>(notifier));
}

void TMessageServices::RemoveNotifier(int index) { FNotifiers.Remove(index); }

// Records the name of the group asked for, "" for nil.
void TMessageServices::ShowMessageView(IOTAMessageGroup* group) { ShownGroups.push_back(GroupName(group)); }

}  // namespace host
