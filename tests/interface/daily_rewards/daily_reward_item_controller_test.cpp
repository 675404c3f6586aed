// A day item's mapping of its states to reward frames and day terms.

#include "interface/daily_rewards/daily_reward_item_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using zindle::DailyRewardItemController;
using zindle::RewardFrameState;
using State = DailyRewardItemController::State;

TEST(DailyRewardItemControllerTest, EachStateHasItsFrameAndItsTermAndOtherValuesAreRefused) {
  EXPECT_EQ(DailyRewardItemController::StateToFrameState(State::NotReady), RewardFrameState::NotClaimable);
  EXPECT_EQ(DailyRewardItemController::StateToFrameState(State::Claimable), RewardFrameState::Claimable);
  EXPECT_EQ(DailyRewardItemController::StateToFrameState(State::Claimed), RewardFrameState::Consumed);
  EXPECT_EQ(DailyRewardItemController::StateToFrameState(State::Timer),
            RewardFrameState::HighlightedNotClaimable);
  // No enumerator has the value 7, so the cast builds a state that the mapping does not know. It
  // has to throw and must not fall back to one of the frames.
  EXPECT_THROW(DailyRewardItemController::StateToFrameState(static_cast<State>(7)), std::out_of_range);
}

TEST(DailyRewardItemControllerTest, TheLabelSaysNextWhileWaitingTodayWhenClaimableAndTheDayOtherwise) {
  engine::Player player;
  auto* item = engine::GameObject::Create("Day")->AddComponent<DailyRewardItemController>();
  item->TermDayNumber = "DailyDay";
  item->TermToday = "DailyToday";
  item->TermNext = "DailyNext";
  EXPECT_EQ(item->GetDayTermByState(State::Timer), "DailyNext");
  EXPECT_EQ(item->GetDayTermByState(State::Claimable), "DailyToday");
  EXPECT_EQ(item->GetDayTermByState(State::Claimed), "DailyDay");
  // Claimed and NotReady share the day term, so the label alone cannot tell them apart. Their
  // frames do, Consumed against NotClaimable.
  EXPECT_EQ(item->GetDayTermByState(State::NotReady), "DailyDay");
  // The item has no button, display or looks set and the reward is null, so the bad state must be
  // reported as std::out_of_range even on an item with nothing wired up.
  EXPECT_THROW(item->SetupReward(static_cast<State>(-1), nullptr, 1), std::out_of_range);
}

}  // namespace
