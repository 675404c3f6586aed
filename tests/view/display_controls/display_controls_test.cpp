/*
 * Exercises two settings controls: a toggle that switches the target frame rate between 60 and 30
 * through animator states, and a button that cycles the render scale and names it in a label. Each
 * fixture wires its control on an inactive object below a shared window, and showing or hiding
 * that window decides whether clicks count. Results are read back from the frame rate setter, the
 * saved preferences, the resolution service and the engine components. The target rate and the
 * preferences outlive a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/display_settings/display_settings.h"
#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/preferences.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_data.h"
#include "view/display_controls/display_controls.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "tests/support/data_directory.h"

namespace {

using engine::GameObject;
using namespace zindle;
using Scale = DynamicResolutionController::DynamicScale;

class DisplayControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeFreshDataDirectory("zindle-view-display");
    ASSERT_FALSE(dir_.empty());
    DomainReloadHandler::OnRuntimeLoad();
    // The target rate belongs to the whole process, so set-up and tear-down both put it back to
    // the same value; otherwise one test's 30 or 45 would leak into the next.
    engine::Application::SetTargetFrameRate(-1);
    player = std::make_unique<engine::Player>();
    // A parent that shows its children, standing in for the settings window.
    GameObject* w = GameObject::Create("window");
    window = w->AddComponent<BaseParentViewBehaviour>();
  }
  void TearDown() override {
    // The player goes first, so the scene is finished before the preferences are cleared and the
    // data directory is left.
    player.reset();
    engine::PlayerPrefs::Reset();
    engine::Application::SetTargetFrameRate(-1);
    test_support::LeaveDataDirectory(dir_);
  }
  // Hands the event straight to the button, with no pointer position or raycast, so only the
  // button and its listeners decide what happens.
  void Click(engine::Button* b) {
    engine::PointerEventData data;
    b->OnPointerClick(data);
  }
  // Looks at layer 0 only, where the toggle fixture's states are expected to play.
  static bool InState(engine::Animator* a, const char* name) {
    return a->GetCurrentAnimatorStateInfo(0).IsName(name);
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player;
  // A plain pointer into the scene; the fixture does not own the component and must not delete it.
  BaseParentViewBehaviour* window = nullptr;
};

class FrameRateToggleTest : public DisplayControlsTest {
 protected:
  void SetUp() override {
    DisplayControlsTest::SetUp();
    GameObject* go = GameObject::Create("fps", window->GetTransform());
    // Kept inactive until every reference and state name is set, so the toggle wakes fully wired.
    go->SetActive(false);
    animator = go->AddComponent<engine::Animator>();
    engine::AnimatorController c;
    for (const char* s : {"Rest60", "To60", "To30", "Rest30"}) c.AddState(s);
    animator->SetRuntimeAnimatorController(std::move(c));
    button = go->AddComponent<engine::Button>();
    toggle = go->AddComponent<FrameRateAnimatedToggleDisplay>();
    toggle->Animator = animator;
    toggle->Button = button;
    // Animation 1 leads to 60 and animation 2 to 30. The End names are the resting looks, used
    // when the view appears without a click; a click plays the moving state instead.
    toggle->ToggleAnimation1ID = "To60";
    toggle->ToggleAnimation2ID = "To30";
    toggle->ToggleAnimation1EndID = "Rest60";
    toggle->ToggleAnimation2EndID = "Rest30";
    go->SetActive(true);
  }
  engine::Animator* animator = nullptr;
  engine::Button* button = nullptr;
  FrameRateAnimatedToggleDisplay* toggle = nullptr;
};

TEST_F(FrameRateToggleTest, ShowsTheRestingStateAndClicksSwitchBetween60And30) {
  // With no saved preference this leaves the target at 60, which the resting look and the first
  // click depend on: 60 goes to 30 and is saved, then 30 goes back to 60.
  FrameRateSetter::OnRuntimeMethodLoad();
  window->OnShowView(nullptr);
  EXPECT_TRUE(toggle->IsVisible());
  EXPECT_TRUE(InState(animator, "Rest60"));
  Click(button);
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 30);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(FrameRateSetter::TargetFpsID), 30);
  EXPECT_TRUE(InState(animator, "To30"));
  Click(button);
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 60);
  EXPECT_TRUE(InState(animator, "To60"));
}

TEST_F(FrameRateToggleTest, AnyRateOtherThan60ShowsThe30LookAndAClickSets60) {
  // 45 is neither of the two choices. The toggle asks only whether the rate is 60, so 45 gets the
  // 30 look and a click goes to 60, not to 30. The setter's load step is left out here, so it
  // cannot replace the 45.
  engine::Application::SetTargetFrameRate(45);
  window->OnShowView(nullptr);
  EXPECT_TRUE(InState(animator, "Rest30"));
  Click(button);
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 60);
}

TEST_F(FrameRateToggleTest, ClicksAreIgnoredWhileHiddenAndAfterDestruction) {
  FrameRateSetter::OnRuntimeMethodLoad();
  window->OnShowView(nullptr);
  window->OnHideView(nullptr);
  Click(button);
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 60);
  window->OnShowView(nullptr);
  // Shown twice in a row on purpose: a second subscription would make one click switch 60 to 30
  // and straight back to 60.
  window->OnShowView(nullptr);
  Click(button);
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 30);  // one subscription, one switch
  // Only the toggle is destroyed; the button lives on and can still be clicked, so a listener left
  // behind would show up as a change from 30.
  engine::DestroyImmediate(toggle);
  Click(button);
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 30);
}

class RenderScaleControlTest : public DisplayControlsTest {
 protected:
  void SetUp() override {
    DisplayControlsTest::SetUp();
    GameObject* go = GameObject::Create("scale", window->GetTransform());
    go->SetActive(false);
    text = go->AddComponent<engine::Text>();
    button = go->AddComponent<engine::Button>();
    control = go->AddComponent<DynamicResolutionController>();
    control->StateText = text;
    control->Button = button;
    go->SetActive(true);
    // Linked to the window by hand here, whereas the toggle fixture leaves linking to the wake
    // below the window.
    window->LinkViewBehavior(control);
  }
  // Creates the game root and the resolution service, then runs one player step so both can start
  // before the service is used. A test that does not call this sees the control without its
  // service.
  DynamicResolution* StartService() {
    GameObject::Create("root")->AddComponent<DefaultGame>();
    DynamicResolution* dr = GameObject::Create("dr")->AddComponent<DynamicResolution>();
    player->Step();
    return dr;
  }
  engine::Text* text = nullptr;
  engine::Button* button = nullptr;
  DynamicResolutionController* control = nullptr;
};

TEST_F(RenderScaleControlTest, CyclesFullHalfQuarterFullFromAFreshInstall) {
  DynamicResolution* dr = StartService();
  window->OnShowView(nullptr);
  EXPECT_EQ(text->text(), "Full");
  const struct {
    float factor;
    const char* shown;
  } steps[] = {{0.5f, "Half"}, {0.25f, "Quarter"}, {1.0f, "Full"}};
  // Each click moves one step from the current factor: 1.0 to 0.5, 0.5 to 0.25, and 0.25 round to
  // 1.0. The factor and the label are checked together, so they cannot drift apart.
  for (const auto& s : steps) {
    Click(button);
    EXPECT_FLOAT_EQ(dr->DynamicResolutionFactor(), s.factor);
    EXPECT_EQ(text->text(), s.shown);
  }
}

TEST_F(RenderScaleControlTest, LimitsAndInBetweenFactorsDecideTheScale) {
  DynamicResolution* dr = StartService();
  // The lower limit of 0.5 raises the requested 0.25 to 0.5, and the control names the factor that
  // was really applied, so it reads Half.
  dr->FactorLimits = {0.5f, 1.0f};
  dr->SetDynamicResolutionFactor(0.25f);
  EXPECT_FLOAT_EQ(dr->DynamicResolutionFactor(), 0.5f);
  EXPECT_EQ(control->GetCurrentScale(), Scale::Half);

  dr->FactorLimits = {0.25f, 1.0f};
  // 0.3 lies between Quarter and Half and counts as Half, so the next click goes on to 0.25. Had
  // it counted as Quarter, the click would have wrapped round to 1.0.
  dr->SetDynamicResolutionFactor(0.3f);
  EXPECT_EQ(control->GetCurrentScale(), Scale::Half);
  window->OnShowView(nullptr);
  Click(button);
  EXPECT_FLOAT_EQ(dr->DynamicResolutionFactor(), 0.25f);
  EXPECT_EQ(text->text(), "Quarter");
}

TEST_F(RenderScaleControlTest, WithoutTheServiceItShowsUnavailableAndDoesNothing) {
  window->OnShowView(nullptr);
  EXPECT_EQ(text->text(), "Unavailable");
  Click(button);
  EXPECT_EQ(text->text(), "Unavailable");

  DynamicResolution* dr = StartService();
  // The label was written while there was no service, so the test asks for a redraw once the
  // service has started.
  control->UpdateGraphic();
  EXPECT_EQ(text->text(), "Full");
  // The destroy is deferred, so the step below carries it out. Afterwards the scale reads
  // Unavailable at once, but the label keeps its last text until something redraws it.
  engine::Destroy(dr->GetGameObject());
  player->Step();
  EXPECT_EQ(control->GetCurrentScale(), Scale::Unavailable);
  Click(button);
  EXPECT_EQ(text->text(), "Full");  // nothing changed, not even the label
}

TEST_F(RenderScaleControlTest, HiddenControlIgnoresClicks) {
  DynamicResolution* dr = StartService();
  window->OnShowView(nullptr);
  window->OnHideView(nullptr);
  // A click that counted would have lowered the factor from 1.0 to 0.5.
  Click(button);
  EXPECT_FLOAT_EQ(dr->DynamicResolutionFactor(), 1.0f);
}

}  // namespace
