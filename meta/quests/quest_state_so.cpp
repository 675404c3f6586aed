/*
 * Keeps a quest's saved values and asks for a save when the count, new flag or reward is set.
 * After loading, OnDeserialized repairs the modifiers before they scale anything.
 */
#include "meta/quests/quest_state_so.h"

#include <cmath>
#include <string>

#include "gameplay/analytics/engagement.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

// A NaN or infinite modifier would spread into the currency amount, and 0 would wipe it out.
bool IsSoundQuestModifier(float mod) { return std::isfinite(mod) && mod > 0.0f; }

}  // namespace

QuestStateSO::QuestStateSO(AQuestDefinition* definition, float rewardMod, float requiredCountMod)
    : _questType(definition), _rewardMod(rewardMod), _requiredCountMod(requiredCountMod) {
  // Until the save data is loaded no time is taken and the stamp stays absent.
  if (SaveData::IsLoaded()) _timeReceived = Engagement::Time();
}

void QuestStateSO::SetCurrentCount(int value) {
  _currentCount = value;
  SignalRequestSave.Emit();
}

void QuestStateSO::SetIsNew(bool value) {
  _isNew = value;
  SignalRequestSave.Emit();
}

void QuestStateSO::SetCompletionReward(std::shared_ptr<AZindleRewardInstance> reward) {
  _completionReward = std::move(reward);
  SignalRequestSave.Emit();
}

void QuestStateSO::OnDeserialized() {
  if (!IsSoundQuestModifier(_rewardMod)) {
    engine::Log::Warning("[QuestStateSO] 'rewMod' is not a number above 0; 1 is used");
    _rewardMod = 1.0f;
  }
  if (!IsSoundQuestModifier(_requiredCountMod)) {
    engine::Log::Warning("[QuestStateSO] 'reqMod' is not a number above 0; 1 is used");
    _requiredCountMod = 1.0f;
  }
}

}  // namespace zindle
