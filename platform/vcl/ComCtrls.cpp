/*
 * Holds the state of the page, tree, list, status bar and up-down controls and raises their
 * events. Selecting a page or tree node, or expanding one, first asks a handler that can refuse,
 * then changes the state, then reports it; the list view only reports. Containers own nodes and
 * list items through unique_ptr, while selections are plain pointers, so deletion has to clear a
 * selection before its object is freed. Lookups by path or caption end in the same selection
 * methods, so they raise the same events.
 */
#include "platform/vcl/ComCtrls.h"
#include <algorithm>

namespace vcl {

namespace {
// Keeps empty parts: "a//b" gives "a", "" and "b", and "a/" gives "a" and "". An empty path gives
// one empty part, because the loop also runs when start equals the size.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}
}  // namespace

// ---- page control

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

TPageControl::~TPageControl() {
  // Pages may outlive the control. With the back pointer cleared, a page's destructor finds
  // nothing to leave and does not reach into the destroyed list.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActive = nullptr;
}

// Leaves the old control before joining the new one, so a page is in one list at a time. Null only
// detaches it.
void TTabSheet::SetPageControl(TPageControl* pc) {
  if (FPageControl == pc) return;
  if (FPageControl) {
    auto& v = FPageControl->FPages;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // If the active page leaves, the first remaining page takes over, without OnChanging or
    // OnChange.
    if (FPageControl->FActive == this) FPageControl->FActive = v.empty() ? nullptr : v.front();
  }
  FPageControl = pc;
  if (pc) {
    pc->FPages.push_back(this);
    SetParent(pc);
    // The first page to join becomes active; later ones leave the choice alone.
    if (!pc->FActive) pc->FActive = this;
  }
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& v = FPageControl->FPages;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

int TPageControl::ActivePageIndex() const { return FActive ? FActive->PageIndex() : -1; }

// Sets the page directly: no events and no test of TabVisible, unlike SelectPage. Null leaves no
// page active, and a page of another control is ignored.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->PageControl() != this) return;
  FActive = page;
}

void TPageControl::SetActivePageIndex(int i) {
  SetActivePage(i >= 0 && i < PageCount() ? Pages(i) : nullptr);
}

// Switches as a click would: hidden or foreign pages are refused, and the page already active
// counts as success without events.
bool TPageControl::SelectPage(TTabSheet* page) {
  if (!page || page->PageControl() != this || !page->TabVisible) return false;
  if (page == FActive) return true;
  // Starts true, so having no handler means consent.
  bool allow = true;
  DispatchEvent([&] {
    if (OnChanging) OnChanging(this, allow);
  });
  if (!allow) return false;
  FActive = page;
  DispatchEvent([&] {
    if (OnChange) OnChange(this);
  });
  return true;
}

// Tries the names of all pages before any caption, so a page named "Data" wins over an earlier one
// captioned "Data". The first match decides: if it is hidden, the result is false and the search
// stops.
bool TPageControl::SelectPath(const std::string& path) {
  for (TTabSheet* p : FPages)
    if (rtl::SameText(p->Name, path)) return SelectPage(p);
  for (TTabSheet* p : FPages)
    if (SameCaption(p->Caption, path)) return SelectPage(p);
  return false;
}

void TPageControl::SetValueText(const std::string& v) {
  if (SelectPath(v)) return;
  std::string pages;
  for (TTabSheet* p : FPages)
    if (p->TabVisible) pages += (pages.empty() ? "" : ", ") + ShownValue(p->Caption.empty() ? p->Name : p->Caption);
  throw rtl::EConvertError("Page control " + Name + " has no visible page " + ShownValue(v) + " (its pages: " +
                           (pages.empty() ? "none" : pages) + ")");
}

// ---- tree view

int TTreeNode::Index() const {
  // A root node has no parent, so its siblings are in the tree's own root list.
  auto& sib = FParent ? FParent->FChildren : FOwner->Items.FRoots;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

int TTreeNode::Level() const {
  int n = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++n;
  return n;
}

// OnExpanding may add children or refuse. A node without children, or one already expanded, raises
// no event of its own.
void TTreeNode::Expand(bool recurse) {
  if (!FExpanded && HasChildren()) {
    bool allow = true;
    DispatchEvent([&] {
      if (FOwner->OnExpanding) FOwner->OnExpanding(FOwner, this, allow);
    });
    if (allow) {
      FExpanded = true;
      DispatchEvent([&] {
        if (FOwner->OnExpanded) FOwner->OnExpanded(FOwner, this);
      });
    }
  }
  // Goes down even when this node was refused or already open. The loop uses an index and reads
  // the size each time, because handlers may add children and invalidate iterators.
  if (recurse)
    for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Expand(true);
}

// Mirrors Expand, but no event follows the change. With recurse, the children are collapsed even
// when this node's handler refused.
void TTreeNode::Collapse(bool recurse) {
  if (FExpanded) {
    bool allow = true;
    DispatchEvent([&] {
      if (FOwner->OnCollapsing) FOwner->OnCollapsing(FOwner, this, allow);
    });
    if (allow) FExpanded = false;
  }
  if (recurse)
    for (auto& c : FChildren) c->Collapse(true);
}

bool TTreeNode::Selected() const { return FOwner->Selected() == this; }

void TTreeNode::Delete() { FOwner->Items.Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Items.Delete(FChildren.back().get());
}

// Joins the texts from the root down: "c" under "b" under "a" gives "a/b/c", the form FindPath
// takes.
std::string TTreeNode::Path() const { return FParent ? FParent->Path() + "/" + Text : Text; }

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* parent) {
  return parent ? parent->FChildren : FRoots;
}

// The sibling only chooses the level: the new node goes to the end of it, not next to the sibling.
// Null adds a root.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  return AddChild(sibling ? sibling->Parent() : nullptr, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
  auto node = std::make_unique<TTreeNode>(FOwner, parent);
  node->Text = text;
  // Taken before the move, which leaves the unique_ptr empty.
  TTreeNode* p = node.get();
  SiblingsOf(parent).push_back(std::move(node));
  return p;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
  TTreeNode* n = AddChild(parent, text);
  n->Data = data;
  return n;
}

// Puts the node at the front of the sibling's level, so the Index of each other node there grows
// by one.
TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
  TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
  auto node = std::make_unique<TTreeNode>(FOwner, parent);
  node->Text = text;
  TTreeNode* p = node.get();
  auto& sib = SiblingsOf(parent);
  sib.insert(sib.begin(), std::move(node));
  return p;
}

void TTreeNodes::Clear() {
  while (!FRoots.empty()) Delete(FRoots.back().get());
}

// Counts the nodes of all levels, not just the roots.
int TTreeNodes::Count() const {
  int n = 0;
  std::function<void(const std::vector<std::unique_ptr<TTreeNode>>&)> walk = [&](auto& v) {
    for (auto& c : v) {
      ++n;
      walk(c->FChildren);
    }
  };
  walk(FRoots);
  return n;
}

// Numbers nodes in display order, parents before their children and closed branches included: with
// roots A (child B) and C, item 1 is B and item 2 is C. Each call walks from the start.
TTreeNode* TTreeNodes::Item(int i) const {
  TTreeNode* found = nullptr;
  int n = 0;
  std::function<void(const std::vector<std::unique_ptr<TTreeNode>>&)> walk = [&](auto& v) {
    for (auto& c : v) {
      if (found) return;
      if (n++ == i) {
        found = c.get();
        return;
      }
      walk(c->FChildren);
    }
  };
  walk(FRoots);
  if (!found) throw rtl::EListError("Tree view index out of range (" + std::to_string(i) + ")");
  return found;
}

// Looks for an exact match on each level first and ignores case only if there is none, so siblings
// "b" and "B" can both be reached. It follows the first match and does not go back to try a later
// sibling with the same text.
TTreeNode* TTreeNodes::FindPath(const std::string& path) const {
  const std::vector<std::unique_ptr<TTreeNode>>* level = &FRoots;
  TTreeNode* node = nullptr;
  for (const std::string& part : SplitPath(path)) {
    node = nullptr;
    for (auto& c : *level)
      if (c->Text == part) {
        node = c.get();
        break;
      }
    if (!node)
      for (auto& c : *level)
        if (rtl::SameText(c->Text, part)) {
          node = c.get();
          break;
        }
    if (!node) return nullptr;
    level = &node->FChildren;
  }
  return node;
}

// Children go first, so OnDeletion runs for them before their parent, and each node is still in
// the tree during its own event. The position is looked up after the event, since a handler may
// have changed the list.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  node->DeleteChildren();
  FOwner->NodeDeleting(node);
  // From the back: DeleteChildren and Clear delete the last node each time,
  // so a whole tree goes in one pass.
  auto& sib = SiblingsOf(node->Parent());
  auto it = std::find_if(sib.rbegin(), sib.rend(), [&](auto& p) { return p.get() == node; });
  // The base of a reverse iterator lies one past its element, hence the step with next. The erase
  // frees the node.
  if (it != sib.rend()) sib.erase(std::next(it).base());
}

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner), Items(this) {}

TTreeView::~TTreeView() {
  // Set before clearing, so no OnDeletion reaches handlers while the tree is being torn down.
  FDestroying = true;
  Items.Clear();
}

void TTreeView::NodeDeleting(TTreeNode* node) {
  // Cleared before the event, so a handler does not find the dying node selected. OnChange is not
  // raised for this.
  if (FSelected == node) FSelected = nullptr;
  if (!FDestroying)
    DispatchEvent([&] {
      if (OnDeletion) OnDeletion(this, node);
    });
}

// Null clears the selection and goes through the same two events, so handlers can receive a null
// node.
void TTreeView::SetSelected(TTreeNode* node) {
  if (node == FSelected) return;
  bool allow = true;
  DispatchEvent([&] {
    if (OnChanging) OnChanging(this, node, allow);
  });
  if (!allow) return;
  FSelected = node;
  DispatchEvent([&] {
    if (OnChange) OnChange(this, node);
  });
}

void TTreeView::FullExpand() {
  for (int i = 0; i < Items.RootCount(); ++i) Items.Root(i)->Expand(true);
}

void TTreeView::FullCollapse() {
  for (int i = 0; i < Items.RootCount(); ++i) Items.Root(i)->Collapse(true);
}

bool TTreeView::SelectPath(const std::string& path) {
  // Expand level by level, since expanding may create the children.
  std::vector<std::string> parts = SplitPath(path);
  std::string sofar;
  TTreeNode* node = nullptr;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Looks up the whole prefix again at each step, since expanding the previous level may have
    // changed the nodes.
    sofar += (i ? "/" : "") + parts[i];
    node = Items.FindPath(sofar);
    if (!node) return false;
    // The last node is not expanded: "a/b/c" opens "a" and "a/b" only.
    if (i + 1 < parts.size()) node->Expand(false);
  }
  if (!node) return false;
  SetSelected(node);
  return true;
}

void TTreeView::SetValueText(const std::string& v) {
  if (!SelectPath(v)) throw rtl::EConvertError("Tree view " + Name + " has no node " + ShownValue(v));
}

// One line per visible node, two spaces deeper per level: ">" marks the selected one, "-" an open
// one and "+" a closed one with children. What lies below a closed node is left out.
std::string TTreeView::Describe() const {
  std::string s = ClassName() + " " + Name;
  std::function<void(TTreeNode*, int)> walk = [&](TTreeNode* n, int depth) {
    s += "\n    " + std::string(static_cast<size_t>(depth) * 2, ' ') + (n->Selected() ? "> " : "  ") +
         (n->HasChildren() ? (n->Expanded() ? "- " : "+ ") : "  ") + ShownText(n->Text);
    if (n->Expanded())
      for (int i = 0; i < n->Count(); ++i) walk(n->Item(i), depth + 1);
  };
  for (int i = 0; i < Items.RootCount(); ++i) walk(Items.Root(i), 0);
  return s;
}

// ---- list view

int TListItem::Index() const { return FOwner->Items.IndexOf(this); }

TListItem* TListItems::Add() {
  FItems.push_back(std::make_unique<TListItem>(FOwner));
  return FItems.back().get();
}

TListItem* TListItems::Insert(int index) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  auto it = FItems.insert(FItems.begin() + index, std::make_unique<TListItem>(FOwner));
  return it->get();
}

void TListItems::Delete(int index) {
  if (index < 0 || index >= Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  // Must come before the erase, or the selection would point to a freed item. OnSelectItem is not
  // raised.
  if (FOwner->FSelected == FItems[static_cast<size_t>(index)].get()) FOwner->FSelected = nullptr;
  FItems.erase(FItems.begin() + index);
}

void TListItems::Clear() {
  FOwner->FSelected = nullptr;
  FItems.clear();
}

int TListItems::IndexOf(const TListItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner), Items(this) {}

// Moving from A to B raises (A, false), then (B, true). During the first event nothing is
// selected; handlers are told but cannot refuse.
void TListView::SetSelected(TListItem* item) {
  if (item == FSelected) return;
  if (FSelected) {
    TListItem* old = FSelected;
    FSelected = nullptr;
    DispatchEvent([&] {
      if (OnSelectItem) OnSelectItem(this, old, false);
    });
  }
  FSelected = item;
  if (item)
    DispatchEvent([&] {
      if (OnSelectItem) OnSelectItem(this, item, true);
    });
}

bool TListView::SelectPath(const std::string& caption) {
  for (int i = 0; i < Items.Count(); ++i)
    if (SameCaption(Items[i]->Caption, caption)) {
      SetSelected(Items[i]);
      return true;
    }
  return false;
}

std::string TListView::Describe() const {
  std::string s = ClassName() + " " + Name;
  for (int i = 0; i < Items.Count(); ++i) {
    TListItem* it = Items[i];
    s += std::string("\n    ") + (it == FSelected ? "> " : "  ") + ShownText(it->Caption);
    for (int j = 0; j < it->SubItems.Count(); ++j) s += " | " + ShownText(it->SubItems[j]);
  }
  return s;
}

// Panels "Ready" and "" give "Ready | ", but if all panels are empty the result is empty too, not
// bare separators.
std::string TStatusBar::GetValueText() const {
  if (SimplePanel || Panels.empty()) return SimpleText;
  std::string s;
  bool any = false;
  for (size_t i = 0; i < Panels.size(); ++i) {
    s += (i ? " | " : "") + Panels[i].Text;
    any = any || !Panels[i].Text.empty();
  }
  return any ? s : std::string();
}

// ---- up-down

void TUpDown::SetPosition(int v) {
  // clamp needs its lower bound first, so the limits are sorted; Min 10 with Max 0 still works.
  FPosition = std::clamp(v, std::min(Min, Max), std::max(Min, Max));
  if (Associate) Associate->SetValueText(std::to_string(FPosition));
}

void TUpDown::ClickButton(TUDBtnType button) {
  int next = FPosition + (button == btNext ? Increment : -Increment);
  // With Min 0, Max 10 and Increment 3, a step up from 9 gives 12 and wraps to 0; the excess is
  // dropped. Without Wrap, SetPosition stops it at 10.
  if (Wrap) {
    if (next > Max) next = Min;
    if (next < Min) next = Max;
  }
  // Done before the event, so the handler and the associated control already have the new
  // position.
  SetPosition(next);
  DispatchEvent([&] {
    if (OnClickButton) OnClickButton(this, button);
  });
}

// Goes through the same limits: with a range of 0 to 100, "500" becomes 100.
void TUpDown::SetValueText(const std::string& v) { SetPosition(rtl::StrToInt(v)); }

}  // namespace vcl
