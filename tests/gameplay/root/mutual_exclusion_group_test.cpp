/*
 * Registers scene components of differing priority with one group and checks which of them the
 * group switches on. In both tests the lower number wins: the member with 1 becomes active and the
 * one with 2 does not. The tests act through RegisterView, UnregisterView and UpdateVisibility,
 * then read the outcome from the flags the group sets on its members and from its list of
 * registered instances.
 */
#include "gameplay/root/mutual_exclusion_group.h"

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "tests/support/view_scene_fixture.h"

namespace {

// A member that never unregisters itself, as one whose owner forgot to.
class BareMember : public engine::Behaviour, public zindle::IMutuallyExclusiveInstance {
 public:
  int priority = 0;
  bool active = false;
  int switches = 0;
  bool IsActiveMutex() const override { return active; }
  void SetActiveMutex(bool a) override {
    active = a;
    ++switches;
  }
  int GetPriorityForMutex() const override { return priority; }
};

class MutualExclusionGroupTest : public viewtest::SceneTest {
 protected:
  BareMember* Member(int priority) {
    auto* m = engine::GameObject::Create("member")->AddComponent<BareMember>();
    m->priority = priority;
    return m;
  }
  zindle::MutualExclusionGroup group;
};

TEST_F(MutualExclusionGroupTest, ADeadMemberIsDroppedInsteadOfWinning) {
  BareMember* dead = Member(1);
  BareMember* alive = Member(2);
  group.RegisterView(dead);
  group.RegisterView(alive);
  ASSERT_TRUE(dead->active);
  ASSERT_FALSE(alive->active);

  // No UnregisterView comes before this, so UpdateVisibility has to notice the destroyed member by
  // itself and pass the active state on.
  engine::DestroyImmediate(dead->GetGameObject());
  group.UpdateVisibility();
  EXPECT_TRUE(alive->active);
  ASSERT_EQ(group.RegisteredInstances().size(), 1u);
  EXPECT_EQ(group.RegisteredInstances()[0], alive);
}

TEST_F(MutualExclusionGroupTest, UnregisteringRemovesOneEntryAndReevaluates) {
  BareMember* a = Member(1);
  BareMember* b = Member(2);
  group.RegisterView(a);
  group.RegisterView(a);
  group.RegisterView(b);
  group.UnregisterView(a);
  // The second entry of a is still there and still wins.
  EXPECT_TRUE(a->active);
  EXPECT_FALSE(b->active);
  group.UnregisterView(a);
  EXPECT_FALSE(a->active);
  EXPECT_TRUE(b->active);
}

}  // namespace
