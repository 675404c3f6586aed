// Targets, links and ids: finding tweens, and tweens ending with the objects they belong to.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "tests/platform/tween/tween_fixture.h"

using engine::Object;
using engine::Tween;
using engine::Tweens;
using tween_test::Log;
using tween_test::Probe;

namespace {

// Every test binds tweens to objects that may die or be asked for later. A Frame call is what
// moves time forward, so work between two frames happens without a step of the manager.
class TweenLifetime : public tween_test::TweenTest {};

// A component-like owner: the tween writes into it, so a call after its death would be a crash.
struct Owner : Object {
  float value = 0.0f;
  int writes = 0;
  // The lambdas hold a bare this, and neither target nor link is set here, so a caller whose Owner
  // may die first must bind the tween. The linear ease keeps values easy to check: towards 10 over
  // 1 s, a frame of 0.5 gives 5.
  Tween Move(float end, float duration) {
    return Tweens::To([this] { return value; },
                      [this](float v) {
                        value = v;
                        ++writes;
                      },
                      end, duration)
        .SetEase(engine::Ease::Linear);
  }
};

// Has no Object base, so it shows that SetTarget also takes types the engine knows nothing about.
struct Plain {
  int n = 0;
};

// Picks the call Bind makes; each TEST_P below runs once per value.
enum class Tie { Target, Link };

class TweenEndsWithItsObject : public TweenLifetime, public ::testing::WithParamInterface<Tie> {
 protected:
  Tween Bind(Tween t, Object* o) { return GetParam() == Tie::Target ? t.SetTarget(o) : t.SetLink(o); }
};

TEST_P(TweenEndsWithItsObject, NoSetterOrCallbackAfterTheObjectIsDestroyed) {
  auto owner = std::make_unique<Owner>();
  int callbacks = 0;
  Tween t = Bind(owner->Move(10.0f, 1.0f), owner.get());
  // One counter serves all three callbacks, so a stray call of any kind shows up. Half way
  // through, only OnUpdate has run, hence 1.
  t.OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  Frame(0.5f);
  ASSERT_EQ(callbacks, 1);
  owner.reset();
  // This frame would reach the 1 s end, where a living tween would still update, complete and be
  // killed.
  Frame(0.5f);
  EXPECT_EQ(callbacks, 1) << "nothing runs for a dead object, not even OnKill";
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_P(TweenEndsWithItsObject, ObjectDestroyedByAnEarlierCallbackOfTheSameStep) {
  auto owner = std::make_unique<Owner>();
  bool completed = false;
  Tween t = Bind(owner->Move(10.0f, 1.0f), owner.get());
  // The single 1 s frame reaches the end, so completion is already due when OnUpdate destroys the
  // owner. It must be dropped within that same step.
  t.OnUpdate([&] { owner.reset(); }).OnComplete([&] { completed = true; });
  Frame(1.0f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_P(TweenEndsWithItsObject, CompleteAndKillOnADeadObjectsTweenDoNothing) {
  auto owner = std::make_unique<Owner>();
  bool called = false;
  Tween t = Bind(owner->Move(10.0f, 1.0f), owner.get());
  t.OnComplete([&] { called = true; }).OnKill([&] { called = true; });
  Frame(0.5f);
  owner.reset();
  // No frame has passed since the owner died, so the calls on the handle must notice the death
  // themselves.
  t.Complete();
  t.Kill(true);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(TargetOrLink, TweenEndsWithItsObject, ::testing::Values(Tie::Target, Tie::Link),
                         [](const ::testing::TestParamInfo<Tie>& info) {
                           return std::string(info.param == Tie::Target ? "Target" : "Link");
                         });

TEST_F(TweenLifetime, ADelayedTweenOfADeadObjectNeverReadsIt) {
  auto owner = std::make_unique<Owner>();
  int reads = 0;
  // The lambdas capture this raw pointer, which dangles after the reset; a late read of the start
  // value would touch freed memory.
  Owner* o = owner.get();
  Tweens::To([o, &reads] { ++reads; return o->value; }, [o](float v) { o->value = v; }, 1.0f, 1.0f)
      .SetDelay(1.0f)
      .SetTarget(o);
  Frame(0.5f);
  owner.reset();
  // Brings the total to 1.5 s, past the 1 s delay, when a living tween would read its start value.
  Frame(1.0f);
  EXPECT_EQ(reads, 0);
}

TEST_F(TweenLifetime, KillByTargetReachesOnlyThatTargetsTweens) {
  Owner a, b;
  Log log;
  Tween ta1 = a.Move(10.0f, 1.0f).SetTarget(&a);
  // Never touches a, so it can be found only through the target it was given, not through what its
  // lambdas use.
  Tween ta2 = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(&a);
  Tween tb = b.Move(10.0f, 1.0f).SetTarget(&b);
  log.Attach(ta1);
  Frame(0.5f);
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Kill(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(Tweens::IsTweening(&b));
  // Killing without completion leaves the value where the last step put it: 10 * 0.5.
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(log.Count("complete"), 0);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(b.value, 7.5f);
  EXPECT_EQ(Tweens::Kill(&a), 0);
}

TEST_F(TweenLifetime, KillByTargetWithCompletion) {
  Owner a;
  Log log;
  Tween t = a.Move(10.0f, 1.0f).SetTarget(&a);
  log.Attach(t);
  Frame(0.25f);
  // With true the tween jumps from 2.5 to its end value and reports completion before it goes.
  EXPECT_EQ(Tweens::Kill(&a, true), 1);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_EQ(log.Count("complete"), 1);
}

TEST_F(TweenLifetime, TargetIsMatchedWhateverPointerTypeItIsSeenThrough) {
  struct Base : Object {};
  struct Iface {
    virtual ~Iface() = default;
  };
  // The Iface part can lie at another address than the Base part, so comparing raw pointers could
  // miss the match.
  struct Both : Base, Iface {};
  Both both;
  Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(static_cast<Iface*>(&both));
  EXPECT_TRUE(Tweens::IsTweening(&both));
  EXPECT_TRUE(Tweens::IsTweening(static_cast<const Base*>(&both)));
  EXPECT_EQ(Tweens::Kill(static_cast<Object*>(&both)), 1);
}

TEST_F(TweenLifetime, PlainObjectsCanBeTargetsToo) {
  Plain x, y;
  Tweens::To([&] { return 0.0f; }, [&](float) { ++x.n; }, 1.0f, 1.0f).SetTarget(&x);
  EXPECT_TRUE(Tweens::IsTweening(&x));
  EXPECT_FALSE(Tweens::IsTweening(&y));
  Frame(0.5f);
  EXPECT_EQ(Tweens::Complete(&x), 1);
  EXPECT_FALSE(Tweens::IsTweening(&x));
}

TEST_F(TweenLifetime, IdsFindTweensByNumberOrName) {
  Probe a, b, c;
  a.To(10.0f, 1.0f).SetId(7);
  b.To(10.0f, 1.0f).SetId("flash");
  c.To(10.0f, 1.0f).SetId(std::string("7"));
  EXPECT_TRUE(Tweens::IsTweening(7));
  EXPECT_TRUE(Tweens::IsTweening("flash"));
  EXPECT_FALSE(Tweens::IsTweening("Flash"));
  EXPECT_EQ(Tweens::Complete("flash"), 1);
  EXPECT_EQ(b.value, 10.0f);
  EXPECT_EQ(Tweens::Kill(7), 1);
  EXPECT_TRUE(Tweens::IsTweening("7")) << "the number 7 and the name \"7\" are different ids";
  // With false the tween still lands on its end value and counts as completed.
  EXPECT_EQ(Tweens::Complete(std::string("7"), false), 1);
  EXPECT_EQ(c.value, 10.0f);
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenLifetime, PausedTweensStillCountAsTweening) {
  Owner a;
  Tween t = a.Move(1.0f, 1.0f).SetTarget(&a);
  t.Pause();
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  EXPECT_EQ(Tweens::TotalActive(), 1);
}

TEST_F(TweenLifetime, KillAllEndsEverythingWithCallbacks) {
  Probe a, b;
  int kills = 0;
  a.To(1.0f, 1.0f).OnKill([&] { ++kills; });
  b.To(1.0f, 1.0f).OnKill([&] { ++kills; });
  // No frame has run yet, so completion has to write the end values of tweens that never started.
  EXPECT_EQ(Tweens::KillAll(true), 2);
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(a.value, 1.0f);
}

TEST_F(TweenLifetime, ResetEndsEverythingSilently) {
  Probe a;
  int calls = 0;
  Tween t = a.To(1.0f, 1.0f).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
  Frame(0.5f);
  engine::TweenManager::Reset();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::TotalActive(), 0);
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 0);
  // Would carry a to 1 if the tween had survived; staying at 0.5 shows it was dropped, not
  // finished.
  Frame(1.0f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
}

TEST_F(TweenLifetime, UpdateInsideACallbackIsIgnored) {
  Probe a;
  // Were the nested 0.5 step obeyed, a would move on past the 2.5 that the outer 0.25 step gives.
  a.To(10.0f, 1.0f).OnUpdate([] { engine::TweenManager::Update(engine::UpdateType::Normal, 0.5f); });
  Frame(0.25f);
  EXPECT_FLOAT_EQ(a.value, 2.5f);
}

}  // namespace
