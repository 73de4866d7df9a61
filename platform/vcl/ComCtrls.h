// Common controls: page controls, tree and list views, status bars, up-downs.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TPageControl;

// A page and its page control point at each other through raw pointers (FPageControl and FPages).
// Neither link owns anything; the sheet is freed by its component owner.
class TTabSheet : public TWinControl {
public:
  using TWinControl::TWinControl;
  ~TTabSheet() override;
  std::string ClassName() const override { return "TTabSheet"; }
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* pc);
  bool TabVisible = true;
  int PageIndex() const;
  std::string GetValueText() const override { return Caption; }

private:
  friend class TPageControl;
  // Null until the sheet is put into a page control.
  TPageControl* FPageControl = nullptr;
};

class TPageControl : public TWinControl {
public:
  using TWinControl::TWinControl;
  // Its pages may outlive its list of them (they go with their owner).
  ~TPageControl() override;
  std::string ClassName() const override { return "TPageControl"; }
  int PageCount() const { return static_cast<int>(FPages.size()); }
  // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t in the
  // cast and throws too.
  TTabSheet* Pages(int i) const { return FPages.at(static_cast<size_t>(i)); }
  TTabSheet* ActivePage() const { return FActive; }
  int ActivePageIndex() const;
  // By code: no change events, as in the class library.
  void SetActivePage(TTabSheet* page);
  void SetActivePageIndex(int i);
  // As a user's click on a tab: OnChanging may refuse, OnChange follows.
  bool SelectPage(TTabSheet* page);
  // The handler refuses the change by setting AllowChange to false through the reference.
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
  TNotifyEvent OnChange;
  std::string GetValueText() const override { return FActive ? FActive->Caption : ""; }
  // A user picks a tab by caption or sheet name.
  void SetValueText(const std::string& v) override;
  bool SelectPath(const std::string& path) override;

private:
  friend class TTabSheet;
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActive = nullptr;
};

class TTreeView;

// A node owns its children through unique_ptr, so erasing it from its list frees the whole subtree
// below it. FParent and FOwner are plain back links.
class TTreeNode {
public:
  // Stores the two links only. The node joins the tree when its unique_ptr goes into the parent's
  // FChildren or, for a root, into FRoots.
  TTreeNode(TTreeView* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
  // Children keep the address of their parent, so a node must not be copied.
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  std::string Text;
  int ImageIndex = -1;
  int SelectedIndex = -1;
  int StateIndex = -1;
  // What the node stands for: a raw pointer, or an interface the node keeps alive.
  void* Data = nullptr;
  com::IPtr<com::IInterface> DataIntf;

  TTreeNode* Parent() const { return FParent; }
  TTreeView* TreeView() const { return FOwner; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int i) const { return FChildren.at(static_cast<size_t>(i)).get(); }
  // Gives nullptr for a leaf, where Item(0) would throw.
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  int Index() const;
  int Level() const;
  // Shows an expand mark whether or not children exist yet.
  bool HasChildren() const { return FHasChildren || !FChildren.empty(); }
  // Lets a tree be filled on demand: set true on an empty node, and its children can be added when
  // OnExpanding fires. HasChildren stays true while real children exist, even after false is set.
  void SetHasChildren(bool v) { FHasChildren = v; }
  bool Expanded() const { return FExpanded; }
  // Fires the tree's OnExpanding (which may refuse or add children).
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void Delete();
  void DeleteChildren();
  // The node's texts from the root, "/" between levels.
  std::string Path() const;

private:
  friend class TTreeNodes;
  TTreeView* FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  bool FHasChildren = false;
  bool FExpanded = false;
};

// Holds the root nodes; deeper levels live in the FChildren of their parents. Root and RootCount
// cover the top level only.
class TTreeNodes {
public:
  explicit TTreeNodes(TTreeView* owner) : FOwner(owner) {}
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
  TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
  void Clear();
  // Calls nest: after two BeginUpdate and one EndUpdate FUpdate is 1 and Updating is still true. A
  // surplus EndUpdate is ignored.
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate() {
    if (FUpdate > 0) --FUpdate;
  }
  bool Updating() const { return FUpdate > 0; }
  // Every node, depth first, as the class library numbers them.
  int Count() const;
  TTreeNode* Item(int i) const;
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  int RootCount() const { return static_cast<int>(FRoots.size()); }
  TTreeNode* Root(int i) const { return FRoots.at(static_cast<size_t>(i)).get(); }
  // The node at that path of texts, or nullptr.
  TTreeNode* FindPath(const std::string& path) const;
  void Delete(TTreeNode* node);

private:
  friend class TTreeNode;
  // Returns the owning vector itself, by reference, so an insert or erase on it changes the tree.
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* parent);
  TTreeView* FOwner;
  // Nodes sit behind unique_ptr, so their addresses hold when the vector grows or shifts.
  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  int FUpdate = 0;
};

class TTreeView : public TWinControl {
public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  std::string ClassName() const override { return "TTreeView"; }
  // Declared before the event fields and so destroyed after them: clean-up that fires OnDeletion
  // has to happen in the destructor's body, not when this member goes.
  TTreeNodes Items;
  TTreeNode* Selected() const { return FSelected; }
  // Selecting fires OnChanging (may refuse) and OnChange.
  void SetSelected(TTreeNode* node);
  bool ReadOnly = false;
  bool HideSelection = true;
  bool ShowRoot = true;
  TImageList* Images = nullptr;
  std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)> OnExpanding;
  std::function<void(TObject* Sender, TTreeNode* Node)> OnExpanded;
  std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)> OnCollapsing;
  std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)> OnChanging;
  std::function<void(TObject* Sender, TTreeNode* Node)> OnChange;
  std::function<void(TObject* Sender, TTreeNode* Node)> OnDeletion;
  void FullExpand();
  void FullCollapse();
  // Selects the node at the path, expanding its parents as a user would.
  bool SelectPath(const std::string& path) override;
  std::string GetValueText() const override { return FSelected ? FSelected->Path() : ""; }
  void SetValueText(const std::string& v) override;
  std::string Describe() const override;

private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void NodeDeleting(TTreeNode* node);
  // Points into Items without owning, so it has to be cleared before the node it names is freed.
  TTreeNode* FSelected = nullptr;
  // Separate from the base class's flag, which is private and set only in ~TComponent, after the
  // tree view's own part is gone.
  bool FDestroying = false;
};

class TListView;

class TListItem {
public:
  explicit TListItem(TListView* owner) : FOwner(owner) {}
  std::string Caption;
  rtl::TStringList SubItems;
  int ImageIndex = -1;
  void* Data = nullptr;
  bool Checked = false;
  int Index() const;
  TListView* ListView() const { return FOwner; }

private:
  TListView* FOwner;
};

class TListItems {
public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
  TListItem* operator[](int i) const { return Item(i); }
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate() {
    if (FUpdate > 0) --FUpdate;
  }
  int IndexOf(const TListItem* item) const;

private:
  TListView* FOwner;
  // Items keep their addresses when the list grows, which FSelected in the list view depends on.
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FUpdate = 0;
};

struct TListColumn {
  std::string Caption;
  int Width = 50;
};

// The form reader turns a name into a value by its position in a table of its own (vsReport is 3),
// so a change of order here must be made there too.
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TListView : public TWinControl {
public:
  explicit TListView(TComponent* AOwner);
  std::string ClassName() const override { return "TListView"; }
  TListItems Items;
  std::vector<TListColumn> Columns;
  TViewStyle ViewStyle = vsIcon;
  bool ReadOnly = false;
  bool RowSelect = false;
  bool Checkboxes = false;
  TListItem* Selected() const { return FSelected; }
  void SetSelected(TListItem* item);
  // One event for both directions: Selected tells whether the item was selected or deselected.
  std::function<void(TObject* Sender, TListItem* Item, bool Selected)> OnSelectItem;
  bool SelectPath(const std::string& caption) override;
  std::string GetValueText() const override { return FSelected ? FSelected->Caption : ""; }
  std::string Describe() const override;

private:
  friend class TListItems;
  TListItem* FSelected = nullptr;
};

struct TStatusPanel {
  std::string Text;
  int Width = 50;
};

class TStatusBar : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TStatusBar"; }
  std::vector<TStatusPanel> Panels;
  bool SimplePanel = false;
  std::string SimpleText;
  std::string GetValueText() const override;
  // The bar is output only: a value typed for it is dropped.
  void SetValueText(const std::string&) override {}
};

enum TUDBtnType { btNext, btPrev };

class TUpDown : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TUpDown"; }
  int Min = 0;
  int Max = 100;
  int Increment = 1;
  bool Wrap = false;
  // A raw link, filled in by the form reader once the form's components exist.
  TControl* Associate = nullptr;
  int Position() const { return FPosition; }
  // Clamped to Min..Max; the associated control shows the number.
  void SetPosition(int v);
  // A user's click on an arrow: moves by Increment and fires OnClick.
  void ClickButton(TUDBtnType button);
  std::function<void(TObject* Sender, TUDBtnType Button)> OnClickButton;
  std::string GetValueText() const override { return std::to_string(FPosition); }
  void SetValueText(const std::string& v) override;

private:
  // Private, so that changes go through SetPosition. Min and Max are plain fields: lowering Max
  // from 100 to 10 leaves a position of 50 as it is.
  int FPosition = 0;
};

class TProgressBar : public TWinControl {
public:
  using TWinControl::TWinControl;
  std::string ClassName() const override { return "TProgressBar"; }
  int Min = 0;
  int Max = 100;
  int Position = 0;
  std::string GetValueText() const override { return std::to_string(Position); }
  // A bar shows progress and takes no input, so the text is dropped.
  void SetValueText(const std::string&) override {}
};

}  // namespace vcl
