/*
 * Keeps named lists of earlier entries in memory and copies them to and from the settings file.
 * Storing asks the subscribers first and writes afterwards, so what their handlers add still
 * reaches the file; reloading reads first and notifies afterwards. The combo box exchanges entries
 * with its list only when LoadHistory or StoreHistory is called.
 */
#include "platform/host/HistoryLists.h"
#include "platform/host/AppSettings.h"

namespace host {

namespace {
std::string Section(const std::string& name) { return "History Lists\\" + name; }
}  // namespace

void THistoryList::Add(const std::string& text) {
  if (text.empty()) return;
  // Goes backwards so that a deletion does not shift the entries still to be checked.
  for (int i = Items.Count() - 1; i >= 0; --i)
    if (rtl::SameText(Items[i], text)) Items.Delete(i);
  Items.Insert(0, text);
  while (Items.Count() > MaxItems) Items.Delete(Items.Count() - 1);
}

THistoryList* THistoryManager::RegisterHistoryList(const std::string& name) {
  // The first registration's spelling stays in Name and so names the settings section. Lists are
  // never removed, so the pointer handed out stays valid as long as the manager.
  auto& slot = FLists[rtl::UpperCase(name)];
  if (!slot) slot = std::make_unique<THistoryList>(name);
  return slot.get();
}

void THistoryManager::LoadHistoryList(const std::string& name) {
  THistoryList* list = RegisterHistoryList(name);
  auto ini = AppIniFile();
  list->Items.Clear();
  for (int i = 0; i < list->MaxItems; ++i) {
    std::string v = ini->ReadString(Section(list->Name), "Item" + std::to_string(i), "");
    // The first missing or empty item ends the list, even if higher numbers follow.
    if (v.empty()) break;
    list->Items.Add(v);
  }
}

int THistoryManager::Subscribe(THistoryUpdateEvent handler) {
  FSubscribers[FNextId] = std::move(handler);
  return FNextId++;
}

void THistoryManager::Unsubscribe(int id) { FSubscribers.erase(id); }

void THistoryManager::UpdateHistoryLists() {
  auto subscribers = FSubscribers;  // a handler may unsubscribe
  for (auto& [id, h] : subscribers) h(huStore);
  auto ini = AppIniFile();
  for (auto& [key, list] : FLists) {
    // Without this, a list that shrank from five entries to three would leave Item3 and Item4
    // behind to be read back.
    ini->EraseSection(Section(list->Name));
    for (int i = 0; i < list->Items.Count(); ++i)
      ini->WriteString(Section(list->Name), "Item" + std::to_string(i), list->Items[i]);
  }
  ini->UpdateFile();
}

void THistoryManager::ReloadHistoryLists() {
  // LoadHistoryList finds the existing entry under the same key, so the map does not change during
  // this loop.
  for (auto& [key, list] : FLists) LoadHistoryList(list->Name);
  auto subscribers = FSubscribers;
  for (auto& [id, h] : subscribers) h(huReload);
}

THistoryManager& HistoryManager() {
  static THistoryManager m;
  return m;
}

void THistoryComboBox::LoadHistory() {
  std::string text = Text();
  Items.Clear();
  if (HistoryList)
    for (int i = 0; i < HistoryList->Items.Count() && i < HistoryListSize; ++i) Items.Add(HistoryList->Items[i]);
  SetText(text);
}

void THistoryComboBox::StoreHistory() {
  if (HistoryList) HistoryList->Add(rtl::Trim(Text()));
}

bool THistoryComboBox::Press() {
  if (!EffectiveEnabled()) return false;
  char key = 13;
  if (OnKeyPress) vcl::DispatchEvent([&] { OnKeyPress(this, key); });
  return true;
}

}  // namespace host
