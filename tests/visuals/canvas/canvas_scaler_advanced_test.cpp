/*
 * Checks how two scalers shrink and lift their scroll items to make room for a strip at the bottom
 * of the screen. MakeShifter builds a canvas object with one child item and a strip of 200, then a
 * test calls Refresh and reads the item's transform. The tests use no fixture, so those that set
 * the resolution reset it themselves.
 */
#include "visuals/canvas/canvas_scaler_advanced.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"

namespace {

using zindle::visuals::CanvasScalerAdvanced;
using zindle::visuals::CanvasScalerShiftY;

// Returns the scaler and hands the child back through item, replacing what the caller held there.
// The fields are filled in while the object is inactive, so activation already sees them. The odd
// z values, 7 and 3, reveal any write to that axis.
template <class T>
T* MakeShifter(engine::GameObject*& item, bool withScaler) {
  engine::GameObject* go = engine::GameObject::Create("ui");
  go->SetActive(false);
  if (withScaler) {
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::CanvasScaler>();
  }
  auto* s = go->AddComponent<T>();
  item = engine::GameObject::Create("item", go->GetTransform());
  item->GetTransform()->SetLocalPosition({5, 5, 7});
  item->GetTransform()->SetLocalScale({1, 1, 3});
  s->_ScrollItems = {item};
  s->_ShiftYBottom = 200.0f;
  go->SetActive(true);
  return s;
}

TEST(CanvasScalerAdvancedTest, ItemsShrinkAndLiftForTheBottomStrip) {
  engine::Player player;
  engine::Screen::SetResolution(1080, 2000);
  engine::GameObject* item = nullptr;
  auto* s = MakeShifter<CanvasScalerAdvanced>(item, true);
  s->Refresh();
  // The factor is (2000 - 200) / 2000 = 0.9. The lift of 90 equals 0.9 times half the strip, x is
  // centred to 0, and z keeps its values.
  EXPECT_EQ(item->GetTransform()->localScale(), glm::vec3(0.9f, 0.9f, 3));
  EXPECT_EQ(item->GetTransform()->localPosition(), glm::vec3(0, 90, 7));
  engine::Screen::Reset();
}

TEST(CanvasScalerAdvancedTest, ShiftYUsesItsOwnThresholdAndKeepsTheFactor) {
  engine::Player player;
  engine::Screen::SetResolution(1080, 2000);
  engine::GameObject* item = nullptr;
  auto* s = MakeShifter<CanvasScalerShiftY>(item, true);
  s->Refresh();
  EXPECT_FLOAT_EQ(s->_ScaleFactor, 0.9f);
  // The shrink is the same 0.9 as for the other scaler, but the lift is just 480 / 2000 * 100 =
  // 24.
  EXPECT_FLOAT_EQ(item->GetTransform()->localPosition().y, 480.0f / 2000.0f * 100.0f);
  // A short screen lifts by half the strip.
  engine::Screen::SetResolution(400, 400);
  auto* small = MakeShifter<CanvasScalerAdvanced>(item, true);
  small->Refresh();
  EXPECT_FLOAT_EQ(item->GetTransform()->localPosition().y, 100.0f);
  engine::Screen::Reset();
}

TEST(CanvasScalerAdvancedTest, WithoutTheInterfaceScalerNothingMoves) {
  engine::Player player;
  engine::GameObject* item = nullptr;
  // Passing false leaves out both the Canvas and the CanvasScaler, and the item must then keep
  // even its x of 5.
  auto* s = MakeShifter<CanvasScalerAdvanced>(item, false);
  s->Refresh();
  EXPECT_EQ(item->GetTransform()->localPosition(), glm::vec3(5, 5, 7));
}

}  // namespace
