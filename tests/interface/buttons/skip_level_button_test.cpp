// The skip-level offer of the head-up display: when its panel comes in and goes out over a level,
// the try-again-later refusal while a shot is in flight, and the skip a watched video buys.

#include "interface/buttons/skip_level_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/variables/variables.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_skip_level.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/levels_list.h"
#include "gameplay/levels/stage.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "interface/panels/slide_in.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "tests/gameplay/root/root_test_support.h"
#include "tests/interface/buttons/button_test_support.h"
#include "tests/interface/hud/hud_test_support.h"

namespace {

using zindle::SkipLevelButton;
using zindle::SlideState;
using zindle::ZindleGame;
using Lines = std::vector<std::string>;

// Drives the button through the event bus, shared variables and a fake advert service, and reads
// its effect on the panel, the toasts and the level. Tests without a level manager cover the panel
// and the refusal; the skip tests build levels and a manager first, then the button.
class SkipLevelButtonTest : public roottest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    engine::AudioMixer::ResetShared();
    // The event bus is reached through this instance, so it has to exist before a button or a test
    // uses it.
    ZindleGame::CreateInstance();
    hudtest::MakeToastPool(hudtest::RegisterToastTemplate());
    hudtest::MakeHintManager();
    canvas = hudtest::MakeCanvas();
  }
  void TearDown() override {
    button = nullptr;
    RootTest::TearDown();
    // Released after the base teardown, because the level manager holds a plain pointer to the
    // list.
    levels.reset();
  }

  // The button inside its panel on the canvas, wired to the variables, a hint and the level
  // manager when there is one; its start runs in the next frame.
  void MakeButton(zindle::LevelManager* levelManager = nullptr) {
    // The button is a child of the panel: destroying the button leaves the panel in place, while
    // destroying the panel would take the button along.
    engine::RectTransform* panelRect = engine::RectTransform::Create("skip panel", canvas->GetTransform());
    panel = panelRect->GetGameObject()->AddComponent<zindle::SlideInScale>();
    engine::GameObject* go = engine::RectTransform::Create("skip", panelRect->GetTransform())->GetGameObject();
    // Kept inactive while the references are filled in, so the button wakes with its panel,
    // variables and hint in place.
    go->SetActive(false);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    hint = engine::GameObject::Create("hint", go->GetTransform());
    button = go->AddComponent<SkipLevelButton>();
    button->UniqueLocationID = "skip";
    button->_targetCanvasGroup = go->AddComponent<engine::CanvasGroup>();
    button->SlideIn = panel;
    // The level manager gets the address of this same variable, so both see one shot state.
    button->IsShotInProgress = &shotInProgress;
    button->IsAiming = &aiming;
    button->Hint = hint;
    // May be null; the tests of the panel and the refusal do without one.
    button->LevelManager = levelManager;
    go->SetActive(true);
    button->OnShowView(nullptr);
  }

  // Level i has stageCounts[i] stages.
  void MakeLevels(const std::vector<int>& stageCounts) {
    std::vector<zindle::LevelReference> refs;
    for (std::size_t i = 0; i < stageCounts.size(); ++i) {
      const std::string guid = "level-" + std::to_string(i);
      const int stages = stageCounts[i];
      // The template is built when the level is loaded, after this loop has ended, so the guid and
      // stage count are captured by value.
      engine::Resources::RegisterTemplate("levels/" + guid, [guid, stages](engine::GameObject& root) {
        root.SetName(guid);
        auto* level = root.AddComponent<zindle::Level>();
        for (int s = 0; s < stages; ++s) {
          engine::GameObject* go = engine::GameObject::Create(guid + ".s" + std::to_string(s), root.GetTransform());
          auto* stage = go->AddComponent<zindle::Stage>();
          // A stage gets a camera transform of its own, as a child, so it lives and goes with the
          // stage.
          stage->CameraPosition = engine::GameObject::Create("camera", go->GetTransform())->GetTransform();
          level->Stages.emplace_back(stage);
        }
      });
      refs.push_back({guid, "levels/" + guid});
    }
    levels = std::make_unique<zindle::LevelsList>(refs);
  }

  // Call MakeLevels() first: the pointer to the list is read once, here, and would be null before
  // it.
  zindle::LevelManager* MakeLevelManager() {
    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<zindle::LevelManager>();
    manager->Levels = levels.get();
    manager->_currentLevelIndex = &levelIndex;
    manager->_currentStageIndex = &stageIndex;
    manager->_currentStageCount = &stageCount;
    manager->_isShotInProgress = &shotInProgress;
    go->SetActive(true);
    return manager;
  }

  static zindle::EventAggregator* Bus() { return ZindleGame::EventAggregator(); }
  // Plays the answer to the revive offer, which the button takes as the sign that the level has
  // been restarted.
  static void ReviveAnswered() { Bus()->Trigger(zindle::EventReviveOfferResult(nullptr, 0, 0, 3, false, true)); }
  // The flag parts the two ends of an aim: true for one called off, false for one that led to a
  // shot.
  static void AimEnded(bool canceled) { Bus()->Trigger(zindle::EventAimResult(nullptr, 0, 0, canceled)); }
  static void LevelCompleted() { Bus()->Trigger(zindle::EventLevelCompleted(0)); }
  void Press() const { button->Button()->onClick().Invoke(); }
  Lines Toasts() const { return hudtest::TermsOf(hudtest::ShownToasts(canvas)); }
  float Alpha() const { return button->_targetCanvasGroup->alpha(); }

  engine::Canvas* canvas = nullptr;
  zindle::SlideInScale* panel = nullptr;
  engine::GameObject* hint = nullptr;
  SkipLevelButton* button = nullptr;
  std::unique_ptr<zindle::LevelsList> levels;
  Lines skips;
  // Owned by the fixture and passed by address to the button and the level manager. The indices
  // start at -1, so a value of 0 or more shows that the manager has set them.
  zindle::BoolVariable shotInProgress{"IsShotInProgress", false};
  zindle::BoolVariable aiming{"IsAiming", false};
  zindle::IntVariable levelIndex{"CurrentLevelIndex", -1};
  zindle::IntVariable stageIndex{"CurrentStageIndex", -1};
  zindle::IntVariable stageCount{"CurrentStageCount", -1};
};

// ---- the panel over a level ----

TEST_F(SkipLevelButtonTest, ThePanelComesAfterARestartAnswerLeavesForAimsAndShotsAndStaysOutAfterTheLevel) {
  buttontest::MakeAds();
  MakeButton();
  Frames(1);
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  EXPECT_EQ(panel->GetTransform()->localScale(), glm::vec3(0.0f)) << "out of view at once at start";

  struct Step {
    const char* what;
    std::function<void()> act;
    SlideState expected;
  };
  // One run through the rules, where each step builds on the state left by the ones before. The
  // panel comes in on a restart answer, or on a cancelled aim once the level has been restarted.
  // The end of aiming alone does not bring it back, since a shot may follow. Completing the level
  // forgets the restart, so the next cancelled aim has no effect until a new answer comes.
  const std::vector<Step> script = {
      {"cancelled aim before any restart", [] { AimEnded(true); }, SlideState::Out},
      {"restart answered", [] { ReviveAnswered(); }, SlideState::In},
      {"aiming starts", [this] { aiming.SetValue(true); }, SlideState::Out},
      {"aiming stops", [this] { aiming.SetValue(false); }, SlideState::Out},
      {"aim cancelled", [] { AimEnded(true); }, SlideState::In},
      {"aiming again", [this] { aiming.SetValue(true); }, SlideState::Out},
      {"shot taken", [this] {
         // Aiming ends before the result is reported, so the button cannot tell a shot from a
         // cancelled aim until the event arrives.
         aiming.SetValue(false);
         AimEnded(false);
       },
       SlideState::Out},
      {"second restart answer", [] { ReviveAnswered(); }, SlideState::In},
      {"level completed", [] { LevelCompleted(); }, SlideState::Out},
      {"cancelled aim in the next level", [] { AimEnded(true); }, SlideState::Out},
      {"restart answered in the next level", [] { ReviveAnswered(); }, SlideState::In},
  };
  for (const Step& step : script) {
    step.act();
    // Reads the target state, which changes at once; the movement itself takes several frames.
    EXPECT_EQ(panel->CurrentTargetState, step.expected) << step.what;
    Frames(1);
  }
  // The slide runs on and ends in view.
  Frames(8);
  EXPECT_EQ(panel->GetTransform()->localScale(), glm::vec3(1.0f));
}

// ---- a shot in flight ----

TEST_F(SkipLevelButtonTest, APressDuringAShotSaysTryAgainLaterAndRequestsNoVideoUntilTheShotEnds) {
  buttontest::MakeAds();
  MakeButton();
  Frames(1);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(hint->activeSelf());

  shotInProgress.SetValue(true);
  // Dimmed and without its hint, but still pressable: the press below is answered by a toast.
  EXPECT_EQ(Alpha(), 0.5f);
  EXPECT_FALSE(hint->activeSelf());
  Press();
  EXPECT_EQ(Toasts(), (Lines{hudtest::kTryAgainLater}));
  EXPECT_TRUE(buttontest::TakeRequests().empty());
  // A refused press must not leave the button waiting for a video, or the press after the shot
  // would be ignored.
  EXPECT_FALSE(button->IsAwaitingResult());

  shotInProgress.SetValue(false);
  EXPECT_FALSE(button->IsDisabledWithMessage);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(hint->activeSelf());
  Press();
  EXPECT_EQ(buttontest::TakeRequests(), (Lines{"skip"}));
}

TEST_F(SkipLevelButtonTest, AButtonMadeDuringAShotStartsRefusing) {
  buttontest::MakeAds();
  // Set before the button exists, so no change signal will reach it; it has to read the value
  // itself when it starts.
  shotInProgress.SetValue(true);
  MakeButton();
  Frames(1);
  EXPECT_TRUE(button->IsDisabledWithMessage);
  Press();
  EXPECT_EQ(Toasts(), (Lines{hudtest::kTryAgainLater}));
  EXPECT_TRUE(buttontest::TakeRequests().empty());
}

// ---- the skip ----

TEST_F(SkipLevelButtonTest, AWatchedVideoSkipsThePlayingLevelAndSendsThePanelAway) {
  // The order matters: save data and levels first, then the manager that reads them, and the
  // button last because it is handed the manager.
  LoadSaveData();
  MakeLevels({3, 2, 2});
  zindle::LevelManager* manager = MakeLevelManager();
  // Loading is spread over steps; the wait gives up after 20 and fails the test.
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 20));
  // Registered before the press, so the event is recorded with the index of the level being left,
  // not the one entered.
  Bus()->Register<zindle::EventSkipLevel>(zindle::EventHandler<zindle::EventSkipLevel>(
      this, 1, [this](zindle::EventSkipLevel& e) { skips.push_back("skip " + std::to_string(e.LevelIndex)); }));
  buttontest::AdsRig ads = buttontest::MakeAds();
  MakeButton(manager);
  Frames(1);
  ReviveAnswered();
  ASSERT_EQ(panel->CurrentTargetState, SlideState::In);

  Press();
  ASSERT_EQ(buttontest::TakeRequests(), (Lines{"skip"}));
  // Only queues the report. The fake service passes it on in its next Update(), which the
  // following frame runs.
  ads.Finish("skip", true);
  EXPECT_TRUE(skips.empty()) << "nothing before the service's next step";
  Frames(1);
  EXPECT_EQ(skips, (Lines{"skip 0"}));
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  // The skip event comes at once but the change of level takes further steps, so index, save data
  // and loaded level are read after it ends.
  ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 20));
  // From 0 to 1, in the shared variable, in the saved campaign and in the name of the level
  // object, so the three agree.
  EXPECT_EQ(levelIndex.Value(), 1);
  EXPECT_EQ(zindle::SaveData::CampaignData()->CurrentCampaignLevelIndex(), 1);
  EXPECT_EQ(manager->CurrentLevel()->GetGameObject()->Name(), "level-1");
  // A skipped level keeps the restart answer of the level it skipped.
  EXPECT_TRUE(button->HasLevelBeenRestarted());
}

TEST_F(SkipLevelButtonTest, ACancelledVideoSkipsNothingAndLeavesThePanelIn) {
  LoadSaveData();
  MakeLevels({3, 2});
  zindle::LevelManager* manager = MakeLevelManager();
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 20));
  buttontest::AdsRig ads = buttontest::MakeAds();
  MakeButton(manager);
  Frames(1);
  ReviveAnswered();
  Press();
  ads.Finish("skip", false);
  // The first frame delivers the result; the others leave time for a wrongly started skip to show.
  Frames(3);
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);
  EXPECT_EQ(levelIndex.Value(), 0);
  // Back at full alpha, so the button is ready to offer a video again.
  EXPECT_EQ(Alpha(), 1.0f);
}

// ---- lifetime ----

TEST_F(SkipLevelButtonTest, ADestroyedButtonHearsNeitherEventsNorVariables) {
  buttontest::MakeAds();
  MakeButton();
  Frames(1);
  // Destroys the button alone. The panel lives on, so its target state can still be read at the
  // end.
  engine::DestroyImmediate(button->GetGameObject());
  button = nullptr;
  // With a living button this would bring the panel in, which is why the final Out shows that the
  // event was not heard.
  ReviveAnswered();
  aiming.SetValue(true);
  shotInProgress.SetValue(true);
  // The variables belong to the fixture and outlive the button, so it has to remove its listeners
  // from them itself.
  EXPECT_EQ(aiming.OnValueChanged.Count(), 0);
  EXPECT_EQ(shotInProgress.OnValueChanged.Count(), 0);
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
}

}  // namespace
