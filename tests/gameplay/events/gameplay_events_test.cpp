#include "gameplay/events/a_stage_event.h"
#include "gameplay/events/event_character_collision.h"
#include "gameplay/events/event_gift_result.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_will_change.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/events/event_update_offer_result.h"
#include "gameplay/events/skin_purchase_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"

namespace {

using namespace zindle;

// The objects events point at are only passed through; distinct addresses stand in for them.
template <class T>
T* Stand(int& slot) {
  // The result may be compared and passed on but must not be dereferenced, since an int lies
  // behind it.
  return reinterpret_cast<T*>(&slot);
}

// One slot for each pointer below. If two shared a slot, mixed-up arguments such as the two skins
// would still compare equal. A further pointer needs a larger array.
int g_slots[6];
Stage* const kStage = Stand<Stage>(g_slots[0]);
Level* const kLevel = Stand<Level>(g_slots[1]);
SkinDefinition* const kSkin = Stand<SkinDefinition>(g_slots[2]);
SkinDefinition* const kOtherSkin = Stand<SkinDefinition>(g_slots[3]);
AZindleRewardInstance* const kReward = Stand<AZindleRewardInstance>(g_slots[4]);
EmoteController* const kFigure = Stand<EmoteController>(g_slots[5]);

TEST(GameplayEvents, ConstructorsFillTheFieldsInTheirOwnArgumentOrder) {
  // The three numbers differ, and so do the two flags, so swapped arguments or fields would show
  // up.
  const EventReviveOfferResult revive(kStage, 4, 2, 5, true, false);
  EXPECT_EQ(revive.Stage, kStage);
  EXPECT_EQ(revive.LevelIndex, 4);
  EXPECT_EQ(revive.StageIndex, 2);
  EXPECT_EQ(revive.LevelStageCount, 5);
  EXPECT_TRUE(revive.WatchedVideo);
  EXPECT_FALSE(revive.WasVideoAvailable);

  const EventUpdateOfferResult offer(kReward, true, false);
  EXPECT_EQ(offer.Reward, kReward);
  EXPECT_TRUE(offer.Accepted);
  EXPECT_FALSE(offer.IsForcedUpdate);

  // The flags are the other way round from those above: a miss that is marked as a cheat.
  const EventShotResult shot(kStage, 1, 0, false, true);
  EXPECT_FALSE(shot.IsSuccess);
  EXPECT_TRUE(shot.IsCheat);

  // Here the index comes first and the stage second, the reverse of the events above that take a
  // stage.
  const EventGoalScored goal(3, kStage);
  EXPECT_EQ(goal.StageIndex, 3);
  EXPECT_EQ(goal.Stage, kStage);

  // A null previous level is valid: there is none before the first level.
  const EventLevelWillChange first(0, nullptr);
  EXPECT_EQ(first.PrevLevel, nullptr);
  const EventLevelChanged changed(1, kLevel);
  EXPECT_EQ(changed.Level, kLevel);

  const EventSkinShopAction bought(SkinPurchaseType::PurchaseForCoins, kSkin, 500, 0, kOtherSkin);
  // Compares addresses, so the event must refer to the shared purchase type and not hold a copy of
  // it.
  EXPECT_EQ(&bought.PurchaseType, &SkinPurchaseType::PurchaseForCoins);
  EXPECT_EQ(bought.Skin, kSkin);
  EXPECT_EQ(bought.CoinsSpent, 500);
  EXPECT_EQ(bought.CoinsGained, 0);
  EXPECT_EQ(bought.HighlightedSkin, kOtherSkin);

  const EventGiftResult gift(true, kReward);
  EXPECT_TRUE(gift.Claimed);
  EXPECT_EQ(gift.Reward, kReward);

  const EventCharacterCollision hit(kFigure, kStage);
  EXPECT_EQ(hit.EmoteController, kFigure);
  EXPECT_EQ(hit.Stage, kStage);
}

TEST(GameplayEvents, TwoPurchaseTypesComparedByIdentity) {
  EXPECT_EQ(SkinPurchaseType::PurchaseForCoins.AnalyticsID, "coins");
  EXPECT_EQ(SkinPurchaseType::RandomFromGift.AnalyticsID, "random");
  EXPECT_NE(&SkinPurchaseType::PurchaseForCoins, &SkinPurchaseType::RandomFromGift);
}

// Records who got what; each member is its own subscription identity.
struct Listener {
  // Not owned. Listeners that share one log show the order in which they ran.
  std::vector<std::string>* log;
  std::string name;
  void OnShotResult(EventShotResult& e) {
    log->push_back(name + (e.IsSuccess ? " success" : " miss") + (e.IsCheat ? " cheat" : ""));
  }
  void OnStageEvent(AStageEvent&) { log->push_back(name + " any stage event"); }
  void OnMissedGoal(EventMissedGoal&) { log->push_back(name + " missed"); }
};

// Handlers are found by the event's exact type. The one registered under AStageEvent stays silent
// for both events, which is why the expected log has no "any stage event" line.
TEST(GameplayEvents, EventReachesOnlyHandlersOfItsOwnType) {
  EventAggregator bus;
  std::vector<std::string> log;
  Listener l{&log, "l"};
  bus.Register<EventShotResult>({&l, &Listener::OnShotResult});
  bus.Register<AStageEvent>({&l, &Listener::OnStageEvent});
  bus.Register<EventMissedGoal>({&l, &Listener::OnMissedGoal});

  EventShotResult shot(kStage, 0, 0, true, false);
  bus.Trigger(shot);
  EventMissedGoal missed(kStage, 0, 1);
  bus.Trigger(missed);
  EXPECT_EQ(log, (std::vector<std::string>{"l success", "l missed"}));
}

// The gift pickup registers a one-shot shot-result handler during play; the level manager
// registered when it woke. Both at Normal: the newer runs first, once.
TEST(GameplayEvents, HandlerRegisteredDuringPlayRunsBeforeTheLevelManagersOnce) {
  EventAggregator bus;
  std::vector<std::string> log;
  Listener levelManager{&log, "level manager"};
  Listener giftPickup{&log, "gift pickup"};
  bus.Register<EventShotResult>({&levelManager, &Listener::OnShotResult}, HandlerPriority::Normal);
  // The last argument makes the handler run once. It hears the first result before the level
  // manager does, and by the second result it is gone, leaving the level manager's line alone.
  bus.Register<EventShotResult>({&giftPickup, &Listener::OnShotResult}, HandlerPriority::Normal, true);

  EventShotResult first(kStage, 2, 0, true, false);
  bus.Trigger(first);
  EventShotResult skip(kStage, 2, 1, true, true);
  bus.Trigger(skip);
  EXPECT_EQ(log, (std::vector<std::string>{"gift pickup success", "level manager success",
                                           "level manager success cheat"}));
}

}  // namespace
