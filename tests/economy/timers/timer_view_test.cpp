/*
 * Checks what a timer view writes and which state preset it applies as its timer runs, pauses,
 * expires or is hidden. Timer changes reach the view through the controller, so the tests act on
 * the service or the controller and read the result from a text that records each write and
 * presets that record their names.
 */
#include <string>
#include <vector>

#include "economy/timers/timer_view.h"
#include "tests/economy/timers/timer_test_support.h"

namespace timer_test {
namespace {

using zindle::TimerState;
using zindle::TimerView;

class CountingText : public engine::Text {
 public:
  std::vector<std::string> writes;
  // Records the text before passing it on, so repeated writes of the same string are counted too.
  void SetText(std::string text) override {
    writes.push_back(text);
    engine::Text::SetText(std::move(text));
  }
};

struct CountingPreset : zindle::AStatePreset {
  std::string name;
  // Not owned: it points at the fixture's list, which must outlive the preset.
  std::vector<std::string>* log;
  CountingPreset(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void Apply() override { log->push_back(name); }
};

class TimerViewTest : public TimerTest {
 protected:
  void SetUp() override {
    TimerTest::SetUp();
    service = MakeService(1);
    auto* go = engine::GameObject::Create("view");
    go->SetActive(false);
    controller = go->AddComponent<zindle::BaseTimerController>();
    text = go->AddComponent<CountingText>();
    view = go->AddComponent<TimerView>();
    view->TimeText = engine::Ref<engine::Text>(text);
    view->RunningStatePreset = std::make_shared<CountingPreset>("running", &presets);
    view->ExpiredStatePreset = std::make_shared<CountingPreset>("expired", &presets);
    view->PausedStatePreset = std::make_shared<CountingPreset>("paused", &presets);
    go->SetActive(true);
    controller->SetTimerID("t");
    view->SetBaseTimerController(controller);
  }
  zindle::LocalTimerManager* service = nullptr;
  zindle::BaseTimerController* controller = nullptr;
  CountingText* text = nullptr;
  TimerView* view = nullptr;
  std::vector<std::string> presets;
};

TEST_F(TimerViewTest, WritesAtOnceThenEveryQuarterSecondOfRealTimeAtTimeScaleZero) {
  service->CreateTimer("t", 65, std::nullopt);
  player_->SetTimeScale(0.0f);
  player_->SetManualDelta(0.05f);
  view->OnShowView(nullptr);
  ASSERT_TRUE(view->IsVisible());
  ASSERT_EQ(text->writes.size(), 1u);
  EXPECT_EQ(text->writes.back(), "1m05s");
  EXPECT_EQ(presets, std::vector<std::string>{"running"});

  clock->AdvanceSeconds(1);
  // Frame time adds up even with the time scale at zero: four frames of 0.05 s stay short of the
  // 0.25 s period and the fifth reaches it. The text then shows the second that the clock moved
  // on.
  player_->RunFrames(4);  // 0.20 s
  EXPECT_EQ(text->writes.size(), 1u);
  player_->RunFrames(1);  // 0.25 s
  ASSERT_EQ(text->writes.size(), 2u);
  EXPECT_EQ(text->writes.back(), "1m04s");
  player_->RunFrames(5);
  EXPECT_EQ(text->writes.size(), 3u);

  view->DisplayFormat = TimerView::TimerDisplayFormat::Digital;
  view->OptionalDivider = ":";
  // 3725 s is 1 h, 2 min and 5 s; each part is padded to two digits and the divider goes between
  // them.
  view->UpdateTime(zindle::TimeSpan::FromSeconds(3725));
  EXPECT_EQ(text->writes.back(), "01h:02m:05s");
  // 9 matches no display format, and the view answers with an exception even for a zero span.
  view->DisplayFormat = static_cast<TimerView::TimerDisplayFormat>(9);
  EXPECT_THROW(view->UpdateTime(zindle::TimeSpan::Zero()), std::out_of_range);
}

TEST_F(TimerViewTest, ExpiryWritesZeroAndAppliesTheExpiredPreset) {
  service->CreateTimer("t", 2, std::nullopt);
  view->OnShowView(nullptr);
  clock->AdvanceSeconds(2);
  // This frame runs the pass that expires the timer; the view follows through the controller and
  // stops refreshing.
  player_->Step();
  EXPECT_EQ(controller->State(), TimerState::Expired);
  EXPECT_EQ(text->writes.back(), "0s");
  EXPECT_EQ(presets.back(), "expired");
  EXPECT_FALSE(view->IsRefreshing());
}

TEST_F(TimerViewTest, PausedWritesOnceAndHidingStopsTheRefresh) {
  service->CreateTimer("t", 100, std::nullopt);
  view->OnShowView(nullptr);
  EXPECT_TRUE(view->IsRefreshing());
  controller->PauseIfRunning();
  EXPECT_EQ(presets.back(), "paused");
  EXPECT_FALSE(view->IsRefreshing());
  const auto writes = text->writes.size();
  // Eight frames of 0.25 s would be long enough for several refreshes if the view were still
  // running them.
  player_->RunFrames(8);
  EXPECT_EQ(text->writes.size(), writes) << "a paused view does not refresh";

  controller->Unpause();
  EXPECT_TRUE(view->IsRefreshing());
  view->OnHideView(nullptr);
  EXPECT_FALSE(view->IsRefreshing());
  EXPECT_EQ(text->writes.back(), "0s") << "hidden: the zero span";
  view->OnShowView(nullptr);
  EXPECT_TRUE(view->IsRefreshing()) << "shown again: refreshing again";
}

}  // namespace
}  // namespace timer_test
