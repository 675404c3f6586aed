/*
 * Matches a list of pooled rows to the quest board. While the tab is active, a board signal calls
 * UpdateEntries, which compares the rows' linked quests with the active ones, drops rows without a
 * match through RemoveEntry and adds the missing ones through AddEntry. _entries holds only rows
 * that currently stand for a quest; a row still popping out has already left it.
 */
#include "interface/quests/quests_tab.h"

#include <algorithm>

#include "core/game/a_game.h"
#include "gameplay/root/zindle_game.h"
#include "interface/quests/quest_entry_display.h"
#include "meta/quests/quest.h"
#include "meta/quests/quests_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace zindle {

// The board callback captures this tab, so it must not outlive it.
QuestsTab::~QuestsTab() { StopListening(); }

QuestsManager* QuestsTab::Manager() {
  if (!_manager) _manager = AGame::Service<QuestsManager>();
  return _manager.Get();
}

// Gives null when there are no pools or no prefab, so callers have to check. The same pool ID is
// used for taking out and recycling.
std::shared_ptr<PooledObjects> QuestsTab::EntrySpawnPool() {
  GameObjectPools* pools = ZindleGame::SpawnPools();
  if (pools == nullptr || EntryPrefab == nullptr) return nullptr;
  return pools->GetOrCreatePool(kPoolID, EntryPrefab, kPoolCapacity, false, nullptr);
}

void QuestsTab::OnActivated() {
  StopListening();
  if (QuestsManager* manager = Manager()) {
    manager->SignalOnQuestboardChanged.Connect(this, engine::SlotId{1}, [this] { UpdateEntries(true); });
    _listenedManager = manager;
  }
}

void QuestsTab::OnDeactivated() { StopListening(); }

// Disconnects from the manager that was connected, which is kept apart from the cached _manager.
void QuestsTab::StopListening() {
  if (QuestsManager* manager = _listenedManager.Get()) manager->SignalOnQuestboardChanged.DisconnectAll(this);
  _listenedManager.Reset();
}

std::vector<QuestEntryDisplay*> QuestsTab::Entries() const {
  std::vector<QuestEntryDisplay*> out;
  for (const auto& entry : _entries) {
    if (QuestEntryDisplay* row = entry.Get()) out.push_back(row);
  }
  return out;
}

// Example: rows A, B, C and active quests B, C, D. C and B are struck from the arrived list, A's
// row is removed, and D, the one left over, is appended, giving B, C, D.
void QuestsTab::UpdateEntries(bool withAnimations) {
  QuestsManager* manager = Manager();
  if (manager == nullptr || !manager->IsReady()) return;
  std::vector<std::shared_ptr<Quest>> arrived = manager->ActiveQuests();
  // Runs backwards because RemoveEntry erases at i; the indices still to be visited stay valid.
  for (std::size_t i = _entries.size(); i-- > 0;) {
    QuestEntryDisplay* row = _entries[i].Get();
    const auto found = row != nullptr ? std::find(arrived.begin(), arrived.end(), row->LinkedQuest()) : arrived.end();
    if (found != arrived.end()) {
      // Each quest can be matched once, so a second row for the same quest would be removed.
      arrived.erase(found);
    } else {
      // Also reached for a row that was destroyed elsewhere; its dead reference is erased from the
      // list.
      RemoveEntry(i, withAnimations);
    }
  }
  for (const std::shared_ptr<Quest>& quest : arrived) AddEntry(quest, withAnimations);
  // The main quest's row is not pooled and not part of _entries; with no active main quest it is
  // left as it is.
  if (QuestEntryDisplay* main = MainQuestEntry.Get(); main != nullptr && manager->ActiveMainQuest()) {
    main->DisplayQuest(manager->ActiveMainQuest());
  }
}

void QuestsTab::RemoveEntry(std::size_t index, bool withAnimations) {
  engine::Ref<QuestEntryDisplay> row = _entries[index];
  // Leaves the list before the animation ends, so an update in the meantime neither matches this
  // row nor removes it twice.
  _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
  QuestEntryDisplay* display = row.Get();
  if (display == nullptr) return;
  std::weak_ptr<PooledObjects> pool = EntrySpawnPool();
  if (withAnimations) {
    // The callback holds the row and the pool weakly and does not capture the tab, so it can
    // finish after the tab is gone. If the row or the pool no longer exists, it does nothing.
    display->PopOutAnimation().OnComplete([row, pool] {
      if (QuestEntryDisplay* done = row.Get()) {
        if (auto p = pool.lock()) p->Recycle(done->GetGameObject());
      }
    });
  } else if (auto p = pool.lock()) {
    p->Recycle(display->GetGameObject());
  }
}

void QuestsTab::AddEntry(const std::shared_ptr<Quest>& quest, bool withAnimations) {
  const std::shared_ptr<PooledObjects> pool = EntrySpawnPool();
  if (!pool) {
    engine::Log::Warning("[QuestsTab] UpdateEntries() - No row template to show a quest with");
    return;
  }
  engine::GameObject* go = pool->TakeOut(EntriesParent.Get(), false);
  if (go == nullptr) return;
  // A reused row may come back with another scale from its earlier use.
  go->GetTransform()->SetLocalScale(glm::vec3(1.0f));
  auto* row = go->GetComponent<QuestEntryDisplay>();
  if (row == nullptr) {
    engine::Log::Warning("[QuestsTab] UpdateEntries() - The row template has no QuestEntryDisplay");
    // Hands the object back, since without an entry in the list nothing else would recycle it.
    pool->Recycle(go);
    return;
  }
  row->DisplayQuest(quest);
  _entries.emplace_back(row);
  if (withAnimations) row->PopInAnimation();
}

// Recycles listed rows at once. Rows still popping out are not listed and return through their own
// callback.
void QuestsTab::DespawnAllEntries() {
  const std::shared_ptr<PooledObjects> pool = EntrySpawnPool();
  for (const auto& entry : _entries) {
    if (QuestEntryDisplay* row = entry.Get(); row != nullptr && pool) pool->Recycle(row->GetGameObject());
  }
  _entries.clear();
}

}  // namespace zindle
