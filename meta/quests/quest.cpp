/*
 * Runs a quest from creation to claim; the count and reward live in the state, while this object
 * keeps only its hold, listening and terminated flags. Create scales the definition's numbers by
 * campaign level and random offsets. Initialize takes one hold on the definition and connects
 * OnIncrement to its signal, so nothing is counted before that call. Each increment writes the
 * count to the state, and reaching the required count stamps the time and disconnects. Claim and
 * Cancel both let go through Terminate before raising their event.
 */
#include "meta/quests/quest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "gameplay/analytics/engagement.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "meta/rewards/currency_reward_instance.h"
#include "platform/engine/random.h"

namespace zindle {

std::shared_ptr<Quest> Quest::Create(AQuestDefinition* definition) {
  if (definition == nullptr) throw std::invalid_argument("[Quest] Create() - the definition is null");
  float rewardMod = 1.0f;
  float requiredCountMod = 1.0f;
  // Level index 25 gives 1.5; offsets of 0.2 and -0.2 then make a reward modifier of 1.7 and a
  // count modifier of 1.3, so a required count of 3 becomes 4 (3.9 rounded).
  if (definition->AllowMod) {
    const float levelMod = GetLevelMod(*definition);
    rewardMod = levelMod + GetRandomModOffset();
    requiredCountMod = levelMod + GetRandomModOffset();
  }
  return Create(definition, std::make_shared<QuestStateSO>(definition, rewardMod, requiredCountMod));
}

std::shared_ptr<Quest> Quest::Create(AQuestDefinition* definition, std::shared_ptr<QuestStateSO> state) {
  return std::make_shared<Quest>(Token{}, definition, std::move(state));
}

std::shared_ptr<Quest> Quest::Create(std::shared_ptr<QuestStateSO> state) {
  // Read before the move below empties the pointer. A null state gives a null definition, and
  // Initialize then returns false.
  AQuestDefinition* definition = state ? state->QuestType() : nullptr;
  return Create(definition, std::move(state));
}

Quest::Quest(Token, AQuestDefinition* definition, std::shared_ptr<QuestStateSO> state)
    : _definition(definition), _state(std::move(state)) {}

Quest::~Quest() {
  // A quest dropped without terminating must not keep its definition listening.
  StopListening();
  if (_holdsDefinition) {
    if (AQuestDefinition* definition = _definition.Get()) definition->Terminate();
  }
}

int Quest::CurrentCount() const { return _state ? _state->CurrentCount() : 0; }

// Stores the value as given: capping and completing happen in OnIncrement alone.
void Quest::SetCurrentCount(int value) {
  if (_state) _state->SetCurrentCount(value);
}

// Worked out on each call from the saved modifier, so a changed RequiredCount in the definition
// also moves quests already running.
int Quest::RequiredCount() const {
  const AQuestDefinition* definition = _definition.Get();
  const int count = definition != nullptr ? definition->RequiredCount : 1;
  return ComputeRequiredCount(_state ? _state->RequiredCountMod() : 1.0f, count);
}

float Quest::CurrentProgress() const {
  return static_cast<float>(CurrentCount()) / static_cast<float>(RequiredCount());
}

bool Quest::IsClaimable() const { return _state && CurrentCount() >= RequiredCount(); }

bool Quest::Initialize() {
  AQuestDefinition* definition = _definition.Get();
  if (definition == nullptr) return false;
  // A repeated Initialize must not add a second hold, since Terminate gives back just one.
  if (!_holdsDefinition) {
    definition->Initialize();
    _holdsDefinition = true;
  }
  _terminated = false;
  // A quest loaded already complete holds its definition but does not connect.
  if (!_state || CurrentCount() < RequiredCount()) Listen();
  if (!definition->IsValid()) {
    Cancel(QuestCancelSourceType::DefinitionNotValid);
    return false;
  }
  return true;
}

void Quest::Terminate() {
  StopListening();
  if (_holdsDefinition) {
    _holdsDefinition = false;
    if (AQuestDefinition* definition = _definition.Get()) definition->Terminate();
  }
  _terminated = true;
}

void Quest::Cancel(QuestCancelSourceType source) {
  Terminate();
  if (auto* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventQuestCanceled(shared_from_this(), source));
}

void Quest::Claim(int multiplier, const std::string& source, std::optional<glm::vec3> position) {
  if (!IsClaimable()) return;
  const int m = std::max(multiplier, 1);
  std::shared_ptr<AZindleRewardInstance> reward = GetCompletionReward();
  // Checked before the multiplication: a second claim must not change the saved amount.
  if (reward == nullptr || reward->IsClaimed()) {
    Terminate();
    return;
  }
  if (m >= 2) {
    if (auto* currency = dynamic_cast<CurrencyRewardInstance*>(reward.get())) currency->Amount *= m;
  }
  reward->Apply(position);
  // Amount is changed directly on the reward, past the state's setters, so the save is requested
  // here.
  _state->SignalRequestSave.Emit();
  // Kept alive through the event: the board drops the quest while it handles it.
  std::shared_ptr<Quest> self = shared_from_this();
  Terminate();
  if (auto* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventQuestClaimed(self, multiplier > 1, source));
}

std::shared_ptr<AZindleRewardInstance> Quest::GetCompletionReward() {
  if (!_state) return nullptr;
  // Made once and kept in the state, so later calls return the same instance and the modifier is
  // applied a single time.
  if (!_state->CompletionReward()) {
    const AQuestDefinition* definition = _definition.Get();
    std::shared_ptr<const AZindleRewardDefinition> rewardDefinition =
        definition != nullptr && definition->CompletionReward ? definition->CompletionReward
                                                              : AZindleRewardDefinition::DefaultFallback();
    std::shared_ptr<AZindleRewardInstance> reward = rewardDefinition->CreateReward();
    if (auto* currency = dynamic_cast<CurrencyRewardInstance*>(reward.get())) {
      currency->Amount *= static_cast<double>(_state->RewardMod());
    }
    _state->SetCompletionReward(std::move(reward));
  }
  return _state->CompletionReward();
}

void Quest::OnIncrement(int n) {
  if (n <= 0) return;
  if (_state && CurrentCount() >= RequiredCount()) return;
  const int before = CurrentCount();
  const int required = RequiredCount();
  // Summed in 64 bits because before + n can pass the int limit. With 2 counted, 5 added and 4
  // required, the result is 4.
  const int now = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(before) + n, required));
  SetCurrentCount(now);
  // Held for the length of the events: a listener may drop the board's reference.
  std::shared_ptr<Quest> self = shared_from_this();
  if (now >= required) Complete();
  if (auto* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventQuestProgress(self, before, now));
  SignalStateChanged.Emit();
}

void Quest::Complete() {
  // An earlier stamp is kept. Setting it requests no save, but SetCurrentCount has already done so
  // for this increment.
  if (_state && !_state->TimeCompleted()) _state->SetTimeCompleted(Engagement::Time());
  StopListening();
  if (auto* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventQuestCompleted(shared_from_this()));
}

void Quest::Listen() {
  AQuestDefinition* definition = _definition.Get();
  // A second connection would count each increment twice.
  if (_listening || definition == nullptr) return;
  definition->IncrementSignal.Connect(this, &Quest::OnIncrement);
  _listening = true;
}

void Quest::StopListening() {
  if (!_listening) return;
  _listening = false;
  if (AQuestDefinition* definition = _definition.Get()) definition->IncrementSignal.Disconnect(this, &Quest::OnIncrement);
}

float Quest::GetLevelMod(const AQuestDefinition& definition) {
  const CampaignDataSO* campaign = SaveData::CampaignData();
  // Without campaign data the index is 0, which gives a modifier of 0.5.
  return GetLevelModAt(definition, campaign != nullptr ? campaign->CurrentCampaignLevelIndex() : 0);
}

float Quest::GetLevelModAt(const AQuestDefinition& definition, int levelIndex) {
  // The debug tools can park the index below 0; that must not give a modifier of 0 or less.
  int i = std::max(levelIndex, 0);
  // A cap of 31 holds index 45 at 30, for 2.0 instead of 2.5; a cap of 0 leaves the index alone.
  if (definition.CapModAtLevel >= 1 && definition.CapModAtLevel - 1 < i) i = definition.CapModAtLevel - 1;
  // Floor, not truncation, puts indexes 0 to 9 at -1 and so at 0.5; 10 to 19 give 1.0, 20 to 29
  // give 1.5.
  const float tens = std::floor((static_cast<float>(i) - 10.0f) / 10.0f);
  return 1.0f + static_cast<float>(static_cast<int>(tens)) * 0.5f;
}

// The lowest level modifier, 0.5, plus the lowest offset, -0.2, is still above 0, as the state
// demands when it is loaded. A new offset must keep that so.
float Quest::GetRandomModOffset() {
  return kRandomModOffsets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kRandomModOffsets.size())))];
}

// The negated comparison below also catches a NaN product, which gives 1.
int Quest::ComputeRequiredCount(float requiredCountMod, int definitionCount) {
  const float product = requiredCountMod * static_cast<float>(definitionCount);
  // A count of 0 would make the quest complete before anything was counted.
  if (!(product >= 1.0f)) return 1;
  constexpr float kLargest = 2147483520.0f;  // the largest float below the int limit
  // Converting a float beyond the int range is undefined, so large products stop here.
  if (product >= kLargest) return static_cast<int>(kLargest);
  // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  return std::max(1, static_cast<int>(std::nearbyint(product)));
}

}  // namespace zindle
