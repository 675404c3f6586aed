/*
 * Checks that of several badges asking to be shown just one is visible, chosen by priority. Badges
 * join a group shared through the game when TrySetActive(true) is called and leave it on
 * TrySetActive(false), on destruction or when a parent is switched off. The tests compare each
 * badge's active state with the number of registered instances, since a badge that stayed
 * registered would keep blocking the others.
 */
#include "interface/alerts/mutually_exclusive_game_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/root/mutual_exclusion_group.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "tests/support/view_scene_fixture.h"

namespace {

using zindle::MutuallyExclusiveGameObject;

class MutexTest : public viewtest::SceneTest {
 protected:
  // Sets the priority before the badge can register, then lets a frame pass. The badge is not in
  // the group yet; TrySetActive(true) puts it there.
  MutuallyExclusiveGameObject* Badge(const char* name, int priority) {
    auto* badge = engine::GameObject::Create(name)->AddComponent<MutuallyExclusiveGameObject>();
    badge->PriorityForMutex = priority;
    Frames(1);
    return badge;
  }
  static bool On(const MutuallyExclusiveGameObject* badge) { return badge->GetGameObject()->activeSelf(); }
  static zindle::MutualExclusionGroup& Group() { return *zindle::ZindleGame::HintMutexGroup(); }
};

TEST_F(MutexTest, OnlyTheSmallestPriorityShowsAndTheNextTakesOverWhenItStops) {
  MutuallyExclusiveGameObject* three = Badge("three", 3);
  MutuallyExclusiveGameObject* one = Badge("one", 1);
  MutuallyExclusiveGameObject* two = Badge("two", 2);
  // Registered as 3, 1, 2, so neither the first nor the last to arrive is the expected winner.
  for (MutuallyExclusiveGameObject* badge : {three, one, two}) badge->TrySetActive(true);
  EXPECT_EQ((std::vector<bool>{On(three), On(one), On(two)}), (std::vector<bool>{false, true, false}));

  one->TrySetActive(false);
  EXPECT_EQ((std::vector<bool>{On(three), On(one), On(two)}), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Group().RegisteredInstances().size(), 2u);
}

TEST_F(MutexTest, EqualPrioritiesKeepTheirRegistrationOrder) {
  MutuallyExclusiveGameObject* first = Badge("first", 1);
  MutuallyExclusiveGameObject* second = Badge("second", 1);
  first->TrySetActive(true);
  second->TrySetActive(true);
  EXPECT_TRUE(On(first));
  EXPECT_FALSE(On(second));
}

// The object is switched on directly, past the group, so hiding it has no registration to remove.
// The count stays at 1 for the other badge.
TEST_F(MutexTest, AnUnregisteredBadgeAskedToHideIsSwitchedOffWithoutTouchingTheGroup) {
  MutuallyExclusiveGameObject* shown = Badge("shown", 5);
  MutuallyExclusiveGameObject* other = Badge("other", 1);
  other->TrySetActive(true);
  shown->GetGameObject()->SetActive(true);
  shown->TrySetActive(false);
  EXPECT_FALSE(On(shown));
  EXPECT_TRUE(On(other));
  EXPECT_EQ(Group().RegisteredInstances().size(), 1u);
}

// A badge destroyed with its screen must not keep winning.
TEST_F(MutexTest, ADestroyedOrDisabledWinnerLeavesTheGroupAndTheNextBadgeShows) {
  MutuallyExclusiveGameObject* winner = Badge("winner", 1);
  MutuallyExclusiveGameObject* next = Badge("next", 2);
  MutuallyExclusiveGameObject* last = Badge("last", 3);
  for (MutuallyExclusiveGameObject* badge : {winner, next, last}) badge->TrySetActive(true);
  ASSERT_TRUE(On(winner));

  engine::Destroy(winner->GetGameObject());
  // Destruction is carried out with the frame; the group then drops from three to two and promotes
  // priority 2.
  Frames(1);
  EXPECT_TRUE(On(next));
  EXPECT_EQ(Group().RegisteredInstances().size(), 2u);

  // Its screen hidden: the parent's deactivation makes it leave too.
  auto* screen = engine::GameObject::Create("screen");
  next->GetTransform()->SetParent(screen->GetTransform());
  // No TrySetActive() call and no frame in between: the switch to the last badge happens within
  // the deactivation itself.
  screen->SetActive(false);
  EXPECT_TRUE(On(last));
  EXPECT_FALSE(next->IsMutexRegistered());
  EXPECT_EQ(Group().RegisteredInstances().size(), 1u);
}

}  // namespace
