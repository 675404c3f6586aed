// The gifts manager: the gift context it builds (duplicates and their reimbursement), the events
// of a closed gift window, and its place as the gift window opener.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/collectables/gift_collectable.h"
#include "gameplay/events/event_gift_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/root/zindle_game.h"
#include "meta/gifts/gifts_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/skin_reward_instance.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;

class GiftsManagerTest : public reward_test::RewardTest {
 protected:
  // Candy is added before Galaxy, so random index 0 gives Candy in the tests. Both presets are set
  // on the manager, and two bus handlers turn each event into a short text such as
  // "shop:random:Candy:100:Galaxy", with "-" for a missing object.
  void SetUp() override {
    RewardTest::SetUp();
    EndFetch();
    candy = AddSkin("Candy", SkinUnlockType::Gift);
    galaxy = AddSkin("Galaxy", SkinUnlockType::Gift);
    gifts = engine::Resources::RegisterAsset("GiftsManager", std::make_unique<GiftsManager>());
    gifts->GiftReward = Preset("GiftPreset", R"({"content":{"$type":"skin","dup":true}})");
    gifts->DuplicateReimbursementReward = Preset("Reimbursement", R"({"content":{"$type":"curr","id":"coins","amt":100}})");
    bus = ZindleGame::EventAggregator();
    bus->Register<EventSkinShopAction>(EventHandler<EventSkinShopAction>(this, engine::SlotId{1}, [this](EventSkinShopAction& e) {
      events.push_back(std::string("shop:") + std::string(e.PurchaseType.AnalyticsID) + ":" + e.Skin->Name() + ":" +
                       AZindleRewardInstance::StringifyDoubleReward(e.CoinsGained) + ":" +
                       (e.HighlightedSkin != nullptr ? e.HighlightedSkin->Name() : "-"));
    }));
    // Uses the same owner as the handler above but another slot id, which keeps the two
    // registrations apart.
    bus->Register<EventGiftResult>(EventHandler<EventGiftResult>(this, engine::SlotId{2}, [this](EventGiftResult& e) {
      events.push_back(std::string("gift:") + (e.Claimed ? "claimed" : "declined") + ":" +
                       (e.Reward != nullptr ? std::string(e.Reward->TypeName()) : "-"));
    }));
  }

  // Wraps the JSON in a registered asset; the registry owns it, and the returned pointer can be
  // stored on the manager.
  static RewardPreset* Preset(const std::string& name, const std::string& text) {
    auto preset = std::make_unique<RewardPreset>();
    preset->JsonText = text;
    return engine::Resources::RegisterAsset(name, std::move(preset));
  }

  // Builds the return data by hand, so closing a gift window can be tested with any result and
  // without a window or a manager.
  static WindowReturnData Returned(std::any result) { return WindowReturnData(nullptr, 1, std::move(result)); }

  BallSkinDefinition* candy = nullptr;
  BallSkinDefinition* galaxy = nullptr;
  GiftsManager* gifts = nullptr;
  EventAggregator* bus = nullptr;
  std::vector<std::string> events;
};

TEST_F(GiftsManagerTest, TheContextFollowsWhatThePlayerOwnsAndWhatReplacesIt) {
  struct Case {
    const char* name;
    bool owned;
    // The reimbursement decides whether a duplicate can be worn: one paid in coins leaves nothing
    // to equip, one that is itself a skin can be equipped.
    const char* reimbursement;  // the preset's content
    bool duplicate;
    bool equippable;
  };
  const Case cases[] = {
      {"an owned skin, reimbursed in coins", true, R"({"$type":"curr","id":"coins","amt":100})", true, false},
      {"an owned skin, reimbursed with a skin", true, R"({"$type":"skin","t":0,"dup":true})", true, true},
      {"a new skin", false, R"({"$type":"curr","id":"coins","amt":100})", false, true},
  };
  BallSkinDefinition* bought = AddSkin("Bought", SkinUnlockType::Purchase);
  (void)bought;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake services last through the loop, so ownership left over from the previous row would
    // turn the new skin of the last row into a duplicate.
    Services().owned.clear();
    if (c.owned) Services().owned.insert(candy);
    // Every row registers its preset under its own name, built from the row's title, so no row
    // replaces the asset of another.
    gifts->DuplicateReimbursementReward = Preset(std::string("R") + c.name, std::string(R"({"content":)") + c.reimbursement + "}");
    // Pins the random choice to Candy, the skin whose ownership the row sets. The drawing of a
    // skin as reimbursement may use the same index, so it is set again for each row.
    Services().nextRandomIndex = 0;
    auto context = gifts->CreateGiftContext(false);
    EXPECT_EQ(context->ContentSkin(), candy);
    EXPECT_EQ(context->IsDuplicate, c.duplicate);
    // A context for a new skin carries no reimbursement at all here, unlike one built for a
    // specific gift.
    EXPECT_EQ(context->DuplicateReimbursementReward != nullptr, c.duplicate);
    EXPECT_EQ(context->IsEquippable, c.equippable);
    EXPECT_FALSE(context->IsPreOpened);
  }

  // A gift preset that cannot create gives 50 coins: never a duplicate, nothing to wear.
  gifts->GiftReward = Preset("NoSkins", R"({"content":{"$type":"skin","t":3}})");
  auto fallback = gifts->CreateGiftContext(true);
  auto* coins = dynamic_cast<CurrencyRewardInstance*>(fallback->GiftContentReward.get());
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->Amount, 50.0);
  EXPECT_FALSE(fallback->IsDuplicate);
  EXPECT_FALSE(fallback->IsEquippable);
}

TEST_F(GiftsManagerTest, ASpecificGiftAlwaysCarriesAReimbursementAndABoughtSkinIsWorthItsPriceInCoins) {
  // Priced in gems on purpose: the reimbursement takes over the number 300 unchanged but always
  // pays it in coins.
  BallSkinDefinition* keeper = AddSkin("Keeper", SkinUnlockType::Purchase, SkinQuality::Q3Star, 300.0, "gems");
  auto bought = gifts->CreateSpecificGiftContext(std::make_shared<SkinRewardInstance>(keeper));
  EXPECT_TRUE(bought->IsPreOpened);
  EXPECT_FALSE(bought->IsDuplicate);
  EXPECT_TRUE(bought->IsEquippable);
  auto* price = dynamic_cast<CurrencyRewardInstance*>(bought->DuplicateReimbursementReward.get());
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->CurrencyID, "coins");
  EXPECT_EQ(price->Amount, 300.0);

  Services().owned.insert(candy);
  // Candy is a gift skin without a purchase price to fall back on, so the preset from SetUp
  // applies and gives 100 coins.
  auto owned = gifts->CreateSpecificGiftContext(std::make_shared<SkinRewardInstance>(candy));
  EXPECT_TRUE(owned->IsDuplicate);
  EXPECT_FALSE(owned->IsEquippable);
  EXPECT_EQ(owned->CoinsGained(), 100.0) << "the reimbursement preset";

  // An id no manager knows: no crash, nothing to wear.
  auto unknown = gifts->CreateSpecificGiftContext(std::make_shared<SkinRewardInstance>("Vanished"));
  EXPECT_FALSE(unknown->IsDuplicate);
  EXPECT_FALSE(unknown->IsEquippable);
  // Equip on a skin that cannot be found returns false instead of reaching through a missing
  // definition.
  EXPECT_FALSE(unknown->Equip());
}

TEST_F(GiftsManagerTest, APreOpenedSkinGiftReportsASkinShopActionWithTheCoinsOfItsReimbursement) {
  // Owning Candy makes the gift a duplicate, so it carries the 100 coins of the reimbursement
  // preset, and these are the coins the first event reports.
  Services().owned.insert(candy);
  auto context = gifts->CreateGiftContext(true);
  // The window returned nothing, yet the event is sent: for a pre-opened gift the report does not
  // depend on the result.
  GiftsManager::OnGiftWindowClosed(*context, galaxy, Returned({}));
  // 100 of another currency gains no coins.
  context->DuplicateReimbursementReward = std::make_shared<CurrencyRewardInstance>("gems", 100.0);
  // No highlighted skin is given, so the event ends in "-". The GiftResult that is passed does not
  // add a gift event.
  GiftsManager::OnGiftWindowClosed(*context, nullptr, Returned(GiftResult{true}));
  // A pre-opened gift of coins reports nothing.
  context->GiftContentReward = std::make_shared<CurrencyRewardInstance>("coins", 50.0);
  GiftsManager::OnGiftWindowClosed(*context, nullptr, Returned({}));
  // Three closes give two events, since the last one had coins as its content and there is no skin
  // to report.
  EXPECT_EQ(events, (std::vector<std::string>{"shop:random:Candy:100:Galaxy", "shop:random:Candy:0:-"}));
}

TEST_F(GiftsManagerTest, AGiftThatWasNotPreOpenedReportsItsResultOnlyWhenTheWindowGaveOne) {
  Services().owned.insert(candy);
  auto context = gifts->CreateGiftContext(false);
  GiftsManager::OnGiftWindowClosed(*context, nullptr, Returned({}));
  // A result of another type counts as none, just like the empty one above: it is passed over
  // without an event or an exception.
  GiftsManager::OnGiftWindowClosed(*context, nullptr, Returned(42));
  EXPECT_TRUE(events.empty());
  GiftsManager::OnGiftWindowClosed(*context, nullptr, Returned(GiftResult{true}));
  // Declining is also a result and is reported; only a missing one is silent.
  GiftsManager::OnGiftWindowClosed(*context, nullptr, Returned(GiftResult{false}));
  // The reward named is the one the player really gets. Candy is owned, so the event carries the
  // currency reimbursement and not the skin reward.
  EXPECT_EQ(events, (std::vector<std::string>{"gift:claimed:CurrencyRewardInstance", "gift:declined:CurrencyRewardInstance"}))
      << "the reimbursement of the owned skin";
}

TEST_F(GiftsManagerTest, WhileLoadedItOpensTheGiftsOfRewardsAndOfTheBoxesInTheLevels) {
  // The stand-in services answer the rewards; the game's own ask the manager.
  RewardServices::Install(nullptr);
  // The manager registered itself when SetUp loaded it. The test did nothing further to make it
  // the opener.
  EXPECT_EQ(RewardServices::Get().GiftWindows(), gifts);

  // No window queue in this scene: the request is logged, nothing is granted.
  engine::ScopedLogCapture log;
  GiftRewardInstance gift;
  // Apply reports success although no window could be requested, so its return value does not say
  // that a gift was shown.
  EXPECT_TRUE(gift.Apply());
  EXPECT_EQ(log.Count(engine::LogType::Error, "[GiftsManager] OpenGiftWindow() - No window queue"), 1);

  // The gift box's claim at the end of the shot comes here too.
  EventShotResult shot(nullptr, 0, 0, true, false);
  GiftCollectable::OnShotResult(shot);
  // The capture keeps counting from above: one error from the reward and one from the box make
  // two. The box reached the manager, so it logs no error of its own.
  EXPECT_EQ(log.Count(engine::LogType::Error, "[GiftsManager] OpenGiftWindow() - No window queue"), 2);
  EXPECT_EQ(log.Count(engine::LogType::Error, "[GiftCollectable]"), 0);

  // Unloading withdraws the manager as the opener, so no caller is left with a pointer to a
  // destroyed object.
  gifts->Unload();
  EXPECT_EQ(RewardServices::Get().GiftWindows(), nullptr);
  // The same shot again, now without an opener: the box reports the problem itself and does not
  // call into the manager that is gone.
  GiftCollectable::OnShotResult(shot);
  EXPECT_EQ(log.Count(engine::LogType::Error, "[GiftCollectable]"), 1);
}

}  // namespace
