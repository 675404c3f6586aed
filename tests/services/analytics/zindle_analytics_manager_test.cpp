/*
 * Raises game events, advert results and service signals at a started analytics manager and
 * compares the exact lines it sends, in order. StartManager loads the game and discards the
 * start-up lines, so the first Heard in a test returns only what the test caused, and each later
 * call only what is new. Level and stage indexes count from zero in the events and from one in the
 * lines. Tests that need a currency, window or notification service build it before StartManager.
 * The derived fixtures add quests and a notification preset.
 */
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
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_manager.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/skins/skin_definition.h"
#include "meta/daily_rewards/event_daily_reward_claimed.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quest.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "meta/offers/event_offer_result.h"
#include "platform/engine/resources.h"
#include "services/notifications/notifications_manager.h"
#include "tests/services/notifications/notifications_test_support.h"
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
    // The event points at two locals, so handlers can use it only during this call.
    Trigger(zindle::EventAfterLevelResult(&context, &result));
  }
  // The cheat flag defaults to off, so that a plain shot is one that counts.
  static zindle::EventShotResult Shot(int levelIndex, bool success, bool cheat = false) {
    return zindle::EventShotResult(nullptr, levelIndex, 0, success, cheat);
  }
};

TEST_F(AnalyticsCatalogueTest, AScriptedSessionSendsItsEventsAndPropertiesInOrder) {
  StartManager();
  zindle::CampaignDataSO* campaign = zindle::SaveData::CampaignData();

  // A goal, then a miss on the second stage (the level manager records the streak first).
  Trigger(Shot(0, true));
  // Feeds the miss figures of later lines. One miss on level index 0 gives missShots=1 in
  // levelCompleted; the two on level index 1, stage index 2, give missShots=2 and lastMissStage=3
  // in skipLevel.
  campaign->RecordMiss(0, 1);
  Trigger(Shot(0, false));
  // The level completed with a video: watched, then claimed with it.
  ads->Finish(std::optional<std::string>("AfterLevel"), true);
  // The video was taken, so 25.0 times 2.0 is sent as coinsGained=50.0. Level index 0 reads
  // level=1, and level_reached is already the next one, 2.
  ClaimLevel(0, 25.0, 2.0f, true);
  Trigger(zindle::EventInterstitialShown("CompletedLevel"));
  // A video given up, then the next level skipped after two misses on its third stage.
  ads->Finish(std::optional<std::string>("RestartLevel"), false);
  campaign->RecordMiss(1, 2);
  campaign->RecordMiss(1, 2);
  Trigger(zindle::EventSkipLevel(1));
  // The reminder switched on, then the first daily reward of a lifetime claimed.
  daily->SetIsNotificationEnabled(true);
  // The fake service keeps the switch only in itself, so the saved flag is set by hand to agree
  // with it. The claim below then ends its actContext in True.
  zindle::SaveData::AppData()->DailyRewardsSO().IsNotificationEnabled = true;
  zindle::CurrencyRewardInstance dailyCoins("coins", 50.0);
  // The last number is the count of earlier claims. At 0 the property is sent twice, as 0 ahead of
  // the action and as 1 after it; a later claim sends it only once, after the action.
  Trigger(zindle::EventDailyRewardClaimed(0, 0, &dailyCoins));

  // The order is part of the check: a counter property comes before the event that goes with it,
  // as with ads_watched_rew and video_ad_watched. The video given up sends its event but no
  // property.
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
                         "property dailyrew_notif_enabled=1",
                         "property dailyrews_claimed=0",
                         R"(userAction actName=dailyRew level=1 actReward={"coins":"50"} coinsGained=50.0 timeInGame actContext=0;True)",
                         "property dailyrews_claimed=1",
                     }));
  const zindle::AppDataSO* app = zindle::SaveData::AppData();
  // Two videos ended, but only the one watched to its end is counted.
  EXPECT_EQ(app->NumRewardedAdsWatched(), 1);
  EXPECT_EQ(app->NumInterstitialAdsWatched(), 1);
  // The counters are left to be saved at the end of the frame; nothing is written at once.
  EXPECT_EQ(app->GetDirtyFlag(), zindle::DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(campaign->TotalShotsMade(), 1);
  EXPECT_EQ(campaign->TotalShotsMissed(), 1);
}

TEST_F(AnalyticsCatalogueTest, TheLevelsCoinsAreMultipliedOnlyWhenTheVideoWasTaken) {
  StartManager();
  // The offer is declined, so the coins stay at 25.0, while the line still reports the multiplier
  // that was offered, 2.0, with adWatched=0. Level index 4 gives level=5 and level_reached=6.
  ClaimLevel(4, 25.0, 2.0f, false);
  // This claim and the next lie halfway between two whole numbers and go to the even one: 2.5 is
  // sent as 2.0 and 3.5 as 4.0.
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
  // Ties go to the even neighbour on both sides of zero, so 2.5 gives 2 but 3.5 gives 4, and -2.5
  // gives -2. Other values go to the nearest whole number. The results are whole, so comparing
  // doubles for equality is exact here.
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
  // The saved totals are checked as well, since a counter could change without a line being sent.
  EXPECT_EQ(zindle::SaveData::CampaignData()->TotalShotsMade(), 0);
  EXPECT_EQ(zindle::SaveData::CampaignData()->TotalShotsMissed(), 0);
}

TEST_F(AnalyticsCatalogueTest, UserActionsCarryTheCurrentLevelTheirRewardAndWhetherTheOfferWasDeclined) {
  StartManager();
  zindle::CurrencyRewardInstance coins("coins", 30.5);
  zindle::CurrencyRewardInstance gems("gems", 3.0);
  // The three gift cases differ in what they count. Accepted, 30.5 coins are sent rounded to the
  // even 30.0 while actReward keeps "30.5". Declined, the reward is still named but coinsGained is
  // 0.0. With no reward, actReward is an empty object and coinsGained is 0.0.
  Trigger(zindle::EventGiftResult(true, &coins));
  Trigger(zindle::EventGiftResult(false, &coins));
  Trigger(zindle::EventGiftResult(true, nullptr));
  Trigger(zindle::EventFreeCoinsForEquipmentReceived(&coins));
  // This action reports that it was declined but has no coinsGained field, and the whole amount
  // 3.0 is written as "3".
  Trigger(zindle::EventUpdateOfferResult(&gems, false, true));
  Trigger(zindle::EventUpdateRewardGranted(&coins));

  zindle::BallSkinDefinition ball("RedBall");
  // Only a price in coins counts as coins spent: 300 coins give coinsSpent=300.0, while 300 gems
  // give 0.0 even though the offer was accepted. The same definition is changed between the
  // triggers, so each event has to be read while it is being raised.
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
  // The last argument is the highlighted skin. The next event passes null there, and its line
  // leaves the skinHighlighted field out instead of sending it empty.
  Trigger(zindle::EventSkinShopAction(zindle::SkinPurchaseType::PurchaseForCoins, &keeper, 250.0, 0.0, &star));
  Trigger(zindle::EventSkinShopAction(zindle::SkinPurchaseType::RandomFromGift, &star, 0.0, 12.5, nullptr));
  // Level index 2 and stage index 1 read level=3 and stage=2, while the stage count of 3 is sent
  // as it is. The two flags go out as 1.0 or 0.0.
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
  // Made before the analytics manager starts, so that its event signal is there to be listened to.
  zindle::WindowManager* windows = test_support::MakeWindowManager("windows");
  StartManager();
  ASSERT_NE(windows->OnWindowEventSignal(), nullptr);
  // Says that all windows are closed and names none, which leaves the remembered screen at
  // "Default".
  windows->OnWindowEventSignal()->Emit(zindle::WindowEventType::AllClosed, nullptr);
  EXPECT_EQ(manager->LastScreenName(), std::optional<std::string>("Default"));
  EXPECT_EQ(manager->VideoContext(std::optional<std::string>("Shop")), "_Shop");
  // A missing context is allowed: the underscore is still written, so the result is "_" and not an
  // empty string.
  EXPECT_EQ(manager->VideoContext(std::nullopt), "_");
  EXPECT_TRUE(Heard().empty()) << "the screen is remembered, not sent";
}

TEST_F(AnalyticsCatalogueTest, DestroyedItHearsNothingMore) {
  StartManager();
  // The event handlers and the advert listener both have to go with the manager. The two triggers
  // below try one of each.
  engine::DestroyImmediate(manager->GetGameObject());
  ads->Finish(std::optional<std::string>("x"), true);
  Trigger(Shot(0, true));
  EXPECT_TRUE(Heard().empty());
  // The finished video did not raise the saved count either, so that count is kept by the manager
  // and not by the advert service.
  EXPECT_EQ(zindle::SaveData::AppData()->NumRewardedAdsWatched(), 0);
}

TEST_F(AnalyticsCatalogueTest, TheCoinBalanceIsSentTruncatedAtEveryChange) {
  zindle::RegisterCurrencyJsonTypes();
  auto definition = std::make_unique<zindle::CurrencyDefinitionDouble>();
  definition->UniqueID = "coins";
  definition->InitialAmount = 0.0;
  auto* coins = engine::Resources::RegisterAsset("coins_def", std::move(definition));
  auto* go = engine::GameObject::Create("currency");
  // The currency definition is added while the object is inactive, so that the currency manager
  // starts with it in its list.
  go->SetActive(false);
  auto* currencies = go->AddComponent<zindle::CurrencyManager>();
  currencies->RegInGlobalManager = true;
  currencies->CurrencyDefinitions.emplace_back(coins);
  go->SetActive(true);
  // Lines sent while starting are discarded here, so the expected list holds only the two changes
  // below.
  StartManager();
  zindle::CurrencyPocketDouble* pocket = currencies->GetDoubleCurrencyPocket("coins");
  ASSERT_NE(pocket, nullptr);
  pocket->SetValue(99.9);
  // Truncation goes toward zero: 99.9 is sent as 99 and -0.5 as 0, where rounding down would give
  // -1. This differs from the coins in events, which are rounded to the nearest whole number.
  pocket->SetValue(-0.5);
  EXPECT_EQ(Heard(), (Lines{"property inv_coins=99", "property inv_coins=0"}));
}

TEST_F(AnalyticsCatalogueTest, LaterDailyClaimsCountOnAndTheSwitchIsSentEitherWay) {
  StartManager();
  zindle::CurrencyRewardInstance gems("gems", 2.0);
  // With 10 earlier claims the actContext starts with 10 and the property becomes 11. The reward
  // is in gems, so it is named in actReward but counts as 0.0 coins gained.
  Trigger(zindle::EventDailyRewardClaimed(3, 10, &gems));
  daily->SetIsNotificationEnabled(false);
  EXPECT_EQ(Heard(), (Lines{
                         R"(userAction actName=dailyRew level=1 actReward={"gems":"2"} coinsGained=0.0 timeInGame actContext=10;False)",
                         "property dailyrews_claimed=11",
                         "property dailyrew_notif_enabled=0",
                     }));
}

TEST_F(AnalyticsCatalogueTest, ASpecialOfferNamesItsPlaceInTheListAndWhereItWasShown) {
  StartManager();
  auto reward = std::make_shared<zindle::CurrencyRewardInstance>("coins", 1000.0);
  // The list position goes into the action name unchanged, so index 2 reads specialOffer_2; unlike
  // levels, it is not raised by one. Accepting gives actCancel=0 and the full 1000.0 coins.
  Trigger(zindle::EventSpecialOfferResult(2, true, reward, zindle::SpecialOfferSource::PopUp()));
  Trigger(zindle::EventSpecialOfferResult(0, false, reward, zindle::SpecialOfferSource::IAPShop()));
  // A declined offer with no reward and a default source still sends its line, with an empty
  // actReward object and an empty actContext.
  Trigger(zindle::EventSpecialOfferResult(1, false, nullptr, zindle::SpecialOfferSource()));
  EXPECT_EQ(Heard(),
            (Lines{
                R"(userAction actName=specialOffer_2 level=1 actCancel=0 actReward={"coins":"1000"} coinsGained=1000.0 timeInGame actContext=PopUp)",
                R"(userAction actName=specialOffer_0 level=1 actCancel=1 actReward={"coins":"1000"} coinsGained=0.0 timeInGame actContext=IAPShop)",
                R"(userAction actName=specialOffer_1 level=1 actCancel=1 actReward={} coinsGained=0.0 timeInGame actContext=)",
            }));
}

// Adds quests whose progress comes from goal events raised through the same aggregator that the
// analytics manager listens to.
class QuestCatalogueTest : public AnalyticsCatalogueTest {
 protected:
  // A running quest that needs three goals for 40 coins.
  std::shared_ptr<zindle::Quest> ThreeGoals() {
    // The definition is registered once and shared by the quests of a test, since one test builds
    // three. Its asset name, ScoreThree, is what the lines report as questName.
    if (definition == nullptr) {
      auto made = std::make_unique<zindle::QuestDefScoreGoals>();
      made->RequiredCount = 3;
      made->CompletionReward = std::make_shared<zindle::ZindleCurrencyRewardDefinition>("coins", 40.0);
      definition = engine::Resources::RegisterAsset("ScoreThree", std::move(made));
    }
    auto quest = zindle::Quest::Create(definition, std::make_shared<zindle::QuestStateSO>(definition, 1.0f, 1.0f));
    EXPECT_TRUE(quest->Initialize());
    return quest;
  }
  void Goals(int n) {
    for (int i = 0; i < n; ++i) Trigger(zindle::EventGoalScored(0, nullptr));
  }

  zindle::QuestDefScoreGoals* definition = nullptr;
};

TEST_F(QuestCatalogueTest, AClaimIsLoggedWithItsTimesBeforeNormalHandlersChangeTheQuest) {
  StartManager();
  // A later listener that spends the reward.
  zindle::ZindleGame::EventAggregator()->Register<zindle::EventQuestClaimed>(
      zindle::EventHandler<zindle::EventQuestClaimed>(this, engine::SlotId{7}, [](zindle::EventQuestClaimed& e) {
        // Sets the claimed amount to zero during the same event. If the analytics manager ran
        // after this handler, the line would read coinsGained=0.0 instead of 40.0.
        if (auto* coins = dynamic_cast<zindle::CurrencyRewardInstance*>(e.Quest->GetCompletionReward().get())) {
          coins->Amount = 0.0;
        }
      }));
  std::shared_ptr<zindle::Quest> quest = ThreeGoals();
  Advance(10.0);
  // The third goal completes the quest 10 seconds after it was made, which gives timeToResolve=10.
  // The 4 seconds that follow until the claim give timeToClaim=4.
  Goals(3);
  Advance(4.0);
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventQuestClaimed(quest, false, "QuestsWindow"));
  EXPECT_EQ(Heard(), (Lines{
                         "questResult timeToResolve=10 timeToClaim=4 questName=ScoreThree resolvedFrom=QuestsWindow "
                         R"(timeInGame level=1 coinsGained=40.0 questReward={"coins":"40"} requiredCount=3 numTimesClaimed=0)",
                     }));
}

TEST_F(QuestCatalogueTest, OnlyAPlayersCancelIsLogged) {
  StartManager();
  std::shared_ptr<zindle::Quest> byPlayer = ThreeGoals();
  Advance(6.0);
  // The quest was never completed, so timeToResolve=6 runs up to the cancel and there is no
  // timeToClaim. The line still names the 40 coins of the reward.
  byPlayer->Cancel(zindle::QuestCancelSourceType::User);
  // Cancels that come from the game itself end the quest as well but must leave no line.
  ThreeGoals()->Cancel(zindle::QuestCancelSourceType::Prestige);
  ThreeGoals()->Cancel(zindle::QuestCancelSourceType::DefinitionNotValid);
  EXPECT_EQ(Heard(), (Lines{
                         "questResult timeToResolve=6 questName=ScoreThree resolvedFrom=questCancel timeInGame level=1 "
                         R"(coinsGained=40.0 questReward={"coins":"40"} requiredCount=3 numTimesClaimed=0)",
                     }));
}

// The package and the preset outlive the notifications service, which lets go of them when the
// fixture tears the game down.
class NotificationCatalogueTest : public AnalyticsCatalogueTest {
 protected:
  notifications_test::FakePackage package;
  notifications_test::ScriptedPreset tracked{3, zindle::ScheduleModes::OnSwitchToBackground, std::nullopt};
};

TEST_F(NotificationCatalogueTest, AClickedNotificationIsLoggedByItsTrackingId) {
  tracked.TrackingID = "daily_reminder";
  auto* go = engine::GameObject::Create("notifications");
  go->SetActive(false);
  auto* notifications = go->AddComponent<zindle::NotificationsManager>();
  notifications->RegInGlobalManager = true;
  notifications->MoveUnderGlobalManager = false;
  notifications->Package = &package;
  // The preset is handed over by address, so it has to outlive the service.
  notifications->NotificationPresetsByPriority = {{&tracked}};
  go->SetActive(true);
  StartManager();
  engine::ReceivedNotification click;
  // The click carries only a number. It equals the preset's id, 3, and through that match the line
  // can name the preset's tracking id instead of the number.
  click.id = 3;
  package.OnNotificationClicked.Emit(click);
  EXPECT_EQ(Heard(), (Lines{"notification_clicked id=daily_reminder"}));
}

}  // namespace
