// The structure view: a tree of nodes ("sprigs") over a root's components.
// Each component gets the sprig class registered for its nearest class; a
// sprig names its caption, picks its parent node, reports problems and takes
// drops of other nodes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/host/ComponentEditors.h"

namespace host {

class TStructureView;

class TSprig : public rtl::TObject {
public:
  explicit TSprig(vcl::TComponent* item) : FItem(item) {}
  ~TSprig() override;
  vcl::TComponent* Item() const { return FItem; }
  TSprig* Parent() const { return FParent; }
  const std::vector<TSprig*>& Children() const { return FChildren; }
  TStructureView* Tree() const { return FTree; }
  IDesigner* Designer() const;

  virtual std::string Caption();
  // Places the node: under the root's node unless a sprig says otherwise.
  virtual void FigureParent();
  // Adds nodes for what the item holds (a dataset's fields).
  virtual void FigureChildren() {}
  virtual bool AnyProblems() { return false; }
  // Whether a node dragged onto this one, or a palette item of that class
  // dropped on it, would be taken.
  virtual bool DragOver(TSprig* source) {
    (void)source;
    return false;
  }
  virtual bool PaletteOver(const std::string& componentClass) {
    (void)componentClass;
    return false;
  }
  // Takes a dropped node; answers whether anything changed.
  virtual bool DragDrop(TSprig* source) {
    (void)source;
    return false;
  }

  // Moves the node under the node of `item` (or of the component of that
  // name); answers that node, or nullptr (and no move) when there is none or
  // when the move would put the node under itself.
  TSprig* SeekParent(vcl::TComponent* item);
  TSprig* SeekParent(const std::string& name);
  // Adds a node for a sub-item under this one; the tree owns it.
  TSprig* Add(std::unique_ptr<TSprig> child);

protected:
  void PlaceUnder(TSprig* parent);

private:
  friend class TStructureView;
  vcl::TComponent* FItem;
  TSprig* FParent = nullptr;
  std::vector<TSprig*> FChildren;
  TStructureView* FTree = nullptr;
};

// The node of a component: captioned by its name; a component whose parent
// property names another component is placed under that one's node.
class TComponentSprig : public TSprig {
public:
  using TSprig::TSprig;
  void FigureParent() override;
  // The reference property that picks the parent node; "" for none.
  virtual std::string ParentProperty() { return {}; }
};

// The node of the root itself.
class TRootSprig : public TComponentSprig {
public:
  using TComponentSprig::TComponentSprig;
  void FigureParent() override {}
};

using TSprigFactory = std::function<std::unique_ptr<TSprig>(vcl::TComponent* item)>;
template <class S>
TSprigFactory SprigClass() {
  return [](vcl::TComponent* item) { return std::unique_ptr<TSprig>(new S(item)); };
}

void RegisterSprigType(const std::string& componentClass, const std::string& sprigClass, TSprigFactory factory);
struct TSprigEntry {
  std::string ComponentClass;
  std::string SprigClass;
  TSprigFactory Factory;
};
rtl::TScopedRegistry<TSprigEntry>& SprigTypes();
// The node for a component: the sprig of its nearest registered class, a
// TComponentSprig when there is none.
std::unique_ptr<TSprig> MakeSprig(vcl::TComponent* item);
std::string SprigClassName(const vcl::TComponent& item);

// A caption that shows what a node exposes, with the name behind it:
// "exposed (unexposed)", and " {hidden}" after it when given.
std::string CaptionFor(const std::string& exposed, const std::string& unexposed = {},
                       const std::string& hidden = {});

class TStructureView {
public:
  // Builds the tree of the designer's root.
  explicit TStructureView(IDesigner& designer);
  ~TStructureView();
  TStructureView(const TStructureView&) = delete;
  TStructureView& operator=(const TStructureView&) = delete;

  void Rebuild();
  TSprig* Root() const { return FRoot; }
  IDesigner& Designer() const { return *FDesigner; }
  // The node of an item; nullptr when it has none.
  TSprig* Find(const vcl::TComponent* item) const;
  // By the item's name or the node's caption.
  TSprig* Find(const std::string& name) const;
  // Drags one node onto another: refused unless the target takes it; a
  // change is reported to the designer and the tree is built again (nodes
  // found before are gone then). Answers whether anything changed.
  bool DragDrop(TSprig* source, TSprig* target);
  // The tree as indented lines: caption, and " (!)" on nodes with problems.
  std::string Print() const;

  // Adds a node to the tree (sprigs do it through Add).
  TSprig* Adopt(std::unique_ptr<TSprig> sprig);

private:
  com::IPtr<IDesigner> FDesigner;
  std::vector<std::unique_ptr<TSprig>> FSprigs;
  TSprig* FRoot = nullptr;
};

}  // namespace host
