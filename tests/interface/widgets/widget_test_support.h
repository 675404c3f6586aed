#pragma once
// A fresh run per test for the interface widgets: the view fixture (reload reset, no tweens, a
// manual clock of 0.125 s frames), a fresh screen and input, and a parent view that the test shows
// and hides, under which widget views are made.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/input.h"
#include "tests/support/view_scene_fixture.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace widgettest {

class WidgetTest : public viewtest::SceneTest {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    engine::Input::Reset();
    viewtest::SceneTest::SetUp();
    parentObject = engine::GameObject::Create("parent");
    parent = parentObject->AddComponent<zindle::BaseParentViewBehaviour>();
  }

  void TearDown() override {
    viewtest::SceneTest::TearDown();
    engine::Input::Reset();
    engine::Screen::Reset();
  }

  // A view of type V on a new object under the parent, wired by the callback before it wakes.
  template <class V, class Wire>
  V* MakeView(const std::string& name, Wire&& wire) {
    engine::GameObject* go = Inactive(name, parentObject->GetTransform());
    V* view = go->AddComponent<V>();
    wire(*view);
    go->SetActive(true);
    return view;
  }
  template <class V>
  V* MakeView(const std::string& name) {
    return MakeView<V>(name, [](V&) {});
  }

  void Show() { parent->OnShowView(nullptr); }
  void Hide() { parent->OnHideView(nullptr); }

  // Whole frames of the fixture's clock.
  void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  engine::GameObject* parentObject = nullptr;
  zindle::BaseParentViewBehaviour* parent = nullptr;
};

}  // namespace widgettest
