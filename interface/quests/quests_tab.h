#pragma once
// The quests window's one tab: a row per active quest of the board, in board order, plus the main
// quest's fixed row. Rows come from the pool "QuestEntries". While the tab is active it follows
// the board: a row whose quest left pops out and goes back to the pool, a quest that arrived gets
// a new row at the end that pops in; rows of quests still there stay where they are. Opening shows
// every row at once, without animations. Nothing happens while the board is not ready.

#include <memory>
#include <vector>

#include "interface/quests/a_tasks_tab.h"
#include "platform/engine/object.h"

namespace zindle {

class QuestEntryDisplay;
class QuestsManager;

class QuestsTab : public ATasksTab {
 public:
  static constexpr const char* kPoolID = "QuestEntries";
  static constexpr int kPoolCapacity = 10;

  ~QuestsTab() override;

  // ---- editor data ----
  engine::Ref<QuestEntryDisplay> MainQuestEntry;

  std::shared_ptr<PooledObjects> EntrySpawnPool() override;
  void UpdateEntries(bool withAnimations) override;
  void DespawnAllEntries() override;

  // The rows in list order.
  std::vector<QuestEntryDisplay*> Entries() const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  QuestsManager* Manager();
  void RemoveEntry(std::size_t index, bool withAnimations);
  void AddEntry(const std::shared_ptr<class Quest>& quest, bool withAnimations);
  void StopListening();

  std::vector<engine::Ref<QuestEntryDisplay>> _entries;
  engine::Ref<QuestsManager> _manager;
  engine::Ref<QuestsManager> _listenedManager;
};

}  // namespace zindle
