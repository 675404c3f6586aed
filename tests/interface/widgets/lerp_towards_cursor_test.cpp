/*
 * Checks a decoration that moves a fixed share of the way towards a target each frame while it is
 * shown. The target lies in the pointer's direction and fades to the origin as the squared
 * distance nears a limit. The tests give the pointer as an offset from the screen's middle, step
 * frames and compare the anchored position with the hand-worked value.
 */
#include "interface/widgets/lerp_towards_cursor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::LerpTowardsCursor;

// A decoration in a rectangle centred on an overlay canvas: the parent's origin is the middle of
// the screen.
class LerpTowardsCursorTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    parentObject->GetTransform()->SetParent(canvasObject->GetTransform(), false);
    engine::RectTransform::Ensure(parentObject);
    lean = MakeView<LerpTowardsCursor>("lean", [](LerpTowardsCursor& l) { engine::RectTransform::Ensure(l.GetGameObject()); });
    rect = lean->GetComponent<engine::RectTransform>();
    centre = glm::vec2(engine::Screen::width(), engine::Screen::height()) * 0.5f;
  }

  // Moves the pointer and runs one frame, so one call is exactly one step of the motion.
  void PointAt(glm::vec2 fromCentre) {
    engine::Input::PointerMove(centre + fromCentre);
    Frames(1);
  }

  LerpTowardsCursor* lean = nullptr;
  engine::RectTransform* rect = nullptr;
  glm::vec2 centre{0.0f};
};

TEST_F(LerpTowardsCursorTest, ItLeansPartOfTheWayTowardsANearPointerEveryFrame) {
  Show();
  // |p|^2 = 30000: k = 0.9, target = p * 0.45.
  const glm::vec2 p(100.0f, 141.421356f);
  // The fade is 1 - 30000 / 300000 = 0.9, and half of it gives 0.45. One frame covers 0.3 of the
  // remaining way, so 0.7 is left after one step and 0.49 after two.
  const glm::vec2 target = p * 0.45f;
  PointAt(p);
  EXPECT_NEAR(rect->anchoredPosition().x, target.x * 0.3f, 0.05f);
  EXPECT_NEAR(rect->anchoredPosition().y, target.y * 0.3f, 0.05f);
  Frames(1);
  EXPECT_NEAR(rect->anchoredPosition().x, target.x * (1.0f - 0.7f * 0.7f), 0.05f);
  Frames(60);
  EXPECT_NEAR(rect->anchoredPosition().x, target.x, 0.05f);
  EXPECT_NEAR(rect->anchoredPosition().y, target.y, 0.05f);
}

TEST_F(LerpTowardsCursorTest, APointerAtTheReachOrBeyondPullsTowardsTheOrigin) {
  Show();
  rect->SetAnchoredPosition({100.0f, -50.0f});
  // The first distance lies just past the reach of about 547.7, the second far beyond it. Without
  // a lower bound the fade at 900 would be 1 - 810000 / 300000 = -1.7, pushing the decoration away
  // from the pointer. With the origin as target, one step turns 100 into 70 and -50 into -35.
  for (float distance : {std::sqrt(300000.0f) + 0.01f, 900.0f}) {
    rect->SetAnchoredPosition({100.0f, -50.0f});
    PointAt({0.0f, distance});
    EXPECT_NEAR(rect->anchoredPosition().x, 70.0f, 1e-3f) << distance;
    EXPECT_NEAR(rect->anchoredPosition().y, -35.0f, 1e-3f) << distance;
  }
}

// Covers both a decoration that was never shown and one shown and hidden again. No frame runs
// between Show and Hide, so the position must still be exact.
TEST_F(LerpTowardsCursorTest, AHiddenDecorationStaysWhereItIs) {
  rect->SetAnchoredPosition({10.0f, 20.0f});
  PointAt({50.0f, 50.0f});
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(10.0f, 20.0f));
  Show();
  Hide();
  PointAt({60.0f, 60.0f});
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(10.0f, 20.0f));
}

TEST_F(LerpTowardsCursorTest, NoReachLeansNowhere) {
  Show();
  // A zero limit with the pointer at the centre would make the fade 0 / 0. The result must be a
  // plain step to the origin, 10 to 7, and not a NaN that would stick in the position.
  lean->MaxDistanceSq = 0.0f;
  rect->SetAnchoredPosition({10.0f, 0.0f});
  PointAt({0.0f, 0.0f});
  EXPECT_NEAR(rect->anchoredPosition().x, 7.0f, 1e-4f);
  EXPECT_FALSE(std::isnan(rect->anchoredPosition().y));
}

}  // namespace
