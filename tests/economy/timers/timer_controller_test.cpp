/*
 * Covers what sits on top of the timer service: a controller that follows one timer id, listeners
 * that consume expired timers, and a service whose clock is corrected by a device time offset.
 * Changes to a timer, made through the controller or elsewhere, reach the controller, which passes
 * them to its OnStateChange hook and then to its signal. Both write to one log, so their order is
 * checked too.
 */
#include <string>
#include <vector>

#include "economy/timers/timer_controller.h"
#include "economy/timers/unbiased_local_timer_manager.h"
#include "tests/economy/timers/timer_test_support.h"

namespace timer_test {
namespace {

using zindle::BaseTimerController;
using zindle::TimerState;
using Strings = std::vector<std::string>;

// Indexes by the enum's numeric value, so the names must follow the order in which TimerState is
// declared.
const char* StateName(TimerState s) {
  static const char* kNames[] = {"Undefined", "NotRunning", "Running", "Paused", "Expired"};
  return kNames[static_cast<int>(s)];
}

class RecordingController : public BaseTimerController {
 public:
  Strings* log = nullptr;

 protected:
  void OnStateChange(TimerState o, TimerState n) override {
    if (log) log->push_back(std::string(StateName(o)) + ">" + StateName(n));
  }
};

class TimerControllerTest : public TimerTest {
 protected:
  // Wires the log and the signal while the object is inactive, so that nothing reported on
  // activation is missed. The id is set afterwards, and an empty one is not set at all.
  RecordingController* MakeController(const std::string& id) {
    auto* go = engine::GameObject::Create("controller");
    go->SetActive(false);
    auto* c = go->AddComponent<RecordingController>();
    c->log = &log;
    c->SignalOnTimerStateChange().Connect(this, 3, [this](TimerState s) { log.push_back(std::string("signal ") + StateName(s)); });
    go->SetActive(true);
    if (!id.empty()) c->SetTimerID(id);
    return c;
  }
  Strings log;
};

TEST_F(TimerControllerTest, FollowsTheTimerThroughItsWholeLife) {
  auto* m = MakeService(1);
  auto* c = MakeController("t");
  player_->Step();  // first-frame start: forced report
  EXPECT_EQ(c->State(), TimerState::NotRunning);
  log.clear();

  struct Step {
    const char* what;
    std::function<void()> act;
    Strings expected;
  };
  // The rows run in order on one controller, each starting from the state the row before left, so
  // moving one changes what its neighbours should expect. Added time is reported as
  // Running>Running, while setting the same id again reports nothing.
  const Step steps[] = {
      {"start elsewhere", [&] { m->CreateTimer("t", 10, std::nullopt); }, {"NotRunning>Running", "signal Running"}},
      {"pause", [&] { EXPECT_TRUE(c->TogglePause()); }, {"Running>Paused", "signal Paused"}},
      {"resume", [&] { EXPECT_FALSE(c->TogglePause()); }, {"Paused>Running", "signal Running"}},
      {"add time", [&] { c->AddTime(5); }, {"Running>Running", "signal Running"}},
      {"expire", [&] { c->ExpireTimer(false, true); }, {"Running>Expired", "signal Expired"}},
      {"restart", [&] { c->StartTimer(3.0); }, {"Expired>Running", "signal Running"}},
      {"same id again", [&] { c->SetTimerID("t"); }, {}},
      {"remove", [&] { c->RemoveTimer(); }, {"Running>NotRunning", "signal NotRunning"}},
      {"toggle while not running", [&] { EXPECT_FALSE(c->TogglePause()); }, {}},
      {"start again", [&] { m->CreateTimer("t", 10, std::nullopt); }, {"NotRunning>Running", "signal Running"}},
      {"clear everything", [&] { m->Clear(); }, {"Running>NotRunning", "signal NotRunning"}},
      {"disable", [&] { c->GetGameObject()->SetActive(false); }, {"NotRunning>Undefined", "signal Undefined"}},
      {"disable again", [&] { c->ClearController(); }, {"Undefined>Undefined", "signal Undefined"}},
  };
  for (const Step& s : steps) {
    log.clear();
    s.act();
    EXPECT_EQ(log, s.expected) << s.what;
  }
  // The fixture's own recorder still listens, so a count of 1 means the controller has
  // disconnected.
  EXPECT_FALSE(m->OnRefreshSignal().Count() > 1) << "an undefined controller no longer listens";
}

TEST_F(TimerControllerTest, ReachesExpiredThroughThePollAndReportsTheDebugText) {
  auto* m = MakeService(1);
  m->CreateTimer("t", 65, std::nullopt);
  auto* c = MakeController("t");
  // Setting the id of an existing timer gives the state at once, without a frame.
  EXPECT_EQ(c->State(), TimerState::Running);
  EXPECT_EQ(c->GetTime(), "Remaining 1m5s");
  EXPECT_EQ(c->GetRemainingTime(), 65);
  clock->AdvanceSeconds(65);
  player_->Step();
  EXPECT_EQ(c->State(), TimerState::Expired);
  EXPECT_EQ(c->GetTime(), "Timer not running");
}

TEST_F(TimerControllerTest, WithoutAServiceTheStateStaysAndQueriesGiveTheLargestValues) {
  auto* c = MakeController("t");
  player_->Step();
  EXPECT_EQ(c->State(), TimerState::Undefined);
  // With no service, the query falls back to the same largest tick value the service gives for an
  // unknown id.
  EXPECT_EQ(c->GetRemainingTicks(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(c->GetRemainingTimeSpan(), zindle::TimeSpan::MaxValue());
  EXPECT_FALSE(c->PauseIfRunning());
  c->StartTimer(5.0f);  // nothing to start it on
}

TEST_F(TimerControllerTest, ADestroyedServiceLeavesNoDanglingRecord) {
  auto* m = MakeService(1);
  m->CreateTimer("t", 10, std::nullopt);
  auto* c = MakeController("t");
  EXPECT_EQ(c->State(), TimerState::Running);
  // The controller was following a record held by this service. After the restart its queries must
  // give their fallbacks and not read that record.
  engine::DestroyImmediate(m->GetGameObject());
  c->RestartController();
  EXPECT_EQ(c->TimerParam(), std::nullopt);
  EXPECT_EQ(c->GetRemainingTicks(), std::numeric_limits<std::int64_t>::max());
}

// ---- consume listeners ----

class SpecificListener : public zindle::AConsumeSpecificTimerListener {
 public:
  Strings* log = nullptr;

 protected:
  void OnConsume(zindle::ITimerInfo* info) override {
    log->push_back("consume " + info->ID());
    // Marking the record is left to the listener. The downcast depends on the service's records
    // being TimerInfoSO.
    static_cast<zindle::TimerInfoSO*>(info)->SetIsConsumed(true);
  }
};

class AllListener : public zindle::AConsumeTimersListener {
 public:
  Strings* log = nullptr;

 protected:
  void OnConsume(zindle::ITimerInfo* info) override {
    log->push_back("consume all " + info->ID());
    static_cast<zindle::TimerInfoSO*>(info)->SetIsConsumed(true);
  }
};

TEST_F(TimerControllerTest, ListenersConsumeExpiredTimersOnce) {
  auto* m = MakeService(1);
  m->CreateTimer("a", 1, std::nullopt);
  m->CreateTimer("b", 1, std::nullopt);
  clock->AdvanceSeconds(1);
  Strings log;
  auto* go = engine::GameObject::Create("listeners");
  go->SetActive(false);
  go->AddComponent<SpecificListener>()->log = &log;
  go->AddComponent<AllListener>()->log = &log;
  go->SetActive(true);
  go->GetComponent<SpecificListener>()->SetTimerID("a");
  EXPECT_TRUE(log.empty()) << "the service is fetched at the first frame";
  // One frame both expires the timers and offers them. The specific listener marks "a" as
  // consumed, so the general one gets just "b".
  player_->Step();
  EXPECT_EQ(log, (Strings{"consume a", "consume all b"})) << "each timer offered once, the marked one not again";
  EXPECT_EQ(m->SaveObject()->ExpiredTimers.size(), 2u) << "a checked record is never listed twice";
  log.clear();
  // Asking for "a" again offers nothing: its record is still in the expired list but already
  // consumed.
  go->GetComponent<SpecificListener>()->SetTimerID("a");
  EXPECT_TRUE(log.empty());
}

// ---- the corrected clock ----

class UnbiasedTest : public TimerTest {
 protected:
  // To be called before the service is made, since the service starts a session on the source that
  // is current when it comes up.
  std::shared_ptr<engine::InProcessDeviceTimeSource> Source(std::int64_t offset) {
    auto s = std::make_shared<engine::InProcessDeviceTimeSource>();
    s->SetOffsetSeconds(offset);
    engine::DeviceTime::SetCurrent(s);
    return s;
  }
};

TEST_F(UnbiasedTest, WithoutASourceItIsThePlainService) {
  auto* m = MakeService<zindle::UnbiasedLocalTimerManager>(1);
  EXPECT_EQ(m->TimeOffset, 0);
  EXPECT_TRUE(m->IsUsingSystemTime());
  EXPECT_EQ(m->GetCurrentLocalTicks(), LocalNow());
}

TEST_F(UnbiasedTest, TheOffsetMovesNowAndTheRemainingTimeAtAResume) {
  auto source = Source(0);
  auto* m = MakeService<zindle::UnbiasedLocalTimerManager>(1);
  EXPECT_EQ(source->SessionStarts(), 1);
  m->CreateTimer("t", 600, std::nullopt);
  source->SetOffsetSeconds(3600);
  player_->SetApplicationPaused(true);
  EXPECT_EQ(source->SessionEnds(), 1);
  EXPECT_EQ(m->TimeOffset, 0) << "a pause only ends the session";
  // The new offset is taken up at the resume, not when the source changes. The service's present
  // moves back by 3600 s while the stored expiry stays, so the 600 s timer has 600 + 3600 = 4200 s
  // left.
  player_->SetApplicationPaused(false);
  EXPECT_EQ(source->SessionStarts(), 2);
  EXPECT_EQ(m->TimeOffset, 3600);
  EXPECT_EQ(m->GetCurrentLocalTicks(), LocalNow() - 3600 * ct::PerSecond);
  zindle::TimeSpan left;
  m->GetRemainingTimeSpan("t", left);
  EXPECT_EQ(left.TotalSeconds(), 4200) << "one hour more";
  EXPECT_FALSE(m->IsUsingSystemTime());
}

TEST_F(UnbiasedTest, LargeOffsetsGoThroughSinglePrecision) {
  // 16,777,217 is 2^24 + 1, which a float cannot hold. It rounds to 16,777,216, and the clock
  // moves by that rounded value.
  Source(16'777'217);
  auto* m = MakeService<zindle::UnbiasedLocalTimerManager>(1);
  EXPECT_EQ(m->GetCurrentLocalTicks(), LocalNow() - 16'777'216 * ct::PerSecond);
}

}  // namespace
}  // namespace timer_test
