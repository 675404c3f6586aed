/*
 * Exercises the local timer service against a clock that moves only when a test advances it. A
 * timer sits in the running, paused or expired list; a pass, run on polled frames or by certain
 * state checks, moves due timers from running to expired, raises events and saves. Tests typically
 * create timers, advance the clock, step the player and then compare the recorded events, the
 * lists or the decrypted file.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/timers/local_timer_manager.h"
#include "tests/economy/timers/timer_test_support.h"

namespace timer_test {
namespace {

using zindle::ITimerInfo;
using zindle::LocalTimerManager;
using zindle::TimeSpan;
using zindle::TimerInfoSO;

using TimerServiceTest = TimerTest;
using Strings = std::vector<std::string>;

// Both timers start at the same clock reading with the same duration, so their expiry ticks are
// equal and only start order can decide. The single trailing "Global" shows that one pass handled
// both.
TEST_F(TimerServiceTest, EqualExpiriesExpireInStartOrderInOnePassWithOneRefreshAndOneWrite) {
  auto* m = MakeService(1);
  m->CreateTimer("a", 5, std::nullopt);
  m->CreateTimer("b", 5, std::string("p"));
  ASSERT_EQ(m->SaveObject()->RunningTimers.size(), 2u);
  EXPECT_EQ(m->SaveObject()->RunningTimers[1]->ID(), "b") << "ties go after the earlier start";
  events.clear();
  // Removes any file left by the creations, so that its presence afterwards proves a new write.
  Forget();
  player_->Step();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Written()) << "a pass with nothing due writes nothing";

  clock->AdvanceSeconds(5);
  player_->Step();
  EXPECT_EQ(events, (Strings{"Expired a", "Expired b", "Global"}));
  EXPECT_TRUE(Written());
  EXPECT_TRUE(m->IsTimerExpired("a"));
  EXPECT_TRUE(m->GetTimerInfo("b")->IsExpired());
}

TEST_F(TimerServiceTest, PollingEveryNFrames) {
  struct Case {
    int interval;
    int framesUntilReported;  // -1: never by polling
  };
  for (const Case c : {Case{-1, -1}, Case{0, 1}, Case{1, 1}, Case{10, 10}, Case{3, 3}}) {
    SCOPED_TRACE(c.interval);
    auto* m = MakeService(c.interval);
    m->CreateTimer("t", 1, std::nullopt);
    clock->AdvanceSeconds(1);
    int frames = 0;
    // The lookups in the condition start no pass themselves: in the -1 case they are called for 25
    // frames and nothing is reported. An interval of 0 behaves like 1.
    for (; frames < 25 && m->IsTimerDefined("t") && m->GetExpiredTimerInfo("t") == nullptr; ++frames) player_->Step();
    if (c.framesUntilReported < 0) {
      EXPECT_EQ(m->GetExpiredTimerInfo("t"), nullptr);
      EXPECT_TRUE(m->IsTimerExpired("t")) << "the state checks run a pass";
    } else {
      EXPECT_EQ(frames, c.framesUntilReported);
    }
    m->Clear();
    engine::DestroyImmediate(m->GetGameObject());
  }
}

TEST_F(TimerServiceTest, NextFramePassThenTheCadenceResumes) {
  auto* m = MakeService(10);
  player_->RunFrames(4);  // counter at 4
  m->CreateTimer("t", 100, std::nullopt);
  m->ExpireRunningTimer("t", false);
  EXPECT_EQ(m->GetExpiredTimerInfo("t"), nullptr) << "reported by the next pass";
  player_->Step();
  EXPECT_NE(m->GetExpiredTimerInfo("t"), nullptr);

  m->CreateTimer("u", 1, std::nullopt);
  clock->AdvanceSeconds(1);
  // Had the counter carried on from 4, the next pass would fall within these nine frames. It
  // restarts at the forced pass instead, so "u" is found on the tenth.
  player_->RunFrames(9);
  EXPECT_EQ(m->GetExpiredTimerInfo("u"), nullptr);
  player_->Step();
  EXPECT_NE(m->GetExpiredTimerInfo("u"), nullptr) << "ten frames after the forced pass";
}

TEST_F(TimerServiceTest, PauseAndResumeShiftTheExpiry) {
  auto* m = MakeService(1);
  auto* info = static_cast<TimerInfoSO*>(m->CreateTimer("t", 60, std::nullopt));
  const std::int64_t expire = info->ExpireTicks();
  clock->AdvanceSeconds(10);
  ASSERT_EQ(m->PauseRunningTimer("t"), info);
  clock->AdvanceSeconds(500);
  player_->Step();
  EXPECT_FALSE(info->IsExpired()) << "a paused timer never expires";
  EXPECT_EQ(m->GetTimerInfo("t"), info);
  TimeSpan left;
  ASSERT_TRUE(m->GetRemainingTimeSpan("t", left));
  EXPECT_EQ(left.TotalSeconds(), 50);
  ASSERT_EQ(m->UnpauseTimer("t"), info);
  // The pause lasted 500 s, so the expiry moves by 500 s and the 50 s left at the pause are still
  // left after the resume.
  EXPECT_EQ(info->ExpireTicks(), expire + 500 * ct::PerSecond);
  EXPECT_EQ(m->UnpauseTimer("t"), nullptr);
  EXPECT_EQ(m->PauseRunningTimer("nope"), nullptr);
}

TEST_F(TimerServiceTest, ExpiringAPausedTimerWithoutUnpauseLeavesZeroUntilResumed) {
  auto* m = MakeService(1);
  m->CreateTimer("t", 60, std::nullopt);
  m->PauseRunningTimer("t");
  ASSERT_TRUE(m->ExpireActiveTimer("t", false, false));
  std::int64_t ticks = -1;
  ASSERT_TRUE(m->GetRemainingTicks("t", ticks));
  // The expiry is moved to the moment of the pause, so the remaining time reads 0 while the timer
  // stays paused. The 30 s wait shifts the expiry and the present alike, leaving the timer due
  // right at the resume.
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(m->IsTimerPaused("t"));
  clock->AdvanceSeconds(30);
  m->UnpauseTimer("t");
  player_->Step();
  EXPECT_TRUE(m->IsTimerExpired("t"));

  m->CreateTimer("u", 60, std::nullopt);
  m->PauseRunningTimer("u");
  events.clear();
  ASSERT_TRUE(m->ExpireActiveTimer("u", true, true));
  // With both flags set the paused timer expires inside the call, before any frame is stepped.
  EXPECT_EQ(events, (Strings{"Updated u", "Expired u"}));
}

TEST_F(TimerServiceTest, RestartingAnExpiredTimerReusesItsRecord) {
  auto* m = MakeService(1);
  auto* info = static_cast<TimerInfoSO*>(m->CreateTimer("t", 1, std::nullopt));
  clock->AdvanceSeconds(2);
  player_->Step();
  info->SetIsConsumed(true);
  // The restart returns the same record, so a pointer held by a caller still refers to this timer,
  // with its flags cleared and its parameter replaced.
  EXPECT_EQ(m->CreateTimer("t", 5, std::string("x")), info);
  EXPECT_FALSE(info->IsExpired());
  EXPECT_FALSE(info->IsConsumed());
  EXPECT_EQ(m->GetExpiredTimerInfo("t"), nullptr);
  EXPECT_EQ(*info->Param(), "x");
  EXPECT_TRUE(m->IsTimerRunning("t"));
}

TEST_F(TimerServiceTest, TheFileRoundTripsExactly) {
  auto* m = MakeService(1);
  m->CreateTimer("run", 0.1f, std::nullopt);
  m->CreateTimer("pause", 60, std::string("offer"));
  clock->AdvanceSeconds(1);
  m->PauseRunningTimer("pause");
  player_->Step();  // "run" expires
  // The clock has moved 1 s since the timers were created, so this recovers their start: "run" is
  // due at start + 0.1 s and "pause" at start + 60 s, with its pause tick at the present reading.
  const std::int64_t start = LocalNow() - ct::PerSecond;
  const std::string expected =
      R"({"ExpiredTimers":[{"ID":"run","Param":null,"Duration":0.1,"ExpireTicks":)" + std::to_string(start + ct::PerSecond / 10) +
      R"(,"PauseTicks":0,"IsExpired":true,"IsConsumed":false}],"RunningTimers":[],"PausedTimers":[{"ID":"pause","Param":"offer","Duration":60.0,"ExpireTicks":)" +
      std::to_string(start + 60 * ct::PerSecond) + R"(,"PauseTicks":)" + std::to_string(LocalNow()) +
      R"(,"IsExpired":false,"IsConsumed":false}]})";
  EXPECT_EQ(DecryptedFile(), expected);

  // Destroyed so that the second service takes its state from the file. The pause came 1 s into 60
  // s, hence 59 s left.
  engine::DestroyImmediate(m->GetGameObject());
  auto* again = MakeService(1);
  EXPECT_TRUE(again->IsTimerPaused("pause"));
  EXPECT_TRUE(again->IsTimerExpired("run"));
  TimeSpan left;
  ASSERT_TRUE(again->GetRemainingTimeSpan("pause", left));
  EXPECT_EQ(left.TotalSeconds(), 59);
}

TEST_F(TimerServiceTest, ALoadedFileIsPutInOrder) {
  {
    // Fills the storage without the service, putting the later expiry first and the id "late" in
    // two lists. The scope closes this storage before the service opens the same data.
    zindle::JsonDataStorageDirty<zindle::TimeManagerSO> storage("casy", zindle::StorageSettings::Current()->KeyWord("casy"), false);
    auto* so = storage.Data();
    so->RunningTimers.push_back(std::make_shared<TimerInfoSO>("late", std::nullopt, 1.f, kStartUtc + 100 * ct::PerSecond));
    so->RunningTimers.push_back(std::make_shared<TimerInfoSO>("early", std::nullopt, 1.f, kStartUtc));
    so->ExpiredTimers.push_back(std::make_shared<TimerInfoSO>("late", std::nullopt, 1.f, 0));
    storage.Save();
  }
  auto* m = MakeService(1);
  ASSERT_EQ(m->SaveObject()->RunningTimers.size(), 2u);
  EXPECT_EQ(m->SaveObject()->RunningTimers[0]->ID(), "early");
  EXPECT_TRUE(m->SaveObject()->ExpiredTimers.empty()) << "a duplicate id keeps its running record";
  player_->Step();
  EXPECT_TRUE(m->IsTimerExpired("early")) << "a sorted list finds the due timer at its head";
}

TEST_F(TimerServiceTest, TestingAnExpiredRecordAgainChangesNothing) {
  auto* m = MakeService(-1);
  auto* info = m->CreateTimer("t", 1, std::nullopt);
  clock->AdvanceSeconds(1);
  EXPECT_TRUE(m->RefreshTimerInfo(info));
  events.clear();
  EXPECT_TRUE(m->RefreshTimerInfo(info));
  EXPECT_TRUE(events.empty()) << "no second Expired";
  EXPECT_EQ(m->SaveObject()->ExpiredTimers.size(), 1u) << "no duplicate";
  EXPECT_TRUE(m->RemoveExpiredTimer("t"));
  EXPECT_FALSE(m->RemoveExpiredTimer("t"));
  EXPECT_FALSE(m->IsTimerDefined("t"));
}

TEST_F(TimerServiceTest, AnExpiryFoundByASingleTestIsSaved) {
  auto* m = MakeService(-1);
  m->CreateTimer("t", 1, std::nullopt);
  clock->AdvanceSeconds(1);
  Forget();
  // The lookup itself tests the timer: polling is off and no frame is stepped, yet the record
  // comes back expired and the file is written.
  ASSERT_TRUE(m->GetTimerInfo("t")->IsExpired());
  ASSERT_TRUE(Written());
  EXPECT_NE(DecryptedFile().find(R"("IsExpired":true)"), std::string::npos);

  Forget();
  EXPECT_TRUE(m->MarkConsumed("t"));
  EXPECT_NE(DecryptedFile().find(R"("IsConsumed":true)"), std::string::npos);
}

TEST_F(TimerServiceTest, ChangingThePausedDurationCountsFromThePause) {
  auto* m = MakeService(1);
  m->CreateTimer("t", 60, std::nullopt);
  m->PauseRunningTimer("t");
  clock->AdvanceSeconds(1000);
  // The new duration is measured from the pause, so the 1000 s wait does not count and 30 s remain
  // both before and after the resume.
  ASSERT_TRUE(m->ChangeActiveTimerDuration("t", 30));
  TimeSpan left;
  m->GetRemainingTimeSpan("t", left);
  EXPECT_EQ(left.TotalSeconds(), 30);
  m->UnpauseTimer("t");
  m->GetRemainingTimeSpan("t", left);
  EXPECT_EQ(left.TotalSeconds(), 30);
}

TEST_F(TimerServiceTest, ClearingReportsEveryRemovedTimer) {
  auto* m = MakeService(1);
  m->CreateTimer("e", 1, std::nullopt);
  m->CreateTimer("r", 100, std::nullopt);
  m->CreateTimer("p", 100, std::nullopt);
  m->PauseRunningTimer("p");
  clock->AdvanceSeconds(1);
  player_->Step();
  events.clear();
  m->Clear();
  // Removals are reported list by list: expired, running, then paused.
  EXPECT_EQ(events, (Strings{"Disposed e", "Disposed r", "Disposed p"}));
  EXPECT_FALSE(m->IsTimerDefined("r"));
}

TEST_F(TimerServiceTest, AListenerRestartingItsOwnTimerAtZeroCannotHangThePass) {
  auto* m = MakeService(1);
  m->CreateTimer("loop", 0, std::nullopt);
  int expiries = 0;
  m->OnRefreshSignal().Connect(this, 5, [&](zindle::TimerRefreshEvent e, ITimerInfo* info) {
    if (e == zindle::TimerRefreshEvent::Expired && info->ID() == "loop") {
      ++expiries;
      // A zero duration is due at once, so a pass that kept picking up the restarted timer would
      // never end. "loop" expires once in the first pass, whereas "other", created during it,
      // still expires in that same pass.
      m->CreateTimer("loop", 0, std::nullopt);
      m->CreateTimer("other", -5, std::nullopt);  // already due: expires in this very pass
    }
  });
  player_->Step();
  EXPECT_EQ(expiries, 1);
  EXPECT_TRUE(m->IsTimerExpired("other"));
  player_->Step();
  EXPECT_GE(expiries, 2) << "the restarted timer is found by the next pass";
}

TEST_F(TimerServiceTest, DurationsBeyondTheRangeAreClamped) {
  auto* m = MakeService(1);
  struct Case {
    float seconds;
    std::int64_t expire;
  };
  // The clock stands still through the loop, so one reading serves every case. Durations round to
  // whole milliseconds: 0.0004 s gives 0, and 0.0005 s gives 1 ms, or 10,000 ticks. NaN counts as
  // 0, and the expiry is held between 0 and ct::Max.
  const std::int64_t now = LocalNow();
  for (const Case c : {Case{std::numeric_limits<float>::infinity(), ct::Max}, Case{3e38f, ct::Max},
                       Case{-3e38f, 0}, Case{std::nanf(""), now}, Case{0.0004f, now}, Case{0.0005f, now + 10'000}}) {
    auto* info = static_cast<TimerInfoSO*>(m->CreateTimer("t", c.seconds, std::nullopt));
    EXPECT_EQ(info->ExpireTicks(), c.expire) << c.seconds;
  }
  m->CreateTimer("big", 1, std::nullopt);
  EXPECT_TRUE(m->IncreaseActiveTimer("big", 3e38f));
  EXPECT_TRUE(m->DecreaseActiveTimer("big", 3e38f));
  std::int64_t ticks = 0;
  EXPECT_TRUE(m->GetRemainingTicks("big", ticks));
  // The remaining ticks are not floored at zero: an expiry clamped up and then down again ends
  // before the present and gives a negative count.
  EXPECT_LT(ticks, 0);
}

TEST_F(TimerServiceTest, UnknownIdsAndForeignRecords) {
  auto* m = MakeService(1);
  std::int64_t ticks = 0;
  EXPECT_FALSE(m->GetRemainingTicks("nope", ticks));
  // The two forms differ for an unknown id: ticks come back as the largest value, a time span as
  // zero. Both overwrite what the caller passed in.
  EXPECT_EQ(ticks, std::numeric_limits<std::int64_t>::max());
  TimeSpan span(5);
  EXPECT_FALSE(m->GetRemainingTimeSpan("nope", span));
  EXPECT_EQ(span, TimeSpan::Zero());
  EXPECT_FALSE(m->RemoveTimer("nope"));
  EXPECT_FALSE(m->IncreaseActiveTimer("nope", 1));
  EXPECT_FALSE(m->ExpireActiveTimer("nope", true, true));
  EXPECT_EQ(m->GetTimerInfo("nope"), nullptr);
  // An ITimerInfo the service did not create. Both calls must refuse it without raising an event.
  struct Foreign : ITimerInfo {
    std::string id = "x";
    std::optional<std::string> p;
    const std::string& ID() const override { return id; }
    const std::optional<std::string>& Param() const override { return p; }
    bool IsExpired() const override { return false; }
    bool IsConsumed() const override { return false; }
    bool IsPaused() const override { return false; }
  } foreign;
  EXPECT_FALSE(m->RefreshTimerInfo(&foreign));
  EXPECT_FALSE(m->GetRemainingTicks(&foreign, ticks));
  EXPECT_TRUE(events.empty());
}

TEST_F(TimerServiceTest, RemovingDuringTheUnconsumedWalkSkipsNothing) {
  auto* m = MakeService(1);
  for (const char* id : {"a", "b", "c"}) m->CreateTimer(id, 1, std::nullopt);
  clock->AdvanceSeconds(1);
  player_->Step();
  Strings seen;
  // Each callback removes the record being visited, which would shift the list under a plain index
  // walk.
  m->GetUnconsumedExpiredTimers([&](ITimerInfo* info) {
    seen.push_back(info->ID());
    m->RemoveExpiredTimer(info->ID());
  });
  EXPECT_EQ(seen, (Strings{"a", "b", "c"}));
}

TEST_F(TimerServiceTest, ExpiryActionsRunOnceEachAndTheirAdditionsRunToo) {
  auto* m = MakeService(1);
  Strings log;
  struct Owner {} owner;
  // Registered twice below yet run once. While running, it adds another action for the same timer,
  // and that one runs in the same step.
  zindle::ExpiredCallback::Action first(&owner, 1, [&](ITimerInfo*) {
    log.push_back("first");
    m->AddExpiredTimerListener("t", zindle::ExpiredCallback::Action(&owner, 2, [&](ITimerInfo*) { log.push_back("added"); }));
  });
  m->AddExpiredTimerListener("t", first);
  m->AddExpiredTimerListener("t", first);
  m->CreateTimer("t", 1, std::nullopt);
  clock->AdvanceSeconds(1);
  player_->Step();
  EXPECT_EQ(log, (Strings{"first", "added"}));
}

TEST(TimerUtilsTest, TimeUntilTheNextWholeHour) {
  struct Case {
    int hour, minute, target;
    double hours;
  };
  // From 10:30, hour 9 has passed and means tomorrow, 22.5 h on. Hours outside the day are
  // clamped, not wrapped: 30 and -4 both give the coming midnight, 13.5 h away, where wrapping
  // would give 19.5 and 9.5. Exactly on the hour gives 0, not 24.
  for (const Case c : {Case{10, 30, 12, 1.5}, Case{10, 30, 9, 22.5}, Case{10, 30, 30, 13.5}, Case{12, 0, 12, 0},
                       Case{10, 30, -4, 13.5}}) {
    const zindle::DateTime at(2026, 12, 27, c.hour, c.minute, 0);
    EXPECT_EQ(zindle::TimerUtils::GetExpirationDurationForHour(at, c.target).TotalHours(), c.hours) << c.target;
  }
}

}  // namespace
}  // namespace timer_test
