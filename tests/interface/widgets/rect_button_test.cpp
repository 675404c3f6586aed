/*
 * Checks which pointer events count as a click on a RectButton. Taps fed through engine input pass
 * through the event system to the button, so they cover its hit area, while handlers called
 * directly test the button's own filtering and its press, exit and release state. An accepted
 * click reaches a listener that raises a counter, and the tests compare that counter.
 */
#include "interface/widgets/rect_button.h"

#include <gtest/gtest.h>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/input.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::RectButton;

// A 200 x 100 invisible button at (100, 100) on an overlay canvas, with an event system.
class RectButtonTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    button = engine::GameObject::Create("hit", canvasObject->GetTransform())->AddComponent<RectButton>();
    engine::RectTransform* rt = button->rectTransform();
    // With anchors and pivot at zero the rectangle spans x 100 to 300 and y 100 to 200, so a tap
    // at (150, 150) lands inside and one at (50, 50) outside.
    rt->SetAnchorMin(glm::vec2(0.0f));
    rt->SetAnchorMax(glm::vec2(0.0f));
    rt->SetPivot(glm::vec2(0.0f));
    rt->SetSizeDelta({200.0f, 100.0f});
    rt->SetAnchoredPosition({100.0f, 100.0f});
    button->OnClick().Add(engine::Delegate<void()>(this, 1, [this] { ++clicks; }));
    // This frame lets the button start now, since starting clears a press already made.
    Frames(1);
  }

  void Tap(glm::vec2 at, engine::InputButton which = engine::InputButton::Left) {
    engine::Input::PointerDown(at, which);
    // Press and release both come before the one frame, so a whole tap is handled in it.
    engine::Input::PointerUp(at);
    Frames(1);
  }

  static engine::PointerEventData With(engine::InputButton which) {
    engine::PointerEventData data;
    data.button = which;
    return data;
  }

  RectButton* button = nullptr;
  int clicks = 0;
};

TEST_F(RectButtonTest, ItDrawsNothingYetTakesClicksOverItsRectangle) {
  EXPECT_FLOAT_EQ(button->color().a, 0.0f);
  Tap({150.0f, 150.0f});
  EXPECT_EQ(clicks, 1);
  Tap({50.0f, 50.0f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(RectButtonTest, OnlyThePrimaryButtonClicks) {
  Tap({150.0f, 150.0f}, engine::InputButton::Right);
  Tap({150.0f, 150.0f}, engine::InputButton::Middle);
  EXPECT_EQ(clicks, 0);
  engine::PointerEventData right = With(engine::InputButton::Right);
  // The direct call goes past the event system, so the button itself has to turn down a button
  // other than the left one.
  button->OnPointerClick(right);
  EXPECT_EQ(clicks, 0);
}

TEST_F(RectButtonTest, AnInactiveButtonIgnoresClicksAndPresses) {
  button->SetEnabled(false);
  engine::PointerEventData left = With(engine::InputButton::Left);
  button->OnPointerClick(left);
  button->Press();
  Tap({150.0f, 150.0f});
  EXPECT_EQ(clicks, 0);

  // Enabled again, so the inactive object alone has to stop the press.
  button->SetEnabled(true);
  button->GetGameObject()->SetActive(false);
  button->Press();
  EXPECT_EQ(clicks, 0);
}

TEST_F(RectButtonTest, ForwardedPressesClickOnAPrimaryReleaseUnlessThePointerLeft) {
  engine::PointerEventData left = With(engine::InputButton::Left);
  engine::PointerEventData right = With(engine::InputButton::Right);
  EXPECT_FALSE(button->IsDown());

  button->OnPointerDown(left);
  EXPECT_TRUE(button->IsDown());
  button->OnPointerUp(left);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsDown());

  button->OnPointerUp(left);
  EXPECT_EQ(clicks, 1);

  button->OnPointerDown(left);
  button->OnPointerExit(left);
  button->OnPointerUp(left);
  EXPECT_EQ(clicks, 1);

  button->OnPointerDown(left);
  // A release by another button ends the press without a click.
  button->OnPointerUp(right);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsDown());
}

TEST_F(RectButtonTest, StartingClearsAPressMadeBeforeIt) {
  auto* go = Inactive("late");
  auto* late = go->AddComponent<RectButton>();
  engine::PointerEventData left = With(engine::InputButton::Left);
  late->OnPointerDown(left);
  go->SetActive(true);
  Frames(1);
  EXPECT_FALSE(late->IsDown());
}

}  // namespace
