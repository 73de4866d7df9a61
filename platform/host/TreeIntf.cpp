/*
 * Builds a tree of nodes over the components of a designer's root and carries out drops between
 * nodes. TStructureView owns the adopted nodes in FSprigs; the parent and child pointers are plain
 * links between them. Rebuild makes the nodes, hangs them under the root, then lets each pick its
 * parent through FigureParent. A drop that changes something rebuilds everything, so node pointers
 * last only until the next Rebuild.
 */
#include "platform/host/TreeIntf.h"
#include "platform/db/DB.h"
#include "platform/db/DBRtti.h"
#include "platform/host/DBDesign.h"
#include "platform/host/FormDesigner.h"

namespace host {

TSprig::~TSprig() = default;

IDesigner* TSprig::Designer() const { return FTree ? &FTree->Designer() : nullptr; }

std::string TSprig::Caption() { return FItem ? FItem->Name : std::string(); }

void TSprig::FigureParent() {
  // The root is left out because placing it under itself would make a cycle, and Print would then
  // recurse without end.
  if (FTree && FTree->Root() != this) PlaceUnder(FTree->Root());
}

void TSprig::PlaceUnder(TSprig* parent) {
  if (parent == FParent) return;
  // Leaving the old parent first keeps a node in one child list at a time. Cycles are not checked
  // here; SeekParent does that before it calls.
  if (FParent) std::erase(FParent->FChildren, this);
  FParent = parent;
  if (parent) parent->FChildren.push_back(this);
}

TSprig* TSprig::SeekParent(vcl::TComponent* item) {
  if (!FTree || !item) return nullptr;
  TSprig* target = FTree->Find(item);
  // With A above B, A seeking B climbs from B to A, meets itself and stays put; B seeking A climbs
  // past A to the root and is moved.
  for (TSprig* p = target; p; p = p->FParent)
    if (p == this) return nullptr;  // it would hang under itself
  if (target) PlaceUnder(target);
  return target;
}

TSprig* TSprig::SeekParent(const std::string& name) {
  if (!FTree || name.empty()) return nullptr;
  vcl::TComponent* root = FTree->Designer().GetRoot();
  return root ? SeekParent(FindRootComponent(*root, name)) : nullptr;
}

TSprig* TSprig::Add(std::unique_ptr<TSprig> child) {
  // Without a tree the child is destroyed with the parameter and the answer is nullptr.
  TSprig* c = FTree ? FTree->Adopt(std::move(child)) : nullptr;
  if (c) c->PlaceUnder(this);
  return c;
}

void TComponentSprig::FigureParent() {
  std::string prop = ParentProperty();
  // An empty property name, an unset reference or a refused move all fall through to the root
  // placement.
  if (!prop.empty() && Item())
    if (SeekParent(db::GetObjectProp(*Item(), prop))) return;
  TSprig::FigureParent();
}

rtl::TScopedRegistry<TSprigEntry>& SprigTypes() {
  static rtl::TScopedRegistry<TSprigEntry> entries;
  return entries;
}

void RegisterSprigType(const std::string& componentClass, const std::string& sprigClass, TSprigFactory factory) {
  SprigTypes().Add({componentClass, sprigClass, std::move(factory)});
  DesignRegistry().Log.push_back("RegisterSprigType " + componentClass + " " + sprigClass);
}

namespace {
const TSprigEntry* FindSprigType(const vcl::TComponent& item) {
  return NearestClassEntry(item, BuiltInSprigTypes(), SprigTypes());
}
}  // namespace

std::unique_ptr<TSprig> MakeSprig(vcl::TComponent* item) {
  if (item)
    if (const TSprigEntry* e = FindSprigType(*item); e && e->Factory) return e->Factory(item);
  return std::make_unique<TComponentSprig>(item);
}

std::string SprigClassName(const vcl::TComponent& item) {
  const TSprigEntry* e = FindSprigType(item);
  return e ? e->SprigClass : "TComponentSprig";
}

std::string CaptionFor(const std::string& exposed, const std::string& unexposed, const std::string& hidden) {
  // "Total" and "Field1" give "Total (Field1)"; equal texts show once, and an empty one leaves the
  // other alone.
  std::string r = exposed.empty() ? unexposed : unexposed.empty() || exposed == unexposed ? exposed
                                                                                         : exposed + " (" + unexposed + ")";
  if (!hidden.empty()) r += " {" + hidden + "}";
  return r;
}

TStructureView::TStructureView(IDesigner& designer) : FDesigner(&designer) { Rebuild(); }

TStructureView::~TStructureView() = default;

TSprig* TStructureView::Adopt(std::unique_ptr<TSprig> sprig) {
  sprig->FTree = this;
  FSprigs.push_back(std::move(sprig));
  return FSprigs.back().get();
}

void TStructureView::Rebuild() {
  FSprigs.clear();
  FRoot = nullptr;
  vcl::TComponent* root = FDesigner->GetRoot();
  if (!root) return;
  FRoot = Adopt(std::make_unique<TRootSprig>(root));
  // Holds component nodes only: sub-items added by FigureChildren go to FSprigs but not here, so
  // the last loop leaves them where Add put them.
  std::vector<TSprig*> nodes;
  for (size_t i = 0; i < root->ComponentCount(); ++i) {
    vcl::TComponent* c = root->Components(i);
    if (!c->Name.empty()) nodes.push_back(Adopt(MakeSprig(c)));
  }
  // Sub-items first, so that every node a sprig may hang under exists.
  for (TSprig* n : nodes) {
    n->PlaceUnder(FRoot);
    n->FigureChildren();
  }
  for (TSprig* n : nodes) n->FigureParent();
}

TSprig* TStructureView::Find(const vcl::TComponent* item) const {
  for (const auto& s : FSprigs)
    if (item && s->Item() == item) return s.get();
  return nullptr;
}

TSprig* TStructureView::Find(const std::string& name) const {
  // Item names are tried on all nodes before any caption, so a name wins over an equal caption
  // elsewhere. Both passes ignore case.
  for (const auto& s : FSprigs)
    if (s->Item() && rtl::SameText(s->Item()->Name, name)) return s.get();
  for (const auto& s : FSprigs)
    if (rtl::SameText(s->Caption(), name)) return s.get();
  return nullptr;
}

bool TStructureView::DragDrop(TSprig* source, TSprig* target) {
  if (!source || !target || source == target || !target->DragOver(source)) return false;
  if (!target->DragDrop(source)) return false;
  FDesigner->Modified();
  Rebuild();
  return true;
}

std::string TStructureView::Print() const {
  std::string out;
  std::function<void(TSprig*, int)> walk = [&](TSprig* s, int depth) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + s->Caption();
    if (s->AnyProblems()) out += " (!)";
    out += "\n";
    for (TSprig* c : s->Children()) walk(c, depth + 1);
  };
  if (FRoot) walk(FRoot, 0);
  return out;
}

}  // namespace host
