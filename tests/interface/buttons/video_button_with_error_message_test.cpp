// The video button that stays pressable: its own video's result only, a frame after the network
// reported it; dimming instead of switching off; and the toast that says why no video started.

#include "interface/buttons/video_button_with_error_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "tests/interface/buttons/button_test_support.h"
#include "tests/interface/hud/hud_test_support.h"

namespace {

using zindle::VideoButtonWithErrorMessage;
using Lines = std::vector<std::string>;

// Presses buttons on a canvas against an advert rig and reads back what they signalled and which
// toasts came up. A test that wants a rig makes it before MakeButton wakes the button; presses
// then go in through the click event, while Finish and SetLoaded play the network's part and show
// their effect after Frames(1). The signals of a test's buttons share one log, which Heard()
// empties as it reads, so a check covers what came since the previous read.
class VideoButtonWithErrorMessageTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    hudtest::MakeToastPool(hudtest::RegisterToastTemplate());
    hudtest::MakeHintManager();
    // MakeButton parents its objects to this canvas and Toasts() searches it, so it has to exist
    // before a test uses either.
    canvas = hudtest::MakeCanvas();
  }
  void TearDown() override {
    HudTest::TearDown();
  }

  // A button under the canvas with its location id, an image as its graphic and (unless told
  // otherwise) a canvas group; its signals write "<id> watched|canceled|not available".
  VideoButtonWithErrorMessage* MakeButton(const std::string& id, bool withCanvasGroup = true) {
    engine::GameObject* go = engine::RectTransform::Create("video " + id, canvas->GetTransform())->GetGameObject();
    // Kept inactive while it is put together, so that waking at SetActive(true) finds the location
    // id, the canvas group and the listeners in place.
    go->SetActive(false);
    // Three unequal channels and full alpha let a test see that dimming touches alpha alone: (0.3,
    // 0.6, 0.9, 1) becomes (0.3, 0.6, 0.9, 0.5).
    go->AddComponent<engine::Image>()->SetColor({0.3f, 0.6f, 0.9f, 1.0f});
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<VideoButtonWithErrorMessage>();
    button->UniqueLocationID = id;
    if (withCanvasGroup) button->_targetCanvasGroup = go->AddComponent<engine::CanvasGroup>();
    // The lambdas copy the id because the parameter may be gone when a signal fires; as a prefix
    // it tells the buttons apart in the shared log.
    button->SignalVideoWatched.Connect(this, 1, [this, id] { heard.push_back(id + " watched"); });
    button->SignalVideoCanceled.Connect(this, 2, [this, id] { heard.push_back(id + " canceled"); });
    button->SignalVideoNotAvailable.Connect(this, 3, [this, id] { heard.push_back(id + " not available"); });
    go->SetActive(true);
    button->OnShowView(nullptr);
    return button;
  }

  // Goes straight to the click event without asking whether the button is interactable, so tests
  // check interactable() separately.
  static void Press(VideoButtonWithErrorMessage* button) { button->Button()->onClick().Invoke(); }
  // Dereferences the canvas group, so it must not be used on a button made with withCanvasGroup
  // false.
  static float Alpha(VideoButtonWithErrorMessage* button) { return button->_targetCanvasGroup->alpha(); }
  Lines Toasts() const { return hudtest::TermsOf(hudtest::ShownToasts(canvas)); }
  Lines Heard() { return std::exchange(heard, {}); }

  engine::Canvas* canvas = nullptr;
  Lines heard;
};

// ---- results ----

TEST_F(VideoButtonWithErrorMessageTest, EachButtonHearsOnlyItsOwnVideosResultAndOnlyFromTheNextFrame) {
  buttontest::AdsRig ads = buttontest::MakeAds();
  auto* skip = MakeButton("skip");
  auto* revive = MakeButton("revive");
  Frames(1);

  Press(skip);
  Press(revive);
  EXPECT_EQ(buttontest::TakeRequests(), (Lines{"skip", "revive"}));

  ads.Finish("revive", true);
  EXPECT_TRUE(Heard().empty()) << "the service passes results on from its own step";
  Frames(1);
  EXPECT_EQ(Heard(), (Lines{"revive watched"}));
  EXPECT_TRUE(skip->IsAwaitingResult());
  EXPECT_FALSE(revive->IsAwaitingResult());

  // A result that lost its id, and one of a location nobody asked for, reach no button.
  ads.Finish(std::nullopt, true);
  ads.Finish("elsewhere", true);
  Frames(1);
  EXPECT_TRUE(Heard().empty());

  // The button has been waiting through the other button's result and two stray ones; its own must
  // still arrive, and false turns it into a cancel.
  ads.Finish("skip", false);
  Frames(1);
  EXPECT_EQ(Heard(), (Lines{"skip canceled"}));
  EXPECT_FALSE(skip->IsAwaitingResult());

  // Once heard, a result of the same id is not the button's any more.
  ads.Finish("skip", true);
  Frames(1);
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(Toasts().empty());
}

// ---- state ----

TEST_F(VideoButtonWithErrorMessageTest, WithoutAReadyVideoTheButtonIsDimmedYetPressableAndFollowsAvailability) {
  buttontest::AdsRig ads = buttontest::MakeAds(false);
  auto* button = MakeButton("skip");
  Frames(1);
  EXPECT_EQ(Alpha(button), 0.5f);
  EXPECT_TRUE(button->Button()->interactable());

  ads.SetLoaded(true);
  Frames(1);
  EXPECT_EQ(Alpha(button), 1.0f);
  ads.SetLoaded(false);
  Frames(1);
  EXPECT_EQ(Alpha(button), 0.5f);
  EXPECT_TRUE(button->Button()->interactable());
}

TEST_F(VideoButtonWithErrorMessageTest, WithoutACanvasGroupTheGraphicIsDimmedAndWithGraphicAlphaOffNothingIs) {
  buttontest::MakeAds(false);
  auto* plain = MakeButton("plain", false);
  // With no canvas group to dim, the 0.5 lands in the alpha of the button's image.
  EXPECT_EQ(plain->Button()->targetGraphic()->color(), glm::vec4(0.3f, 0.6f, 0.9f, 0.5f));

  engine::GameObject* go = engine::RectTransform::Create("unmarked", canvas->GetTransform())->GetGameObject();
  go->SetActive(false);
  go->AddComponent<engine::Image>();
  go->AddComponent<engine::Button>();
  auto* unmarked = go->AddComponent<VideoButtonWithErrorMessage>();
  // Built by hand instead of through MakeButton so that the flag is already off when the button
  // wakes and is shown.
  unmarked->SetGraphicAlpha = false;
  unmarked->_targetCanvasGroup = go->AddComponent<engine::CanvasGroup>();
  go->SetActive(true);
  unmarked->OnShowView(nullptr);
  EXPECT_EQ(unmarked->_targetCanvasGroup->alpha(), 1.0f);
  EXPECT_EQ(unmarked->Button()->targetGraphic()->color().a, 1.0f);
  EXPECT_TRUE(unmarked->Button()->interactable());
}

// ---- a video that cannot start ----

TEST_F(VideoButtonWithErrorMessageTest, AVideoThatCannotStartIsExplainedByTheDevicesReachability) {
  buttontest::MakeAds(false);
  auto* button = MakeButton("skip");
  Frames(1);
  struct Case {
    engine::NetworkReachability reachability;
    const char* term;
  };
  // The same button is pressed three times. Heard() is emptied on each pass and must hold exactly
  // one line again, while toasts may pile up, so the newest is taken with back().
  for (const Case& c : {Case{engine::NetworkReachability::ReachableViaLocalAreaNetwork, hudtest::kTryAgainLater},
                        Case{engine::NetworkReachability::ReachableViaCarrierDataNetwork, hudtest::kTryAgainLater},
                        Case{engine::NetworkReachability::NotReachable, hudtest::kUnavailableOffline}}) {
    engine::Application::SetInternetReachability(c.reachability);
    Press(button);
    EXPECT_EQ(Heard(), (Lines{"skip not available"})) << c.term;
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), c.term);
    auto* toast = hudtest::ShownToasts(canvas).back();
    EXPECT_EQ(toast->GetTransform()->position(), button->GetTransform()->position());
    EXPECT_EQ(toast->MessageText->color(), hudtest::kNegative);
  }
  EXPECT_FALSE(button->IsAwaitingResult());
  EXPECT_EQ(Alpha(button), 0.5f);
}

TEST_F(VideoButtonWithErrorMessageTest, WithoutAnAdvertServiceAPressOnlyExplains) {
  auto* button = MakeButton("skip");
  // No rig was made, and the button is already dimmed by being shown, without a frame step.
  EXPECT_EQ(Alpha(button), 0.5f);
  Press(button);
  EXPECT_EQ(Heard(), (Lines{"skip not available"}));
  EXPECT_EQ(Toasts(), (Lines{hudtest::kTryAgainLater}));
}

TEST_F(VideoButtonWithErrorMessageTest, ASuppressedButtonShowsItsTermAndRequestsNoVideo) {
  buttontest::MakeAds(true);
  auto* button = MakeButton("skip");
  Frames(1);
  button->SuppressWithMessage("Hints/Custom");
  // The video is ready, so this dimming comes from the suppression alone; lifting it below brings
  // alpha back to 1 without a frame step.
  EXPECT_EQ(Alpha(button), 0.5f);
  Press(button);
  EXPECT_EQ(Toasts(), (Lines{"Hints/Custom"}));
  EXPECT_TRUE(buttontest::TakeRequests().empty());
  EXPECT_TRUE(Heard().empty());

  button->ResetSuppression();
  EXPECT_EQ(Alpha(button), 1.0f);
  Press(button);
  EXPECT_EQ(buttontest::TakeRequests(), (Lines{"skip"}));
}

}  // namespace
