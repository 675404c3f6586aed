// The daily rewards' outside inputs: the remote value "daily_rewards" and the saved record "DRew".
// The input is handed to both. The remote reader takes one to 48 whole hours 0 to 24 or refuses
// with a reason, and what it takes writes back and reads again the same. Whatever a record that
// reads holds, the manager makes of it a week of the game's rewards with today within it, and a
// claim pays at most once, moves on by one day and counts one more reward.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/currency/currency_change.h"
#include "fuzz/fuzz_support.h"
#include "gameplay/save/daily_rewards_so.h"
#include "meta/daily_rewards/daily_rewards_config.h"
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/serialization/serializer.h"

namespace {

using zindle::DailyRewardsConfig;

// Credits counted, nothing else reached.
class CountingRewards final : public zindle::IRewardServices {
 public:
  // Runs on across inputs and is not reset, so a check compares the count before and after a claim
  // instead of reading it alone.
  int credits = 0;
  zindle::CurrencyPocketChangeEntryDouble AddCurrencySilent(const zindle::CurrencyAmountDouble&) override {
    ++credits;
    // The invalid entry stands for no pocket change. The amount is ignored too, so a check can
    // tell how many credits were made but not how large they were.
    return zindle::CurrencyPocketChangeEntryDouble::GetInvalid();
  }
  void PlaySoundOnce(const char*) override {}
  bool TryGetSkinByID(const std::string&, zindle::SkinDefinition*&) override { return false; }
  std::vector<zindle::SkinDefinition*> GetSkinsByCondition(
      const std::function<bool(zindle::SkinDefinition*)>&) override {
    return {};
  }
  bool IsSkinOwned(const zindle::SkinDefinition*) override { return false; }
  void UnlockSkin(zindle::SkinDefinition*) override {}
  int RandomIndex(int) override { return 0; }
  zindle::IGiftWindowOpener* GiftWindows() override { return nullptr; }
};

// The game's manager over a record of the target's own, with a reward ready to claim.
class FuzzDailyRewards final : public zindle::ZindleDailyRewardsManager {
 public:
  zindle::DailyRewardsSO record;
  // CheckRecord calls this once per input, before the first claim. The second claim goes without
  // it and must be refused.
  void MakeClaimable() { SetClaimable(true); }

 protected:
  // Data() is const but hands out a mutable record. The cast is well defined because the manager
  // is not created as a const object, so claims may write through the pointer.
  zindle::DailyRewardsSO* Data() const override { return const_cast<zindle::DailyRewardsSO*>(&record); }
  zindle::ISaveObjectDirty* RootSaveObject() const override { return nullptr; }
};

// Both the number of definitions installed at start and the size each week must have, so the two
// stay in step.
constexpr std::size_t kWeek = 7;

// Shared with the installed reward services: the manager's payments land in the same object whose
// count CheckRecord reads.
std::shared_ptr<CountingRewards> rewards;
FuzzDailyRewards* manager = nullptr;

void CheckRemote(std::string_view text) {
  std::string why;
  const std::optional<DailyRewardsConfig> read = DailyRewardsConfig::Parse(text, &why);
  if (!read) {
    if (why.empty()) fuzz::Fail("a daily rewards value was refused without a reason");
    return;
  }
  if (!DailyRewardsConfig::AreResetHoursValid(read->ResetHours))
    fuzz::Fail("unusable reset hours were taken: " + read->ToJson());
  const std::optional<DailyRewardsConfig> again = DailyRewardsConfig::Parse(read->ToJson());
  if (!again || again->ResetHours != read->ResetHours)
    fuzz::Fail("written and read again, the reset hours changed");
}

// Gives false when reading throws a standard exception. Both callers then stop using the record,
// so whatever it holds at that point does not matter.
bool ReadRecord(std::string_view text, zindle::DailyRewardsSO& record) {
  std::vector<std::string> skipped;
  std::size_t unread = 0;
  engine::json::ReadOptions options;
  options.skippedTypeNames = &skipped;
  options.unreadMembers = &unread;
  try {
    engine::json::PopulateText(text, record, options);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void CheckWeek(const char* when) {
  const auto& week = manager->CurrentWeekRewards();
  if (week.size() != kWeek)
    fuzz::Fail(std::string(when) + ": the week holds " + std::to_string(week.size()) + " rewards");
  for (const auto& reward : week) {
    // The cast of a null pointer is null, so an empty slot in the week fails here as well as a
    // reward of a foreign type.
    if (dynamic_cast<const zindle::AZindleRewardInstance*>(reward.get()) == nullptr) {
      fuzz::Fail(std::string(when) + ": the week holds a reward that is not one of the game's");
    }
  }
  const int index = manager->RewardIndex();
  // The sign is tested before the cast, since -1 as a size_t would be a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= kWeek)
    fuzz::Fail(std::string(when) + ": today is outside the week");
}

void CheckRecord(std::string_view text) {
  zindle::DailyRewardsSO record;
  if (!ReadRecord(text, record)) return;
  manager->record = std::move(record);
  if (manager->CurrentReward() == nullptr) fuzz::Fail("a week of definitions gave no reward for today");
  CheckWeek("read");

  const int index = manager->RewardIndex();
  const int lifetime = manager->LifetimeRewardIndex();
  // Held: after the last day the week is made anew.
  const std::shared_ptr<zindle::IRewardInstance> held =
      manager->CurrentWeekRewards()[static_cast<std::size_t>(index)];
  auto* today = dynamic_cast<zindle::ARewardInstance*>(held.get());
  // Read before the claim, which marks the reward claimed and would hide what the record said.
  const bool wasClaimed = today->IsClaimed();
  const bool isSum = dynamic_cast<const zindle::CurrencyRewardInstance*>(held.get()) != nullptr;
  const int creditsBefore = rewards->credits;
  manager->MakeClaimable();
  std::vector<zindle::RewardFeedback> callbacks;
  // The length picks the multiplier, so no byte of the text is spent on it: 8 bytes claim at 1, 9
  // bytes at 2.
  if (!manager->ClaimReward(callbacks, text.size() % 2 == 0 ? 1.0f : 2.0f))
    fuzz::Fail("a claimable reward was not claimed");
  const int paid = rewards->credits - creditsBefore;
  // Reads as two cases. A reward already claimed in the record must pay 0 credits. An unclaimed
  // one must pay exactly 1 if it is a currency reward, and is not held to a count if it is of
  // another kind.
  if (wasClaimed ? paid != 0 : isSum && paid != 1) fuzz::Fail("a claim paid other than once");
  if (!today->IsClaimed()) fuzz::Fail("a claimed reward is not marked claimed");
  // Day 2 moves to 3, and the last day, 6, wraps to 0.
  if (manager->RewardIndex() != (index + 1 < static_cast<int>(kWeek) ? index + 1 : 0))
    fuzz::Fail("a claim did not move on one day");
  // The lifetime count stays at the largest int, where adding one would overflow.
  const int expected = lifetime < std::numeric_limits<int>::max() ? lifetime + 1 : lifetime;
  if (manager->LifetimeRewardIndex() != expected) fuzz::Fail("a claim did not count one more reward");
  CheckWeek("claimed");
  // The same vector serves both claims, so a callback still in it after the refused claim fails
  // too, whichever claim put it there.
  if (manager->ClaimReward(callbacks, 1.0f) || !callbacks.empty()) fuzz::Fail("a second claim went through");

  // What the claim left writes back and reads again the same.
  const std::string written = engine::json::SerializeText(manager->record);
  zindle::DailyRewardsSO again;
  if (!ReadRecord(written, again)) fuzz::Fail("a written daily record does not read: " + written);
  // Comparing the texts covers every member that is written, without an equality operator on the
  // record.
  if (engine::json::SerializeText(again) != written)
    fuzz::Fail("written and read again, the daily record changed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  zindle::RegisterRewardJsonTypes();
  // Static, so it outlives this function, and made before the game object below.
  static engine::Player player;
  rewards = std::make_shared<CountingRewards>();
  zindle::RewardServices::Install(rewards);
  engine::GameObject* go = engine::GameObject::Create("DailyRewards");
  // Switched off before the component is added, so the manager joins an inactive object.
  go->SetActive(false);
  manager = go->AddComponent<FuzzDailyRewards>();
  for (std::size_t day = 1; day <= kWeek; ++day) {
    // Day 1 gives 10 coins and day 7 gives 70.
    manager->DailyRewards.push_back(
        std::make_shared<zindle::ZindleCurrencyRewardDefinition>("coins", 10.0 * static_cast<double>(day)));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A view of the input's own bytes, good for this call. A refusal in the first check does not
  // keep the second from running.
  const std::string_view text = fuzz::Text(data, size);
  CheckRemote(text);
  CheckRecord(text);
  return 0;
}
