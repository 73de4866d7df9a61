// The host's named history lists (what was typed into a history combo box
// before), kept in the host's settings file: section "History Lists\<name>",
// keys Item0, Item1, ... newest first. A form that shows a list subscribes to
// the manager's updates: a reload request means the list was read anew (show
// it again); a store request means the lists are about to be written (put
// what the user typed into them).
//
// The history combo box is the host's combo box that shows one list.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "platform/rtl/Classes.h"
#include "platform/vcl/StdCtrls.h"

namespace host {

class THistoryList {
public:
  explicit THistoryList(std::string name) : Name(std::move(name)) {}
  const std::string Name;
  // Newest first.
  rtl::TStringList Items;
  // Entries kept at the most.
  int MaxItems = 25;
  // Puts the text first (a copy further down goes, without regard to case);
  // an empty text is not kept.
  void Add(const std::string& text);
};

enum THistoryUpdate { huReload, huStore };
using THistoryUpdateEvent = std::function<void(THistoryUpdate request)>;

class THistoryManager {
public:
  // The list of that name (case-insensitive), made when there is none.
  THistoryList* RegisterHistoryList(const std::string& name);
  // Reads the list from the settings file.
  void LoadHistoryList(const std::string& name);
  // Answers an id for Unsubscribe.
  int Subscribe(THistoryUpdateEvent handler);
  void Unsubscribe(int id);
  // Asks every subscriber to store, then writes every list.
  void UpdateHistoryLists();
  // Reads every list anew and tells the subscribers.
  void ReloadHistoryLists();

private:
  std::map<std::string, std::unique_ptr<THistoryList>> FLists;  // keyed by upper-cased name
  std::map<int, THistoryUpdateEvent> FSubscribers;
  int FNextId = 1;
};

// The host's one manager.
THistoryManager& HistoryManager();

class THistoryComboBox : public vcl::TComboBox {
public:
  using vcl::TComboBox::TComboBox;
  std::string ClassName() const override { return "THistoryComboBox"; }
  THistoryList* HistoryList = nullptr;
  bool AutoComplete = true;
  // Entries shown in the drop-down list.
  int HistoryListSize = 8;
  // Shows the list's entries (the text stays).
  void LoadHistory();
  // Puts the text into the list.
  void StoreHistory();
  // A key typed in the box; pressing the box (a script's "press") is the
  // Enter key, 13.
  std::function<void(rtl::TObject* Sender, char& key)> OnKeyPress;
  bool Press() override;
};

}  // namespace host
