/*
 * Drives particle systems frame by frame and checks how many particles live, what state the system
 * is in and when its stop action runs. Make builds a system from Settings on an inactive object
 * and activates it, after which Frames advances the player. Time moves in steps of 0.125 s, so the
 * expected counts follow from adding up births and deaths. The cases go from emission and stopping
 * through bursts, pausing, child systems and time scaling to reading and writing particles
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/rendering.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/rendering/rendering_test_support.h"

namespace {

using engine::GameObject;
using engine::Particle;
using engine::ParticleSystem;
using engine::ParticleSystemStopAction;
using engine::ParticleSystemStopBehavior;
using renderingtest::kFrame;
using renderingtest::PlayerTest;

// Frames of 0.125 s; a rate of 8 a second is one particle a frame, and a lifetime of 0.5 s is
// four frames.
class ParticleTest : public PlayerTest {
 protected:
  // The tests name just the fields they change. Designated initializers must follow the order of
  // declaration, so moving a field here can break their compilation.
  struct Settings {
    float duration = 1.0f;
    bool loop = true;
    float rate = 8.0f;
    float lifetime = 0.5f;
    bool playOnAwake = true;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    std::vector<ParticleSystem::Burst> bursts = {};
    int maxParticles = 1000;
  };

  // Configured while inactive, then activated, as a template would.
  ParticleSystem* Make(const Settings& s, engine::Transform* parent = nullptr, const std::string& name = "Sparks") {
    auto* go = GameObject::Create(name, parent);
    // Activation is what triggers play on awake, so the object stays inactive until every setting
    // is in place. Otherwise the system could start with its defaults.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = s.duration;
    ps->main.loop = s.loop;
    ps->main.startLifetime = s.lifetime;
    ps->main.playOnAwake = s.playOnAwake;
    ps->main.stopAction = s.stopAction;
    ps->main.maxParticles = s.maxParticles;
    ps->emission.rateOverTime = s.rate;
    ps->emission.bursts = s.bursts;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleTest, PlayOnAwakeEmitsAtTheRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem* ps = Make({});
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
  // The first particle is born in frame 1 and dies in frame 5, so after four frames all four are
  // alive.
  Frames(3);
  EXPECT_EQ(ps->particleCount(), 4);
  // From here one dies as one is born.
  Frames(5);
  EXPECT_EQ(ps->particleCount(), 4);
  // Nine frames are 1.125 s, which wraps to 0.125 s in a looping cycle of 1 s.
  EXPECT_FLOAT_EQ(ps->time(), 9 * kFrame - 1.0f);  // the second cycle of 1 s
}

TEST_F(ParticleTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
  ParticleSystem* ps = Make({.playOnAwake = false});
  Frames(2);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleTest, EmitWorksInAnyStateAndTheParticlesLiveOutTheirLifetime) {
  ParticleSystem* ps = Make({.playOnAwake = false});
  ps->Emit(3);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_TRUE(ps->IsAlive());
  // A stopped system still ages its particles. They were emitted before the first frame, so they
  // die in the fourth, at 0.5 s.
  Frames(3);
  EXPECT_EQ(ps->particleCount(), 3);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopEndsEmissionAndTheSystemIsAliveUntilItsLastParticleDies) {
  int stopped = 0;
  ParticleSystem* ps = Make({.stopAction = ParticleSystemStopAction::Callback});
  ps->OnParticleSystemStopped().Add({ps, 1, [&](ParticleSystem* who) {
                                       EXPECT_EQ(who, ps);
                                       // The callback runs after the last particle is gone, so a
                                       // listener sees an empty system.
                                       EXPECT_EQ(who->particleCount(), 0);
                                       ++stopped;
                                     }});
  Frames(3);
  // Births came in frames 1, 2 and 3, so the deaths follow in frames 5, 6 and 7. The stop action
  // waits for the last of them.
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_TRUE(ps->IsAlive());
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 3);  // none born
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 2);  // the oldest has lived its 0.5 s
  Frames(1);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(stopped, 0);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(stopped, 1);
  // Further frames show that the action is raised once per stop and not repeated while the system
  // stays dead.
  Frames(5);
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, StopAndClearEndsAtOnceAndTheStopActionFollowsInTheNextUpdate) {
  int stopped = 0;
  ParticleSystem* ps = Make({.stopAction = ParticleSystemStopAction::Callback});
  ps->OnParticleSystemStopped().Add({ps, 1, [&](ParticleSystem*) { ++stopped; }});
  Frames(3);
  // Clearing empties the system within the call, but the callback is not raised from inside it.
  // Code that stops a system can rely on the action coming later.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(stopped, 0);
  Frames(1);
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, ParticlesEmittedByHandRaiseNoStopAction) {
  int stopped = 0;
  ParticleSystem* ps = Make({.playOnAwake = false, .stopAction = ParticleSystemStopAction::Callback});
  ps->OnParticleSystemStopped().Add({ps, 1, [&](ParticleSystem*) { ++stopped; }});
  ps->Emit(2);
  // Six frames outlast the four-frame lifetime, so the system does die out. It was never played,
  // and so there is no stop to report.
  Frames(6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(stopped, 0);
}

TEST_F(ParticleTest, ANonLoopingSystemStopsOnceItsCycleAndItsParticlesAreOver) {
  ParticleSystem* ps = Make({.duration = 0.5f, .loop = false});
  // Four frames use up the 0.5 s cycle and give four births. The deaths fall in frames 5 to 8, and
  // the system counts as playing until the last one.
  Frames(4);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its particles still fly
  EXPECT_EQ(ps->particleCount(), 4);
  Frames(3);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 1);
  Frames(1);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
  // Play starts a new cycle.
  ps->Play();
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 2);
}

// The expected outcome for one stop action. The active flag is compared only when the object is
// still alive.
struct StopActionCase {
  const char* name;
  ParticleSystemStopAction action;
  bool active;
  bool alive;
};

class ParticleStopAction : public ParticleTest, public testing::WithParamInterface<StopActionCase> {};

TEST_P(ParticleStopAction, RunsOnceTheSystemHasDiedOut) {
  ParticleSystem* ps = Make({.duration = 0.25f, .loop = false, .stopAction = GetParam().action});
  // The reference turns false when the object is destroyed, which a plain pointer could not show.
  engine::Ref<GameObject> go = ps->GetGameObject();
  Frames(5);  // two particles, the last one born at 0.25 s and dead at 0.75 s
  ASSERT_TRUE(go);
  EXPECT_TRUE(go->activeSelf());
  // The last particle dies in the sixth frame. The seventh leaves room for the action and for a
  // destruction carried out later.
  Frames(2);
  ASSERT_EQ(static_cast<bool>(go), GetParam().alive);
  if (go) {
    EXPECT_EQ(go->activeSelf(), GetParam().active);
  }
}

const StopActionCase kStopActions[] = {
    {"None", ParticleSystemStopAction::None, true, true},
    {"Disable", ParticleSystemStopAction::Disable, false, true},
    {"Destroy", ParticleSystemStopAction::Destroy, false, false},
};

// The name of each case becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Actions, ParticleStopAction, testing::ValuesIn(kStopActions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, BurstsComeAtTheirTimeInEveryCycle) {
  // A lifetime of 0.25 s is two frames. The start burst appears in frame 1 and is gone in frame 3.
  // The burst at 0.25 s belongs to the step that starts there, which is also frame 3.
  ParticleSystem* ps = Make({.duration = 0.5f, .rate = 0.0f, .lifetime = 0.25f, .bursts = {{0.0f, 5}, {0.25f, 2}}});
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 5);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 5);
  Frames(1);  // the first five died, the burst at 0.25 s came
  EXPECT_EQ(ps->particleCount(), 2);
  Frames(2);  // the next cycle's start
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, AStartBurstWaitsForTimeToMove) {
  ParticleSystem* ps = Make({.rate = 0.0f, .bursts = {{0.0f, 3}}});
  // At a time scale of 0 the steps have no length. The burst at time 0 must neither fire in them
  // nor be lost, and it comes with the first step that moves.
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 0);
  engine::Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, NoMoreThanMaxParticlesLive) {
  // At 80 a second one frame asks for ten particles, and the limit cuts them to six. Emitting by
  // hand obeys the same limit.
  ParticleSystem* ps = Make({.rate = 80.0f, .maxParticles = 6});
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 6);
  ps->Emit(4);
  EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleTest, PauseFreezesParticlesAndEmissionUntilPlay) {
  ParticleSystem* ps = Make({});
  Frames(2);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 2);
  EXPECT_FLOAT_EQ(ps->time(), 2 * kFrame);
  // Play after a pause resumes the cycle at 0.25 s instead of restarting it, so one more frame
  // gives 0.375 s and a third particle.
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FLOAT_EQ(ps->time(), 3 * kFrame);
}

TEST_F(ParticleTest, PlayWhilePlayingGoesOn) {
  ParticleSystem* ps = Make({});
  Frames(3);
  // A second Play neither rewinds the time nor drops the living particles.
  ps->Play();
  EXPECT_FLOAT_EQ(ps->time(), 3 * kFrame);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, ClearDropsParticlesAndKeepsTheState) {
  ParticleSystem* ps = Make({});
  Frames(3);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // Emission was not interrupted by clearing, so the next frame brings its usual single particle.
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleTest, ChildrenFollowUnlessTheCallIsForTheSystemAlone) {
  ParticleSystem* parent = Make({.playOnAwake = false}, nullptr, "Hydrant");
  ParticleSystem* child = Make({.playOnAwake = false}, parent->GetTransform(), "Water");
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isStopped());
  // The parent is already playing, yet the call must still pass on to the child.
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  Frames(2);
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(child->isStopped());
  EXPECT_EQ(child->particleCount(), 0);

  // Only the child has a particle now. The parent counts as alive when its children are included,
  // which is the default, and not when asked about itself alone.
  child->Emit(1);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive());
  parent->Clear();
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleTest, DeactivationStopsAndClearsAndActivationPlaysAgain) {
  int stopped = 0;
  ParticleSystem* ps = Make({.stopAction = ParticleSystemStopAction::Callback});
  ps->OnParticleSystemStopped().Add({ps, 1, [&](ParticleSystem*) { ++stopped; }});
  Frames(3);
  // Deactivation clears without raising the stop action, even though one is set. The count is
  // checked at the end, after a further frame in which a delayed one could have come.
  ps->GetGameObject()->SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->GetGameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  // Activation starts a fresh cycle at 0 instead of continuing from the three frames already
  // played.
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
  EXPECT_EQ(stopped, 0);
}

TEST_F(ParticleTest, ScaledTimeHoldsItUnlessTheSystemRunsOnUnscaledTime) {
  ParticleSystem* scaled = Make({});
  ParticleSystem* unscaled = Make({}, nullptr, "Interface");
  unscaled->main.useUnscaledTime = true;
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_EQ(scaled->particleCount(), 0);
  EXPECT_EQ(unscaled->particleCount(), 2);
  engine::Time::SetTimeScale(1.0f);
  // Doubled speed turns one frame into 0.25 s of simulation, so two particles are born on top of
  // the two living. The oldest has then aged 0.375 s and is still within its 0.5 s.
  unscaled->main.simulationSpeed = 2.0f;
  Frames(1);
  EXPECT_EQ(scaled->particleCount(), 1);
  EXPECT_EQ(unscaled->particleCount(), 4);
}

TEST_F(ParticleTest, EmitParametersOverrideTheMainSettings) {
  ParticleSystem* ps = Make({.playOnAwake = false});
  ps->main.startColor = glm::vec4(1, 0, 0, 1);
  ps->main.startSpeed = 2.0f;
  // Fields left unset in the parameters fall back to the main settings. The first two particles
  // use the overrides and the third, from the plain Emit, shows the main values.
  ParticleSystem::EmitParams params;
  params.position = glm::vec3(1, 2, 3);
  params.startColor = glm::vec4(0, 1, 0, 1);
  params.startLifetime = 2.0f;
  ps->Emit(params, 2);
  ps->Emit(1);
  std::vector<Particle> particles;
  ASSERT_EQ(ps->GetParticles(particles), 3);
  EXPECT_EQ(particles[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(particles[0].startColor, glm::vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(particles[0].remainingLifetime, 2.0f);
  EXPECT_EQ(particles[2].startColor, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(particles[2].startLifetime, 0.5f);
  // The start speed is applied along the forward axis, +Z for an object that is not turned. One
  // frame at speed 2 then moves the particle by 0.25.
  EXPECT_EQ(particles[2].velocity, glm::vec3(0, 0, 2));
  Frames(1);
  ps->GetParticles(particles);
  EXPECT_EQ(particles[2].position, glm::vec3(0, 0, 2 * kFrame));
  EXPECT_FLOAT_EQ(particles[0].remainingLifetime, 2.0f - kFrame);
}

TEST_F(ParticleTest, WorldSpaceParticlesStartAtTheObjectAndLeaveAlongItsForward) {
  ParticleSystem* ps = Make({.playOnAwake = false});
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->main.startSpeed = 1.0f;
  ps->GetTransform()->SetPosition(glm::vec3(5, 0, 0));
  // A turn of 90 degrees about Y points forward along +X, so the velocity must move from z to x.
  ps->GetTransform()->SetEulerAngles(glm::vec3(0, 90, 0));
  ps->Emit(1);
  std::vector<Particle> particles;
  ps->GetParticles(particles);
  EXPECT_NEAR(particles[0].position.x, 5.0f, 1e-5f);
  EXPECT_NEAR(particles[0].velocity.x, 1.0f, 1e-5f);
  EXPECT_NEAR(particles[0].velocity.z, 0.0f, 1e-5f);
}

TEST_F(ParticleTest, ParticlesWrittenBackReplaceTheLiveOnes) {
  ParticleSystem* ps = Make({.playOnAwake = false, .maxParticles = 3});
  std::vector<Particle> grid(5);
  for (int i = 0; i < 5; ++i) grid[static_cast<std::size_t>(i)].position = glm::vec3(static_cast<float>(i), 0, 0);
  // The second particle has no lifetime left. It is still counted right after being written and is
  // removed by the next frame.
  grid[1].remainingLifetime = 0.0f;
  ps->SetParticles(grid);
  // Five particles are offered and the limit of three holds. The explicit count below then takes
  // just the first two, replacing the earlier ones instead of adding to them.
  EXPECT_EQ(ps->particleCount(), 3);
  ps->SetParticles(grid, 2);
  EXPECT_EQ(ps->particleCount(), 2);
  Frames(1);
  std::vector<Particle> live;
  ASSERT_EQ(ps->GetParticles(live), 1);  // the one without lifetime left is gone
  EXPECT_EQ(live[0].position.x, 0.0f);
}

TEST_F(ParticleTest, BadEditorValuesDoNotStallOrFlood) {
  // Zero, NaN and negative settings together must yield no particles, and the frames must still
  // finish.
  ParticleSystem* ps = Make({.duration = 0.0f, .rate = std::nanf(""), .lifetime = -1.0f, .maxParticles = -5});
  ps->main.simulationSpeed = -3.0f;
  Frames(3);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->main.simulationSpeed = 1.0f;
  ps->main.maxParticles = 10;
  // One step at this rate asks for over a hundred million particles, so the work has to be bounded
  // by the limit of ten and not by the rate.
  ps->emission.rateOverTime = 1e9f;
  ps->main.startLifetime = 1.0f;
  ps->Update();
  EXPECT_EQ(ps->particleCount(), 10);
}

}  // namespace
