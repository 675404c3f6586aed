/*
 * Holds the board's saved states and turns their save requests into one dirty mark for the end of
 * the frame. States added through the setters are linked at once; those read from a file need
 * InitializeLinks, which first drops unusable entries. Unlinking goes with each removal, because a
 * state is shared and may live on elsewhere.
 */
#include "meta/quests/questboard_so.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace zindle {

// A state that outlives the board must not signal a destroyed object.
QuestboardSO::~QuestboardSO() { TerminateLinks(); }

void QuestboardSO::SetMainQuest(std::shared_ptr<QuestStateSO> state) {
  if (_mainQuest) Unlink(*_mainQuest);
  _mainQuest = std::move(state);
  if (_mainQuest) Link(*_mainQuest);
  SetDirty(DirtyFlag::OnEndOfFrame);
}

void QuestboardSO::AddQuest(std::shared_ptr<QuestStateSO> state) {
  if (!state) return;
  // Linked before the move on the next line empties the pointer.
  Link(*state);
  _quests.push_back(std::move(state));
  SetDirty(DirtyFlag::OnEndOfFrame);
}

void QuestboardSO::RemoveQuest(const std::shared_ptr<QuestStateSO>& state) {
  auto it = std::find(_quests.begin(), _quests.end(), state);
  if (it == _quests.end()) return;
  if (*it) Unlink(**it);
  _quests.erase(it);
  SetDirty(DirtyFlag::OnEndOfFrame);
}

void QuestboardSO::IncrementTimesCompleted(const AQuestDefinition& definition) {
  if (!_timesCompleted) _timesCompleted.emplace();
  // A missing name starts at 0, so the first claim stores 1. Counts are keyed by asset name, so a
  // renamed definition starts afresh.
  ++(*_timesCompleted)[definition.Name()];
  SetDirty(DirtyFlag::OnEndOfFrame);
}

int QuestboardSO::GetTimesCompleted(const AQuestDefinition& definition) const {
  if (!_timesCompleted) return 0;
  auto it = _timesCompleted->find(definition.Name());
  return it != _timesCompleted->end() ? it->second : 0;
}

void QuestboardSO::InitializeLinks() {
  // Going backwards, an erase shifts only entries already checked.
  for (std::size_t i = _quests.size(); i-- > 0;) {
    if (!_quests[i] || _quests[i]->QuestType() == nullptr) {
      engine::Log::Warning("[QuestboardSO] a saved quest names no known definition and is dropped");
      _quests.erase(_quests.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Null entries are gone by now, so each pointer can be dereferenced.
  for (const auto& state : _quests) Link(*state);
  if (_mainQuest) Link(*_mainQuest);
}

void QuestboardSO::TerminateLinks() {
  for (const auto& state : _quests) {
    if (state) Unlink(*state);
  }
  if (_mainQuest) Unlink(*_mainQuest);
}

void QuestboardSO::WriteDefaults() {
  // Must come before the states are let go, or those still held elsewhere would keep marking this
  // board dirty.
  TerminateLinks();
  _mainQuest.reset();
  _quests.clear();
  _timesCompleted.reset();
}

void QuestboardSO::OnDeserialized() {
  if (!_timesCompleted) return;
  for (auto it = _timesCompleted->begin(); it != _timesCompleted->end();) {
    if (it->second < 0) {
      engine::Log::Warning("[QuestboardSO] 'qc' of '" + it->first + "' is below 0 and is dropped");
      // Erasing invalidates the iterator, so the loop goes on from the one returned.
      it = _timesCompleted->erase(it);
    } else {
      ++it;
    }
  }
}

void QuestboardSO::Link(QuestStateSO& state) {
  // Linking twice would save twice per change; once is enough.
  state.SignalRequestSave.Disconnect(this, &QuestboardSO::OnStateRequestSave);
  state.SignalRequestSave.Connect(this, &QuestboardSO::OnStateRequestSave);
}

void QuestboardSO::Unlink(QuestStateSO& state) {
  state.SignalRequestSave.Disconnect(this, &QuestboardSO::OnStateRequestSave);
}

void QuestboardSO::OnStateRequestSave() { SetDirty(DirtyFlag::OnEndOfFrame); }

}  // namespace zindle
