#include "services/analytics/zindle_analytics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/events/event_after_level_result.h"
#include "gameplay/events/event_free_coins_for_equipment_received.h"
#include "gameplay/events/event_gift_result.h"
#include "gameplay/events/event_interstitial_shown.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/events/event_skip_level.h"
#include "gameplay/events/event_unlock_skin_offer_result.h"
#include "gameplay/events/event_update_offer_result.h"
#include "gameplay/events/event_update_reward_granted.h"
#include "gameplay/save/save_data.h"
#include "gameplay/skins/skin_definition.h"
#include "meta/game_windows/level_window_contexts.h"
#include "meta/rewards/currency_reward_instance.h"
#include "tests/services/analytics/catalogue_test_support.h"
#include "tests/support/manager_builders.h"

namespace {

using Lines = std::vector<std::string>;
using zindle::ZindleAnalyticsManager;

class AnalyticsCatalogueTest : public catalogue_test::CatalogueTest {
 protected:
  // A level claimed from the after-level window: the base coins, the offered multiplier, taken
  // or not.
  void ClaimLevel(int levelIndex, double base, float multiplier, bool multiplied) {
    zindle::AfterLevelContext context(zindle::CurrencyAmountDouble(nullptr, base), multiplier, levelIndex, false);
    zindle::AfterLevelResult result(zindle::CurrencyAmountDouble(nullptr, base), multiplier, multiplied);
    Trigger(zindle::EventAfterLevelResult(&context, &result));
  }
  static zindle::EventShotResult Shot(int levelIndex, bool success, bool cheat = false) {
    return zindle::EventShotResult(nullptr, levelIndex, 0, success, cheat);
  }
};

TEST_F(AnalyticsCatalogueTest, AScriptedSessionSendsItsEventsAndPropertiesInOrder) {
  StartManager();
  zindle::CampaignDataSO* campaign = zindle::SaveData::CampaignData();

  // A goal, then a miss on the second stage (the level manager records the streak first).
  Trigger(Shot(0, true));
  campaign->RecordMiss(0, 1);
  Trigger(Shot(0, false));
  // The level completed with a video: watched, then claimed with it.
  ads->rewarded.Emit(std::optional<std::string>("AfterLevel"), true);
  ClaimLevel(0, 25.0, 2.0f, true);
  Trigger(zindle::EventInterstitialShown("CompletedLevel"));
  // A video given up, then the next level skipped after two misses on its third stage.
  ads->rewarded.Emit(std::optional<std::string>("RestartLevel"), false);
  campaign->RecordMiss(1, 2);
  campaign->RecordMiss(1, 2);
  Trigger(zindle::EventSkipLevel(1));

  EXPECT_EQ(Heard(), (Lines{
                         "property num_shots_made=1",
                         "property num_shots_missed=1",
                         "property ads_watched_rew=1",
                         "video_ad_watched context=_AfterLevel timeInGame",
                         "property level_reached=2",
                         "levelCompleted level=1 coinsGained=50.0 adWatched=1 multiplier=2.0 missShots=1 timeInGame "
                         "ballUsed= charUsed=",
                         "property ads_watched_inter=1",
                         "interstitial_seen context=CompletedLevel timeInGame",
                         "video_ad_cancel context=_RestartLevel",
                         "skipLevel lastMissStage=3 level=2 missShots=2 timeInGame",
                     }));
  const zindle::AppDataSO* app = zindle::SaveData::AppData();
  EXPECT_EQ(app->NumRewardedAdsWatched(), 1);
  EXPECT_EQ(app->NumInterstitialAdsWatched(), 1);
  EXPECT_EQ(app->GetDirtyFlag(), zindle::DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(campaign->TotalShotsMade(), 1);
  EXPECT_EQ(campaign->TotalShotsMissed(), 1);
}

TEST_F(AnalyticsCatalogueTest, TheLevelsCoinsAreMultipliedOnlyWhenTheVideoWasTaken) {
  StartManager();
  ClaimLevel(4, 25.0, 2.0f, false);
  ClaimLevel(4, 2.5, 1.0f, false);
  ClaimLevel(4, 3.5, 1.0f, false);
  EXPECT_EQ(Heard(), (Lines{
                         "property level_reached=6",
                         "levelCompleted level=5 coinsGained=25.0 adWatched=0 multiplier=2.0 missShots=0 timeInGame "
                         "ballUsed= charUsed=",
                         "property level_reached=6",
                         "levelCompleted level=5 coinsGained=2.0 adWatched=0 multiplier=1.0 missShots=0 timeInGame "
                         "ballUsed= charUsed=",
                         "property level_reached=6",
                         "levelCompleted level=5 coinsGained=4.0 adWatched=0 multiplier=1.0 missShots=0 timeInGame "
                         "ballUsed= charUsed=",
                     }));
  // A window that closed with no result sends nothing.
  Trigger(zindle::EventAfterLevelResult(nullptr, nullptr));
  EXPECT_TRUE(Heard().empty());
}

TEST_F(AnalyticsCatalogueTest, CoinsAreRoundedHalfToEven) {
  const std::pair<double, double> cases[] = {{2.5, 2.0},  {3.5, 4.0},   {0.5, 0.0},  {1.5, 2.0},
                                             {2.4, 2.0},  {2.6, 3.0},   {-2.5, -2.0}, {-3.5, -4.0},
                                             {50.0, 50.0}, {34.9999, 35.0}};
  for (const auto& [coins, sent] : cases) EXPECT_EQ(ZindleAnalyticsManager::RoundCoins(coins), sent) << coins;
}

TEST_F(AnalyticsCatalogueTest, CheatShotsChangeNoCounter) {
  StartManager();
  Trigger(Shot(0, true, true));
  Trigger(Shot(0, false, true));
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(zindle::SaveData::CampaignData()->TotalShotsMade(), 0);
  EXPECT_EQ(zindle::SaveData::CampaignData()->TotalShotsMissed(), 0);
}

TEST_F(AnalyticsCatalogueTest, UserActionsCarryTheCurrentLevelTheirRewardAndWhetherTheOfferWasDeclined) {
  StartManager();
  zindle::CurrencyRewardInstance coins("coins", 30.5);
  zindle::CurrencyRewardInstance gems("gems", 3.0);
  Trigger(zindle::EventGiftResult(true, &coins));
  Trigger(zindle::EventGiftResult(false, &coins));
  Trigger(zindle::EventGiftResult(true, nullptr));
  Trigger(zindle::EventFreeCoinsForEquipmentReceived(&coins));
  Trigger(zindle::EventUpdateOfferResult(&gems, false, true));
  Trigger(zindle::EventUpdateRewardGranted(&coins));

  zindle::BallSkinDefinition ball("RedBall");
  ball.UnlockPrice = {"coins", 300.0};
  Trigger(zindle::EventUnlockSkinOfferResult(&ball, true));
  ball.UnlockPrice = {"gems", 300.0};
  Trigger(zindle::EventUnlockSkinOfferResult(&ball, true));
  Trigger(zindle::EventUnlockSkinOfferResult(&ball, false));

  EXPECT_EQ(Heard(), (Lines{
                         R"(userAction actName=giftOpen level=1 actCancel=0 actReward={"coins":"30.5"} coinsGained=30.0 timeInGame)",
                         R"(userAction actName=giftOpen level=1 actCancel=1 actReward={"coins":"30.5"} coinsGained=0.0 timeInGame)",
                         R"(userAction actName=giftOpen level=1 actCancel=0 actReward={} coinsGained=0.0 timeInGame)",
                         R"(userAction actName=coinsAD level=1 actReward={"coins":"30.5"} coinsGained=30.0 timeInGame)",
                         R"(userAction actName=updOffer level=1 actCancel=1 actReward={"gems":"3"} timeInGame)",
                         R"(userAction actName=updReward level=1 actReward={"coins":"30.5"} coinsGained=30.0 timeInGame)",
                         R"(userAction actName=skinOffer level=1 actCancel=0 actReward={"ball":"RedBall"} coinsSpent=300.0 timeInGame)",
                         R"(userAction actName=skinOffer level=1 actCancel=0 actReward={"ball":"RedBall"} coinsSpent=0.0 timeInGame)",
                         R"(userAction actName=skinOffer level=1 actCancel=1 actReward={"ball":"RedBall"} coinsSpent=0.0 timeInGame)",
                     }));
}

TEST_F(AnalyticsCatalogueTest, TheSkinShopAndTheRestartWindowReportWhatTheyOffered) {
  StartManager();
  zindle::CharacterSkinDefinition keeper("Keeper");
  zindle::BallSkinDefinition star("StarBall");
  Trigger(zindle::EventSkinShopAction(zindle::SkinPurchaseType::PurchaseForCoins, &keeper, 250.0, 0.0, &star));
  Trigger(zindle::EventSkinShopAction(zindle::SkinPurchaseType::RandomFromGift, &star, 0.0, 12.5, nullptr));
  Trigger(zindle::EventReviveOfferResult(nullptr, 2, 1, 3, true, true));
  Trigger(zindle::EventReviveOfferResult(nullptr, 2, 0, 3, false, false));
  EXPECT_EQ(Heard(),
            (Lines{
                "skinShop purchaseType=coins skinType=character reward=Keeper coinsSpent=250.0 coinsGained=0.0 "
                "skinHighlighted=StarBall timeInGame",
                "skinShop purchaseType=random skinType=ball reward=StarBall coinsSpent=0.0 coinsGained=12.0 timeInGame",
                "restartResult stage=2 level=3 canRevive=1.0 reviveTaken=1.0 levelStageCount=3 timeInGame",
                "restartResult stage=1 level=3 canRevive=0.0 reviveTaken=0.0 levelStageCount=3 timeInGame",
            }));
}

TEST_F(AnalyticsCatalogueTest, TheScreenIsRememberedAsDefaultWithoutAGameWindowInFocus) {
  zindle::WindowManager* windows = test_support::MakeWindowManager("windows");
  StartManager();
  ASSERT_NE(windows->OnWindowEventSignal(), nullptr);
  windows->OnWindowEventSignal()->Emit(zindle::WindowEventType::AllClosed, nullptr);
  EXPECT_EQ(manager->LastScreenName(), std::optional<std::string>("Default"));
  EXPECT_EQ(manager->VideoContext(std::optional<std::string>("Shop")), "_Shop");
  EXPECT_EQ(manager->VideoContext(std::nullopt), "_");
  EXPECT_TRUE(Heard().empty()) << "the screen is remembered, not sent";
}

TEST_F(AnalyticsCatalogueTest, DestroyedItHearsNothingMore) {
  StartManager();
  engine::DestroyImmediate(manager->GetGameObject());
  ads->rewarded.Emit(std::optional<std::string>("x"), true);
  Trigger(Shot(0, true));
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(zindle::SaveData::AppData()->NumRewardedAdsWatched(), 0);
}

}  // namespace
