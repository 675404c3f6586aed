/*
 * Checks the shake that a followed currency change gives to a transform. A credit to the manager
 * reaches the controller, whose change event makes the punch start its tweens on the transform,
 * and the frames stepped by hand move them on. The fixture links the controller to gems and shows
 * it before the first credit, since nothing would be followed otherwise.
 */
#include <glm/gtc/quaternion.hpp>

#include "core/saving/dirty_flag.h"
#include "economy/currency_display/currency_display_punch.h"
#include "tests/support/display_test_support.h"

namespace display_test {
namespace {

using zindle::DirtyFlag;

class CurrencyDisplayPunchTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    manager = MakeManager({coins, gems});
    controller = MakeDisplay<zindle::GlobalCurrencyController>("counter", false);
    shaken = engine::GameObject::Create("shaken")->GetTransform();
    shaken->SetPosition({3.0f, 4.0f, 0.0f});
    engine::GameObject* go = controller->GetGameObject();
    // Inactive while the punch is added, so that AnimatedTransform is in place before the object
    // comes alive.
    go->SetActive(false);
    punch = go->AddComponent<zindle::CurrencyDisplayPunch>();
    punch->AnimatedTransform = shaken;
    go->SetActive(true);
    controller->SetCurrencyDefinition(gems);
    controller->OnShowView(nullptr);
  }
  zindle::CurrencyManager* manager = nullptr;
  zindle::GlobalCurrencyController* controller = nullptr;
  zindle::CurrencyDisplayPunch* punch = nullptr;
  engine::Transform* shaken = nullptr;
};

TEST_F(CurrencyDisplayPunchTest, EachFollowedChangeShakesTheTransformWhichComesBackToRest) {
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(engine::Tweens::TotalActive(), 2) << "a rotation and a position punch";
  Frames(3);
  EXPECT_NE(shaken->position(), glm::vec3(3.0f, 4.0f, 0.0f));
  EXPECT_GT(glm::angle(shaken->localRotation()), 1e-4f);
  // A second change while the first still swings: both add up and both end at rest.
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  // Two tweens for each change: the second pair joins the first instead of replacing it.
  EXPECT_EQ(engine::Tweens::TotalActive(), 4);
  Frames(20);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
  const glm::vec3 p = shaken->position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 4.0f, 1e-4f);
  EXPECT_NEAR(glm::angle(shaken->localRotation()), 0.0f, 1e-3f);
}

// The lean is measured from straight up towards negative x, so a step of (-1, 1) counts as 45
// degrees and (0, 1) as 0.
TEST_F(CurrencyDisplayPunchTest, ThePositionPunchLeansTenToFortyFiveDegreesOffUp) {
  // The swing starts along the punch vector: a first step short against its vibrato shows the
  // direction.
  player_->SetManualDelta(0.001f);
  for (int i = 0; i < 20; ++i) {
    // Read anew in each round, so the step is measured from where the transform rests now.
    const glm::vec3 before = shaken->position();
    punch->PunchTransform();
    Frames(1);
    const glm::vec3 step = shaken->position() - before;
    ASSERT_GT(glm::length(step), 0.0f);
    const float degrees = glm::degrees(std::atan2(-step.x, step.y));
    EXPECT_GE(degrees, 10.0f - 1e-3f);
    EXPECT_LE(degrees, 45.0f + 1e-3f);
    // Lets the swing die down, or the next first step would mix two punches.
    Frames(300);
  }
}

TEST_F(CurrencyDisplayPunchTest, DestroyedPunchNoLongerListens) {
  // Only the punch component goes. The controller still follows gems, so a handler left behind
  // would start tweens here.
  engine::DestroyImmediate(punch);
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
}

}  // namespace
}  // namespace display_test
