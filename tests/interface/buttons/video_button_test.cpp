// The rewarded-video button: it asks the advert service for a video under its own location id,
// follows that video's result only, and reports watched, cancelled or not available.

#include "interface/buttons/video_button.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_data.h"
#include "tests/interface/buttons/fake_ads.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace {

using Log = std::vector<std::string>;

// Writes the terms it is asked to show.
class MessageVideoButton : public zindle::VideoButton {
 public:
  Log messages;
  void ShowMessage(const std::string& term) override { messages.push_back(term); }
};

class VideoButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
    engine::Random::InitState(11);
    player = std::make_unique<engine::Player>();
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    screen = engine::GameObject::Create("screen")->AddComponent<zindle::BaseParentViewBehaviour>();
  }

  void TearDown() override {
    player.reset();
    engine::Application::Reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  // A button under the shown screen, with its own engine button; the signals go into the log as
  // "<name>:watched", "<name>:canceled" and "<name>:unavailable".
  template <class B = MessageVideoButton>
  B* MakeButton(const std::string& name, const std::string& locationID = "") {
    engine::GameObject* go = engine::GameObject::Create(name, screen->GetTransform());
    go->SetActive(false);
    go->AddComponent<engine::Button>();
    B* button = go->AddComponent<B>();
    button->UniqueLocationID = locationID;
    button->SignalVideoWatched.Connect(this, engine::SlotId{Next()},
                                       [this, name] { log.push_back(name + ":watched"); });
    button->SignalVideoCanceled.Connect(this, engine::SlotId{Next()},
                                        [this, name] { log.push_back(name + ":canceled"); });
    button->SignalVideoNotAvailable.Connect(this, engine::SlotId{Next()},
                                            [this, name] { log.push_back(name + ":unavailable"); });
    go->SetActive(true);
    return button;
  }

  void Show() { screen->OnShowView(nullptr); }
  void Hide() { screen->OnHideView(nullptr); }

  // A press as the event system delivers it: nothing while the button is not interactable.
  static void Press(zindle::VideoButton* button) {
    engine::PointerEventData data;
    button->Button()->OnPointerClick(data);
  }

  engine::SlotId Next() { return ++slots; }

  std::unique_ptr<engine::Player> player;
  zindle::BaseParentViewBehaviour* screen = nullptr;
  Log log;
  engine::SlotId slots = 0;
};

// ---- whose result it is ----

TEST_F(VideoButtonTest, TwoButtonsHearOnlyTheResultOfTheirOwnLocation) {
  auto* ads = fakeads::FakeAds::Register();
  auto* gift = MakeButton("gift", "gift-video");
  auto* revive = MakeButton("revive", "revive-video");
  Show();

  Press(gift);
  Press(revive);
  EXPECT_EQ(ads->rewardedRequests, (Log{"gift-video", "revive-video"}));

  // A result without an id belongs to nobody; one for the other button is not this one's.
  ads->Finish(std::nullopt, true);
  ads->Finish(std::string("revive-video"), false);
  EXPECT_EQ(log, (Log{"revive:canceled"}));
  EXPECT_TRUE(gift->IsAwaitingResult());
  EXPECT_FALSE(revive->IsAwaitingResult());

  ads->Finish(std::string("gift-video"), true);
  EXPECT_EQ(log, (Log{"revive:canceled", "gift:watched"}));
  // Each listener went with its own result.
  EXPECT_EQ(ads->results.Count(), 0);

  // A repeated report reaches no one.
  ads->Finish(std::string("gift-video"), true);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(VideoButtonTest, ASecondPressBeforeTheResultHearsThatResultOnce) {
  auto* ads = fakeads::FakeAds::Register();
  auto* button = MakeButton("gift", "gift-video");
  Show();

  Press(button);
  // The counter circle of the restart window presses through the click event itself.
  button->Button()->onClick().Invoke();
  EXPECT_EQ(ads->rewardedRequests.size(), 2u);
  EXPECT_EQ(ads->results.Count(), 1);

  ads->Finish(std::string("gift-video"), true);
  EXPECT_EQ(log, (Log{"gift:watched"}));
}

TEST_F(VideoButtonTest, AStartedVideoIsHeardThroughAHideButNotAfterTheButtonIsGone) {
  auto* ads = fakeads::FakeAds::Register();
  auto* kept = MakeButton("kept", "kept-video");
  auto* gone = MakeButton("gone", "gone-video");
  Show();
  Press(kept);
  Press(gone);

  Hide();
  engine::Destroy(gone->GetGameObject());
  player->RunFrames(1);
  EXPECT_EQ(ads->results.Count(), 1);

  ads->Finish(std::string("gone-video"), true);
  ads->Finish(std::string("kept-video"), true);
  EXPECT_EQ(log, (Log{"kept:watched"}));
}

// ---- the location id ----

TEST_F(VideoButtonTest, AnEmptyLocationIdBecomesARandomIntegerWhenTheButtonWakes) {
  auto* first = MakeButton("first");
  auto* second = MakeButton("second");
  auto* named = MakeButton("named", "after-level");

  for (const zindle::VideoButton* button : {first, second}) {
    const std::string& id = button->LocationID();
    ASSERT_FALSE(id.empty());
    std::size_t used = 0;
    const long long value = std::stoll(id, &used);
    EXPECT_EQ(used, id.size()) << id;
    EXPECT_GE(value, std::numeric_limits<int>::min());
    EXPECT_LT(value, std::numeric_limits<int>::max());
  }
  EXPECT_NE(first->LocationID(), second->LocationID());
  EXPECT_EQ(named->LocationID(), "after-level");

  // The request goes out under the id made at wake.
  auto* ads = fakeads::FakeAds::Register();
  Show();
  Press(first);
  EXPECT_EQ(ads->LastRequest(), first->LocationID());
}

// ---- when no video can start ----

TEST_F(VideoButtonTest, AVideoThatCannotStartIsReportedNotAvailableAndNothingIsAwaited) {
  auto* ads = fakeads::FakeAds::Register();
  ads->showAnswer = false;
  auto* button = MakeButton("gift", "gift-video");
  Show();

  Press(button);
  EXPECT_EQ(ads->rewardedRequests, (Log{"gift-video"}));
  EXPECT_EQ(log, (Log{"gift:unavailable"}));
  EXPECT_FALSE(button->IsAwaitingResult());
  EXPECT_EQ(ads->results.Count(), 0);
  // The state is refreshed: the service still says a video is ready.
  EXPECT_TRUE(button->Button()->interactable());
}

TEST_F(VideoButtonTest, WithoutAnAdvertServiceTheButtonIsOffAndAPressIsNotAvailable) {
  auto* button = MakeButton("gift", "gift-video");
  Show();
  EXPECT_FALSE(button->IsRewardedVideoReady());
  EXPECT_FALSE(button->Button()->interactable());

  button->Button()->onClick().Invoke();
  EXPECT_EQ(log, (Log{"gift:unavailable"}));
}

// ---- the visual state ----

TEST_F(VideoButtonTest, TheButtonIsPressableExactlyWhileAVideoIsReadyAndNotTurnedOff) {
  auto* ads = fakeads::FakeAds::Register();
  ads->rewardedReady = false;
  auto* button = MakeButton("gift", "gift-video");
  Show();
  EXPECT_FALSE(button->Button()->interactable());

  ads->SetReady(true);
  EXPECT_TRUE(button->Button()->interactable());

  ads->rewardedTurnedOff = true;
  ads->SetReady(true);
  EXPECT_FALSE(button->Button()->interactable());
  ads->rewardedTurnedOff = false;

  // A pressed button waits for its result switched off; the result turns it back on.
  ads->SetReady(true);
  Press(button);
  EXPECT_FALSE(button->Button()->interactable());
  ads->Finish(std::string("gift-video"), false);
  EXPECT_TRUE(button->Button()->interactable());

  // Hidden, it no longer follows the service.
  Hide();
  EXPECT_EQ(ads->availability.Count(), 0);
  ads->SetReady(false);
  EXPECT_TRUE(button->Button()->interactable());
}

TEST_F(VideoButtonTest, ShowAndHideAgainLeaveOneClickListener) {
  auto* ads = fakeads::FakeAds::Register();
  auto* button = MakeButton("gift", "gift-video");
  Show();
  Hide();
  Show();
  EXPECT_EQ(button->Button()->onClick().Count(), 1);
  EXPECT_EQ(ads->availability.Count(), 1);

  Press(button);
  EXPECT_EQ(ads->rewardedRequests.size(), 1u);

  Hide();
  EXPECT_EQ(button->Button()->onClick().Count(), 0);
}

// ---- suppression ----

TEST_F(VideoButtonTest, ASuppressedButtonShowsItsMessageAndRequestsNoVideoUntilReset) {
  auto* ads = fakeads::FakeAds::Register();
  auto* button = MakeButton("skip", "skip-video");
  Show();

  button->SuppressWithMessage("Hint/TryAgainLater");
  EXPECT_TRUE(button->IsDisabledWithMessage);
  EXPECT_FALSE(button->Button()->interactable());
  // An availability change does not lift it.
  ads->SetReady(true);
  EXPECT_FALSE(button->Button()->interactable());

  button->Button()->onClick().Invoke();
  EXPECT_EQ(button->messages, (Log{"Hint/TryAgainLater"}));
  EXPECT_TRUE(ads->rewardedRequests.empty());
  EXPECT_TRUE(log.empty());

  button->ResetSuppression();
  EXPECT_FALSE(button->IsDisabledWithMessage);
  EXPECT_TRUE(button->DisabledMessageTerm.empty());
  EXPECT_TRUE(button->Button()->interactable());
  Press(button);
  EXPECT_EQ(ads->rewardedRequests, (Log{"skip-video"}));
}

}  // namespace
