/*
 * Carries out the grant of each reward kind and describes it for analytics. Currency builds its
 * immediate grant from the silent one plus feedback, while gifts and skins build the silent grant
 * from the immediate one. A bundle calls the internal methods of its children directly, so it has
 * to check and set their claimed flags itself. Currency credits, unlocks, sounds and gift windows
 * are all reached through RewardServices.
 */
#include <string>

#include "gameplay/sound/sound_model.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

constexpr const char* kCoinsID = "coins";

// Returns null after logging when there is no opener, so callers must test the result before using
// it.
IGiftWindowOpener* GiftWindowsOrLog(const char* operation) {
  IGiftWindowOpener* opener = RewardServices::Get().GiftWindows();
  if (opener == nullptr) engine::Log::Error(std::string("[GiftsManager] ") + operation + " - No gifts manager: the gift is lost");
  return opener;
}

// Multi rewards merge their children's analytics entries by kind.
struct RewardAnalyticsTally {
  std::map<std::string, double> currencies;
  int gifts = 0;
  std::map<std::string, std::string> skins;

  // Nested bundles are flattened into the same tally. A specific skin gift is unwrapped to its
  // skin, so it is listed under the skin's key and not counted among the gifts.
  void Add(const AZindleRewardInstance* reward) {
    if (reward == nullptr) return;
    if (const auto* currency = dynamic_cast<const CurrencyRewardInstance*>(reward)) {
      currencies[currency->CurrencyID] += currency->Amount;
    } else if (dynamic_cast<const GiftRewardInstance*>(reward) != nullptr) {
      ++gifts;
    } else if (const auto* skin = dynamic_cast<const SkinRewardInstance*>(reward)) {
      RewardAnalytics own;
      skin->AddToDictionary(own);
      for (const auto& [key, name] : own) {
        std::string& joined = skins[key];
        // The test for empty avoids a leading comma. Repeats are kept: skins A, B and A under one
        // key give "A,B,A".
        joined = joined.empty() ? name : joined + "," + name;
      }
    } else if (const auto* gift = dynamic_cast<const SpecificSkinGiftRewardInstance*>(reward)) {
      Add(gift->SkinReward.get());
    } else if (const auto* multi = dynamic_cast<const MultiRewardInstance*>(reward)) {
      for (const auto& child : multi->Rewards()) Add(child.get());
    }
  }

  void WriteTo(RewardAnalytics& entries) const {
    // Amounts are formatted after summing, so rounding happens once: three sums of 1.08 make 3.24
    // and give "3.2", while each alone would read "1".
    for (const auto& [id, amount] : currencies) entries[id] = AZindleRewardInstance::StringifyDoubleReward(amount);
    if (gifts > 0) entries["gift"] = std::to_string(gifts);
    for (const auto& [key, names] : skins) entries[key] = names;
  }
};

}  // namespace

// ---- currency ----

void CurrencyRewardInstance::GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>& currencies) const {
  AddDistinctCurrency(currencies, RewardCurrencyAmount().CurrencyDefinition);
}

double CurrencyRewardInstance::GetContainedCoins() const { return CurrencyID == kCoinsID ? Amount : 0.0; }

void CurrencyRewardInstance::AddToDictionary(RewardAnalytics& entries) const {
  entries[CurrencyID] = StringifyDoubleReward(Amount);
}

void CurrencyRewardInstance::ApplyInternal(std::optional<glm::vec3> position) {
  // The immediate grant is the silent one with its feedback run on the spot, so the crediting
  // itself is written in one place only.
  if (RewardFeedback feedback = ApplySilentInternal()) feedback(position);
}

RewardFeedback CurrencyRewardInstance::ApplySilentInternal() {
  // The credit happens here, before the callback exists; running the callback later, or not at
  // all, does not change what was granted. The entry is captured by value, so the callback does
  // not need this reward to stay alive.
  const CurrencyPocketChangeEntryDouble entry = RewardServices::Get().AddCurrencySilent(RewardCurrencyAmount());
  return [entry](std::optional<glm::vec3> position) {
    RewardServices::Get().PlaySoundOnce(SoundModel::Reward_Claim);
    if (position.has_value()) {
      entry.Animate(position, 0.0f);
    } else {
      entry.ApplyToDisplayValue();
    }
  };
}

// ---- gift ----

void GiftRewardInstance::AddToDictionary(RewardAnalytics& entries) const { entries["gift"] = "1"; }

void GiftRewardInstance::ApplyInternal(std::optional<glm::vec3>) {
  if (IGiftWindowOpener* opener = GiftWindowsOrLog("GiftRewardInstance.Apply()")) opener->OpenGiftWindow(true, nullptr);
}

RewardFeedback GiftRewardInstance::ApplySilentInternal() {
  ApplyInternal(std::nullopt);
  // The gift window has already been opened, so no feedback is left to hand back. Callers must
  // test the result, since calling an empty std::function throws.
  return {};
}

// ---- skin ----

SkinRewardInstance::SkinRewardInstance(SkinDefinition* skin) : _resolved(true), _skin(skin) {
  // The constructor marks the skin as resolved, so Skin() returns the given object without a
  // lookup by id. A null skin leaves the id empty.
  if (skin != nullptr) SkinID = skin->Name();
}

SkinDefinition* SkinRewardInstance::Skin() const {
  if (!_resolved) {
    // Set before the lookup, so an id is looked up once at most. A miss is remembered too: later
    // calls return null without asking the services again.
    _resolved = true;
    SkinDefinition* found = nullptr;
    if (!SkinID.empty() && RewardServices::Get().TryGetSkinByID(SkinID, found)) _skin = found;
  }
  return _skin.Get();
}

bool SkinRewardInstance::IsDuplicate() const {
  SkinDefinition* skin = Skin();
  // A skin that cannot be resolved does not count as a duplicate.
  return skin != nullptr && RewardServices::Get().IsSkinOwned(skin);
}

void SkinRewardInstance::AddToDictionary(RewardAnalytics& entries) const {
  if (SkinDefinition* skin = Skin()) entries[std::string(skin->SkinTypeIDForAnalytics())] = skin->Name();
}

void SkinRewardInstance::ApplyInternal(std::optional<glm::vec3>) {
  SkinDefinition* skin = Skin();
  if (skin == nullptr) {
    engine::Log::Warning("[SkinRewardInstance] Apply() - No skin '" + SkinID + "': nothing granted");
    return;
  }
  RewardServices::Get().UnlockSkin(skin);
}

RewardFeedback SkinRewardInstance::ApplySilentInternal() {
  ApplyInternal(std::nullopt);
  // The unlock is already done and only the sound waits for the window. The callback captures
  // nothing, so it may outlive the reward.
  return [](std::optional<glm::vec3>) { RewardServices::Get().PlaySoundOnce(SoundModel::Unlock_Character); };
}

// ---- specific skin gift ----

void SpecificSkinGiftRewardInstance::GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>& currencies) const {
  if (SkinReward) SkinReward->GetContainedCurrencies(currencies);
}

double SpecificSkinGiftRewardInstance::GetContainedCoins() const { return SkinReward ? SkinReward->GetContainedCoins() : 0.0; }

void SpecificSkinGiftRewardInstance::AddToDictionary(RewardAnalytics& entries) const {
  if (SkinReward) SkinReward->AddToDictionary(entries);
}

void SpecificSkinGiftRewardInstance::ApplyInternal(std::optional<glm::vec3>) {
  if (!SkinReward) {
    engine::Log::Warning("[SpecificSkinGiftRewardInstance] Apply() - No skin reward: nothing granted");
    return;
  }
  if (IGiftWindowOpener* opener = GiftWindowsOrLog("SpecificSkinGiftRewardInstance.Apply()")) {
    // Nothing is unlocked in this method: the window receives the shared skin reward itself, whose
    // claimed flag is left as it was.
    opener->OpenSpecificGiftWindow(SkinReward);
  }
}

RewardFeedback SpecificSkinGiftRewardInstance::ApplySilentInternal() {
  ApplyInternal(std::nullopt);
  return {};
}

// ---- multi ----

void MultiRewardInstance::GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>& currencies) const {
  for (const auto& child : _rewards) {
    if (child) child->GetContainedCurrencies(currencies);
  }
}

// Nested bundles add their own totals, so 100 coins beside a bundle of 50 and a gift give 150.
// Children already claimed still count.
double MultiRewardInstance::GetContainedCoins() const {
  double coins = 0.0;
  for (const auto& child : _rewards) {
    if (child) coins += child->GetContainedCoins();
  }
  return coins;
}

void MultiRewardInstance::AddToDictionary(RewardAnalytics& entries) const {
  RewardAnalyticsTally tally;
  // The tally starts from the bundle itself so that equal keys are merged. Letting each child
  // write its own entry would overwrite: 10 and 5 coins would end as "5" instead of "15".
  tally.Add(this);
  tally.WriteTo(entries);
}

void MultiRewardInstance::ApplyInternal(std::optional<glm::vec3> position) {
  for (const auto& child : _rewards) {
    if (!child || child->IsClaimed()) continue;
    // The flag is set here because ApplyInternal neither checks nor sets it. Setting it before the
    // grant also means that a child listed twice in the bundle is paid once.
    child->SetIsClaimed(true);
    child->ApplyInternal(position);
  }
}

RewardFeedback MultiRewardInstance::ApplySilentInternal() {
  std::vector<RewardFeedback> feedbacks;
  for (const auto& child : _rewards) {
    if (!child || child->IsClaimed()) continue;
    child->SetIsClaimed(true);
    // Kinds that show themselves, such as gifts, return an empty callback. These are dropped here
    // because the loop below calls each stored one without a test.
    if (RewardFeedback feedback = child->ApplySilentInternal()) feedbacks.push_back(std::move(feedback));
  }
  // The callback owns the collected feedbacks and runs them in child order with the same position.
  // It is not empty even when no child gave any feedback; running it then does nothing.
  return [feedbacks = std::move(feedbacks)](std::optional<glm::vec3> position) {
    for (const RewardFeedback& feedback : feedbacks) feedback(position);
  };
}

}  // namespace zindle
