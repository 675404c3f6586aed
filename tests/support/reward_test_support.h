#pragma once
// Shared fixture of the reward tests: a fresh process with a player (the assets' owner), the
// reward "$type" names registered, and stand-in reward services that record every grant, sound
// and gift window instead of reaching the currency service, the skins and the mixer; a game root
// for services, and remote values from a table whose fetch the test ends (EndFetch).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/skins/skin_definition.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/skin_reward_instance.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/serialization/serializer.h"
#include "tests/support/table_remote.h"

namespace reward_test {

// Plain and specific gifts go to separate lists, so the order between the two kinds is not kept.
class FakeGiftWindows final : public zindle::IGiftWindowOpener {
 public:
  struct Opened {
    bool isPreOpened = false;
    zindle::SkinDefinition* highlightedSkin = nullptr;
  };
  std::vector<Opened> gifts;
  // Holding the shared pointer keeps each reward alive for inspection after the caller has dropped
  // it.
  std::vector<std::shared_ptr<zindle::SkinRewardInstance>> specificGifts;

  void OpenGiftWindow(bool isPreOpened, zindle::SkinDefinition* highlightedSkin) override {
    gifts.push_back({isPreOpened, highlightedSkin});
  }
  void OpenSpecificGiftWindow(const std::shared_ptr<zindle::SkinRewardInstance>& reward) override {
    specificGifts.push_back(reward);
  }
};

class FakeRewardServices final : public zindle::IRewardServices {
 public:
  // Credited per currency id, in the order of the grants.
  std::vector<std::pair<std::string, double>> credits;
  std::vector<std::string> sounds;
  std::vector<zindle::SkinDefinition*> skins;
  // Insert here directly to start with an owned skin; `unlocked` then stays empty and still shows
  // just the UnlockSkin calls, repeats included.
  std::set<const zindle::SkinDefinition*> owned;
  std::vector<zindle::SkinDefinition*> unlocked;
  std::vector<zindle::SkinDefinition*> worn;
  // Returned whatever bound the caller passes, so the test must keep it below the number of
  // choices.
  int nextRandomIndex = 0;
  FakeGiftWindows giftWindows;
  // Set to false to make GiftWindows() return null, as when there is no opener.
  bool hasGiftWindows = true;

  // Credits of 100 coins, 5 gems and 50 coins give 150 for "coins"; an id that was never credited
  // gives 0.
  double Credited(const std::string& id) const {
    double sum = 0.0;
    for (const auto& [currency, amount] : credits) {
      if (currency == id) sum += amount;
    }
    return sum;
  }

  zindle::CurrencyPocketChangeEntryDouble AddCurrencySilent(const zindle::CurrencyAmountDouble& amount) override {
    credits.emplace_back(amount.UniqueID(), amount.Value);
    // No pocket changes here, so there is no real change entry to hand back.
    return zindle::CurrencyPocketChangeEntryDouble::GetInvalid();
  }
  void PlaySoundOnce(const char* sound) override { sounds.emplace_back(sound); }
  // The first skin with that name wins; without a match `skin` is left as the caller set it.
  bool TryGetSkinByID(const std::string& skinId, zindle::SkinDefinition*& skin) override {
    for (zindle::SkinDefinition* s : skins) {
      if (s->Name() == skinId) {
        skin = s;
        return true;
      }
    }
    return false;
  }
  std::vector<zindle::SkinDefinition*> GetSkinsByCondition(
      const std::function<bool(zindle::SkinDefinition*)>& condition) override {
    std::vector<zindle::SkinDefinition*> found;
    // Matches keep the order of the AddSkin calls, so a given nextRandomIndex picks a predictable
    // skin.
    std::copy_if(skins.begin(), skins.end(), std::back_inserter(found), condition);
    return found;
  }
  bool IsSkinOwned(const zindle::SkinDefinition* skin) override { return owned.count(skin) > 0; }
  void UnlockSkin(zindle::SkinDefinition* skin) override {
    owned.insert(skin);
    unlocked.push_back(skin);
  }
  void SetSkinActive(zindle::SkinDefinition* skin) override { worn.push_back(skin); }
  int RandomIndex(int) override { return nextRandomIndex; }
  zindle::IGiftWindowOpener* GiftWindows() override { return hasGiftWindows ? &giftWindows : nullptr; }
};

class RewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    player_ = std::make_unique<engine::Player>();
    // Four frames make one second.
    player_->SetManualDelta(0.25f);
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    zindle::RemoteConfigFetcher::SetService(&remote);
    zindle::RegisterRewardJsonTypes();
    services_ = std::make_shared<FakeRewardServices>();
    zindle::RewardServices::Install(services_);
  }

  void TearDown() override {
    zindle::RewardServices::ResetClassState();
    player_.reset();
    // The remote table is a member of this fixture, so the fetcher must let go of it before the
    // fixture is destroyed.
    zindle::RemoteConfigFetcher::SetService(nullptr);
    zindle::RemoteConfigFetcher::Reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    // The type names are global, so they are dropped here and registered again by the next SetUp.
    engine::json::TypeRegistry::Reset();
  }

  // A skin the stand-in skins know.
  template <class TSkin = zindle::BallSkinDefinition>
  TSkin* AddSkin(const std::string& name, zindle::SkinUnlockType type,
                 zindle::SkinQuality quality = zindle::SkinQuality::Undefined, double price = 0.0,
                 const std::string& priceCurrency = "coins") {
    auto skin = std::make_unique<TSkin>();
    skin->UnlockType = type;
    skin->Quality = quality;
    skin->UnlockPrice = zindle::SkinPrice{priceCurrency, price};
    TSkin* registered = engine::Resources::RegisterAsset(name, std::move(skin));
    services_->skins.push_back(registered);
    return registered;
  }

  FakeRewardServices& Services() { return *services_; }
  static void EndFetch() { zindle::RemoteConfigFetcher::OnFetchComplete(true); }

  test_support::TableRemote remote;

  std::unique_ptr<engine::Player> player_;
  std::shared_ptr<FakeRewardServices> services_;
};

}  // namespace reward_test
