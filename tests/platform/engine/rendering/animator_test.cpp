/*
 * Exercises the animator with hand-built controllers: parameters, validation, state clocks,
 * transitions, behaviour hooks and animation events. Make gives a controller to a new Animator,
 * which enters its default state at once; tests then write parameters or call Play, advance with
 * Frames, and compare the state, the log or the recorded hooks. One frame is kFrame, 0.125 s, so a
 * 0.5 s state ends after four. The frame that takes a transition leaves the new state's clock at
 * 0, so that state first advances on the next frame. Hook tests share one event list, which Take
 * empties between steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/variables/animator_parameter.h"
#include "platform/engine/engine.h"
#include "platform/engine/rendering/rendering.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/rendering/rendering_test_support.h"

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::AnimatorParameterWrite;
using engine::AnimatorStateInfo;
using engine::GameObject;
using engine::LogType;
using renderingtest::Events;
using renderingtest::HookLog;
using renderingtest::kFrame;
using renderingtest::PlayerTest;
using Type = AnimatorControllerParameterType;

// ---- the name hash ----

TEST(AnimatorHash, AgreesWithTheGamesParameterHash) {
  // The hashes must be the same number for a given name, since an id made by one type is passed
  // where another's is expected. The last name lies outside ASCII: its bytes are above 127 and
  // would hash differently if one side read them as signed chars.
  for (const char* name : {"", "isOpen", "skipAnim", "Kick", "Celebrate", "Base Layer.OpenIdle", "_TintColor", "Ä"}) {
    EXPECT_EQ(Animator::StringToHash(name), zindle::AnimatorParameter::StringToHash(name)) << name;
    EXPECT_EQ(engine::Shader::PropertyToID(name), Animator::StringToHash(name)) << name;
  }
}

TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
  // Published FNV-1a test vectors, read as signed ints.
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("")), 0x811c9dc5u);
  // StringToHash returns a signed int and these values have the top bit set, so they come back
  // negative. The cast lets them be compared with the unsigned constants bit for bit.
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("foobar")), 0xbf9cf968u);
}

// ---- controllers ----

AnimatorController CharacterController() {
  // There are no transitions here, so running frames does not leave a state unless a test adds
  // some. Idle is the default because it is added first and no defaultState is set. Tests also
  // reach the states by index (0 Idle, 1 Kick, 2 Open, 3 Spin), so a new state belongs at the end.
  AnimatorController c;
  c.name = "Character";
  c.AddParameter("Kick", Type::Trigger);
  c.AddParameter("Reset", Type::Trigger);
  c.AddParameter("Random", Type::Int).defaultInt = 4;
  c.AddParameter("Aim", Type::Float).defaultFloat = 0.5f;
  c.AddParameter("isOpen", Type::Bool).defaultBool = true;
  c.AddState("Idle", 1.0f, true);
  c.AddState("Kick", 0.5f);
  c.AddState("Open", 0.5f);
  c.AddState("Spin", 0.25f, true);
  return c;
}

// The window look: two idle states and two animations between them, switched by a bool.
AnimatorController WindowController() {
  AnimatorController c;
  c.name = "Window";
  c.AddParameter("isOpen", Type::Bool);
  c.AddParameter("skipAnim", Type::Bool);
  auto& layer = c.BaseLayer();
  layer.defaultState = "ClosedIdle";
  auto& closedIdle = layer.AddState("ClosedIdle", 1.0f, true);
  // Must stand before the plain transition to Open, because the first transition whose conditions
  // hold is taken. With both bools set either one matches, so in the other order skipAnim would
  // have no effect.
  closedIdle.AddTransition("OpenIdle")
      .AddCondition(AnimatorConditionMode::If, 0, "isOpen")
      .AddCondition(AnimatorConditionMode::If, 0, "skipAnim");
  closedIdle.AddTransition("Open").AddCondition(AnimatorConditionMode::If, 0, "isOpen");
  // Both times are fractions of the state's length: the event and the exit fall at 1.0, which is
  // 0.5 s after entry. The event is sent before the state is left.
  layer.AddState("Open", 0.5f).AddEvent(1.0f, "OnOpenAnimationFinished").AddTransition("OpenIdle").SetExitTime(1.0f);
  layer.AddState("OpenIdle", 1.0f, true).AddTransition("Close").AddCondition(AnimatorConditionMode::IfNot, 0, "isOpen");
  layer.AddState("Close", 0.5f).AddEvent(1.0f, "OnCloseAnimationFinished").AddTransition("ClosedIdle").SetExitTime(1.0f);
  return c;
}

std::string Current(const Animator& a, const std::vector<std::string>& names, int layer = 0) {
  // The state info is matched by name, so the candidates are tried in turn. The result "?" means
  // that none of them is the current state, which shows up plainly in a failed comparison.
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(layer);
  for (const auto& n : names) {
    if (info.IsName(n)) return n;
  }
  return "?";
}

class AnimatorTest : public PlayerTest {
 protected:
  // Takes the controller by value, so a test can move in one it has just changed. The object is
  // active, so the default state has been entered by the time this returns.
  Animator* Make(AnimatorController c, const std::string& name = "Animated") {
    auto* a = GameObject::Create(name)->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(std::move(c));
    return a;
  }
  const std::vector<std::string> kWindowStates{"ClosedIdle", "Open", "OpenIdle", "Close"};
  const std::vector<std::string> kCharacterStates{"Idle", "Kick", "Open", "Spin"};
};

// ---- parameters ----

TEST_F(AnimatorTest, ParametersStartAtTheirDefaults) {
  Animator* a = Make(CharacterController());
  // A trigger is read through GetBool, like a bool.
  EXPECT_FALSE(a->GetBool("Kick"));
  EXPECT_EQ(a->GetInteger("Random"), 4);
  EXPECT_FLOAT_EQ(a->GetFloat("Aim"), 0.5f);
  EXPECT_TRUE(a->GetBool("isOpen"));
  ASSERT_EQ(a->parameterCount(), 5);
  EXPECT_EQ(a->GetParameter(3).name, "Aim");
  EXPECT_EQ(a->GetParameter(3).nameHash(), Animator::StringToHash("Aim"));
  // Valid indexes are 0 to 4, in the order the parameters were added, so 5 is the first one out of
  // range.
  EXPECT_THROW(a->GetParameter(5), std::out_of_range);
}

TEST_F(AnimatorTest, NameAndHashReachTheSameParameter) {
  Animator* a = Make(CharacterController());
  const int random = Animator::StringToHash("Random");
  const int aim = Animator::StringToHash("Aim");
  const int open = Animator::StringToHash("isOpen");

  a->SetInteger(random, 12);
  a->SetFloat("Aim", -0.25f);
  a->SetBool(open, false);
  EXPECT_EQ(a->GetInteger("Random"), 12);
  EXPECT_FLOAT_EQ(a->GetFloat(aim), -0.25f);
  EXPECT_FALSE(a->GetBool("isOpen"));

  // The game keeps hashes in its own parameter type; they are the same numbers.
  a->SetInteger(zindle::AnimatorParameter("Random"), 3);
  EXPECT_EQ(a->GetInteger(random), 3);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(AnimatorTest, TriggersAreSetAndReset) {
  Animator* a = Make(CharacterController());
  a->SetTrigger("Kick");
  a->SetTrigger(Animator::StringToHash("Reset"));
  EXPECT_TRUE(a->GetBool("Kick"));
  EXPECT_TRUE(a->GetBool("Reset"));
  a->ResetTrigger(Animator::StringToHash("Kick"));
  EXPECT_FALSE(a->GetBool("Kick"));
  EXPECT_TRUE(a->GetBool("Reset"));
  // With no transition to consume it, a trigger stays set over frames.
  Frames(3);
  EXPECT_TRUE(a->GetBool("Reset"));
}

// One write that must be refused: name becomes part of the test's name, write performs it, and
// parameter is the name whose hash the record must show. write is a plain function pointer, so its
// lambda can't capture anything.
struct RefusedWrite {
  const char* name;
  void (*write)(Animator&);
  const char* parameter;
};

class AnimatorRefusedWrite : public AnimatorTest, public testing::WithParamInterface<RefusedWrite> {};

TEST_P(AnimatorRefusedWrite, IsLoggedAndChangesNothing) {
  Animator* a = Make(CharacterController());
  GetParam().write(*a);
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  EXPECT_FALSE(a->GetBool("Kick"));
  EXPECT_EQ(a->GetInteger("Random"), 4);
  EXPECT_FLOAT_EQ(a->GetFloat("Aim"), 0.5f);
  EXPECT_TRUE(a->GetBool("isOpen"));
  // A refused write is still recorded, with applied set to false. The getters above add no record,
  // and since they ask for the right types they add no second warning either.
  ASSERT_EQ(a->ParameterWrites().size(), 1u);
  EXPECT_FALSE(a->ParameterWrites().back().applied);
  EXPECT_EQ(a->ParameterWrites().back().nameHash, Animator::StringToHash(GetParam().parameter));
}

// The first two rows address parameters that don't exist; the others use the wrong type. Nothing
// is converted: the int Random refuses 2.0f although it is a whole number. GetBool reads bools and
// triggers alike, but SetTrigger and ResetTrigger refuse the bool isOpen.
const RefusedWrite kRefusedWrites[] = {
    {"UnknownName", [](Animator& a) { a.SetBool("isClosed", true); }, "isClosed"},
    {"UnknownHash", [](Animator& a) { a.SetTrigger(Animator::StringToHash("Jump")); }, "Jump"},
    {"FloatIntoInt", [](Animator& a) { a.SetFloat("Random", 2.0f); }, "Random"},
    {"IntIntoFloat", [](Animator& a) { a.SetInteger("Aim", 2); }, "Aim"},
    {"TriggerOnBool", [](Animator& a) { a.SetTrigger("isOpen"); }, "isOpen"},
    {"BoolIntoInt", [](Animator& a) { a.SetBool("Random", false); }, "Random"},
    {"ResetOfABool", [](Animator& a) { a.ResetTrigger("isOpen"); }, "isOpen"},
};

// The names become parts of test names, so gtest needs them unique within the suite and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Writes, AnimatorRefusedWrite, testing::ValuesIn(kRefusedWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ReadsOfUnknownOrMismatchedParametersGiveDefaultsAndWarn) {
  Animator* a = Make(CharacterController());
  EXPECT_FALSE(a->GetBool("nothing"));
  // A mismatched read gives zero instead of a converted value: Aim holds 0.5 and Random holds 4,
  // yet both come back as 0. Each such read logs one warning.
  EXPECT_EQ(a->GetInteger("Aim"), 0);
  EXPECT_FLOAT_EQ(a->GetFloat("Random"), 0.0f);
  EXPECT_EQ(log.Count(LogType::Warning), 3);
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsRefused) {
  auto* a = GameObject::Create("bare")->AddComponent<Animator>();
  a->SetBool("isOpen", true);
  a->Play("Open");
  EXPECT_FALSE(a->GetBool("isOpen"));
  EXPECT_EQ(a->parameterCount(), 0);
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash(), 0);
  Frames(2);
  // The refused SetBool, Play and GetBool account for three warnings. The bound is left open
  // upwards because the other queries may log too.
  EXPECT_GE(log.Count(LogType::Warning), 3);
}

TEST_F(AnimatorTest, WritesAreRecordedInOrder) {
  Animator* a = Make(CharacterController());
  a->SetFloat(Animator::StringToHash("Aim"), 0.75f);
  a->SetTrigger("Kick");
  a->ResetTrigger("Kick");
  a->SetInteger("Random", 7);
  const auto& w = a->ParameterWrites();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0].kind, AnimatorParameterWrite::Kind::Float);
  EXPECT_EQ(w[0].name, "Aim");  // named even when written by hash
  EXPECT_FLOAT_EQ(w[0].value, 0.75f);
  EXPECT_EQ(w[1].kind, AnimatorParameterWrite::Kind::Trigger);
  EXPECT_EQ(w[2].kind, AnimatorParameterWrite::Kind::ResetTrigger);
  EXPECT_EQ(w[3].kind, AnimatorParameterWrite::Kind::Integer);
  // The record holds its value as a float, so the integer 7 is compared as 7.0.
  EXPECT_FLOAT_EQ(w[3].value, 7.0f);
  EXPECT_TRUE(w[3].applied);

  // With the four writes above this makes 304, more than the history holds. The oldest entries are
  // dropped, so the last one is still the newest write, i = 299.
  for (int i = 0; i < 300; ++i) a->SetInteger("Random", i);
  EXPECT_EQ(a->ParameterWrites().size(), Animator::kParameterWriteHistory);
  EXPECT_FLOAT_EQ(a->ParameterWrites().back().value, 299.0f);
  a->ClearParameterWrites();
  EXPECT_TRUE(a->ParameterWrites().empty());
}

// ---- controller validation ----

struct BadController {
  const char* name;
  void (*spoil)(AnimatorController&);
};

class AnimatorBadController : public AnimatorTest, public testing::WithParamInterface<BadController> {};

TEST_P(AnimatorBadController, IsRefusedAndTheOldOneKept) {
  Animator* a = Make(CharacterController());
  AnimatorController c = CharacterController();
  GetParam().spoil(c);
  // The check has to finish before the current controller is touched: after the throw the Animator
  // must still be in the Idle state it had.
  EXPECT_THROW(a->SetRuntimeAnimatorController(std::move(c)), std::invalid_argument);
  EXPECT_EQ(a->runtimeAnimatorController()->name, "Character");
  EXPECT_EQ(Current(*a, kCharacterStates), "Idle");
}

// Each row breaks one rule of an otherwise valid controller. That is why UnknownDestination sets
// an exit time: a transition with neither a condition nor an exit time is a fault of its own,
// covered by the row after it. Event times are fractions of the state, so 1.5 lies past the end,
// and "A//B" has an empty part between its slashes.
const BadController kBadControllers[] = {
    {"DuplicateParameter", [](AnimatorController& c) { c.AddParameter("Aim", Type::Int); }},
    {"UnnamedParameter", [](AnimatorController& c) { c.AddParameter("", Type::Bool); }},
    {"DuplicateState", [](AnimatorController& c) { c.AddState("Kick", 1.0f); }},
    {"UnnamedState", [](AnimatorController& c) { c.AddState("", 1.0f); }},
    {"NegativeLength", [](AnimatorController& c) { c.AddState("Back", -1.0f); }},
    {"NotANumberSpeed", [](AnimatorController& c) { c.AddState("Fast", 1.0f).speed = std::nanf(""); }},
    {"UnknownDestination", [](AnimatorController& c) { c.BaseLayer().states[0].AddTransition("Fly").SetExitTime(1.0f); }},
    {"TransitionWithoutCondition", [](AnimatorController& c) { c.BaseLayer().states[0].AddTransition("Kick"); }},
    {"ConditionOnUnknownParameter",
     [](AnimatorController& c) {
       c.BaseLayer().states[0].AddTransition("Kick").AddCondition(AnimatorConditionMode::If, 0, "Jump");
     }},
    {"IfOnAFloat",
     [](AnimatorController& c) {
       // If needs a parameter that can be true, such as a bool or a trigger; the float Aim is
       // refused.
       c.BaseLayer().states[0].AddTransition("Kick").AddCondition(AnimatorConditionMode::If, 0, "Aim");
     }},
    {"EqualsOnAFloat",
     [](AnimatorController& c) {
       // Equals is accepted on an int, as NumberConditionsCompareWithTheThreshold does with
       // Random, but not on a float. The fault sits in an any-state transition, so those must be
       // validated as well as the states' own.
       c.BaseLayer().AddAnyStateTransition("Kick").AddCondition(AnimatorConditionMode::Equals, 1, "Aim");
     }},
    {"EventPastTheEnd", [](AnimatorController& c) { c.BaseLayer().states[1].AddEvent(1.5f, "Late"); }},
    {"UnknownDefaultState", [](AnimatorController& c) { c.BaseLayer().defaultState = "Sleep"; }},
    {"EmptyMachinePart", [](AnimatorController& c) { c.AddState("Deep", 1.0f, false, "A//B"); }},
    {"EmptyBehaviourFactory", [](AnimatorController& c) { c.BaseLayer().states[0].AddStateMachineBehaviour(nullptr); }},
    {"DuplicateLayer", [](AnimatorController& c) { c.AddLayer("Base Layer"); }},
};

INSTANTIATE_TEST_SUITE_P(Controllers, AnimatorBadController, testing::ValuesIn(kBadControllers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerValidation, NamesTheFaultWithTheClassFirst) {
  AnimatorController c;
  c.name = "Gift";
  c.AddState("Open", 1.0f).AddTransition("Shut").SetExitTime(1.0f);
  try {
    c.Validate();
    // Reached only if Validate did not throw; FAIL then returns from the test.
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    const std::string what = e.what();
    // rfind with position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(what.rfind("[AnimatorController]", 0), 0u) << what;
    EXPECT_NE(what.find("Shut"), std::string::npos) << what;
  }
}

// ---- states over frames ----

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesEachFrame) {
  Animator* a = Make(CharacterController());
  EXPECT_EQ(Current(*a, kCharacterStates), "Idle");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
  Frames(3);
  const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // Three frames of 0.125 s in a 1 s state give 0.375.
  EXPECT_FLOAT_EQ(info.normalizedTime(), 3 * kFrame / 1.0f);
  EXPECT_FLOAT_EQ(info.length(), 1.0f);
  EXPECT_TRUE(info.loop());
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Kick"));
  EXPECT_EQ(info.shortNameHash(), Animator::StringToHash("Idle"));
  EXPECT_EQ(info.fullPathHash(), Animator::StringToHash("Base Layer.Idle"));
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRunsTheStatesClock) {
  Animator* a = Make(CharacterController());
  Frames(2);
  a->Play("Kick");
  // No frame has run since Play, so the switch must have happened inside the call.
  EXPECT_EQ(Current(*a, kCharacterStates), "Kick");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2 * kFrame / 0.5f);
  // A non-looping state keeps counting past its end.
  Frames(6);
  // Eight frames are 1.0 s, twice the state's 0.5 s, so the value is 2.0. It is not clamped at 1.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 8 * kFrame / 0.5f);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).loop());
}

TEST_F(AnimatorTest, PlayFindsStatesByNameByPathAndByHash) {
  Animator* a = Make(CharacterController());
  a->Play(Animator::StringToHash("Kick"));
  EXPECT_EQ(Current(*a, kCharacterStates), "Kick");
  a->Play("Base Layer.Spin");
  EXPECT_EQ(Current(*a, kCharacterStates), "Spin");
  // Play takes a short name, a path that starts with the layer's name, or the hash of either.
  // HasState below is asked with hashes only.
  a->Play(Animator::StringToHash("Base Layer.Open"), 0);
  EXPECT_EQ(Current(*a, kCharacterStates), "Open");
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Idle")));
  EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Fly")));
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateOrLayerIsLoggedAndIgnored) {
  Animator* a = Make(CharacterController());
  a->Play("Kick");
  a->Play("Fly");
  a->Play("Idle", 3);
  EXPECT_EQ(Current(*a, kCharacterStates), "Kick");
  EXPECT_EQ(log.Count(LogType::Warning), 2);
  // An unknown layer gives an empty info with path hash 0 and one more warning; nothing is thrown.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(7).fullPathHash(), 0);
  EXPECT_EQ(log.Count(LogType::Warning), 3);
}

TEST_F(AnimatorTest, PlayAtATimeRestartsWhilePlayWithoutOneKeepsTheCurrentState) {
  Animator* a = Make(CharacterController());
  a->Play("Kick");
  Frames(2);
  // Two frames have brought the 0.5 s state to 0.5. Play without a time leaves the state that is
  // already running alone, while an explicit time restarts it there. Layer -1 finds the state just
  // as a call without a layer does.
  a->Play("Kick");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
  a->Play("Kick", 0, 0.25f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.25f);
  a->Play("Kick", -1, 0.0f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, EndOfANonLoopingStateIsRaisedOncePerPlay) {
  Animator* a = Make(CharacterController());
  std::vector<std::string> ends;
  a->OnStateEnd().Add({a, 1, [&](Animator* who, const AnimatorStateInfo& info, int layer) {
    EXPECT_EQ(who, a);
    EXPECT_EQ(layer, 0);
    ends.push_back(info.IsName("Kick") ? "Kick" : "?");
    EXPECT_GE(info.normalizedTime(), 1.0f);
  }});
  a->Play("Kick");
  Frames(3);
  EXPECT_TRUE(ends.empty());
  Frames(1);  // 4 x 0.125 = the state's 0.5 s
  EXPECT_EQ(ends, (std::vector<std::string>{"Kick"}));
  Frames(10);
  EXPECT_EQ(ends.size(), 1u);
  // The explicit time makes this a new play, so the end can be raised again. Without it the
  // finished state would simply be kept and no second end would come.
  a->Play("Kick", 0, 0.0f);
  Frames(4);
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(AnimatorTest, LoopingStatesNeverEnd) {
  Animator* a = Make(CharacterController());
  int ends = 0;
  a->OnStateEnd().Add({a, 1, [&](Animator*, const AnimatorStateInfo&, int) { ++ends; }});
  a->Play("Spin");
  Frames(9);
  EXPECT_EQ(ends, 0);
  // Nine frames are 1.125 s, or 4.5 loops of 0.25 s. The whole loops stay in the value; it does
  // not wrap back to the range 0 to 1.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 9 * kFrame / 0.25f);
}

TEST_F(AnimatorTest, ZeroLengthStateEndsOnItsFirstFrame) {
  AnimatorController c = CharacterController();
  c.AddState("Snap", 0.0f);
  Animator* a = Make(std::move(c));
  int ends = 0;
  a->OnStateEnd().Add({a, 1, [&](Animator*, const AnimatorStateInfo&, int) { ++ends; }});
  a->Play("Snap");
  // A clock can't be divided by a length of 0, so such a state counts as complete from the moment
  // it is played. Its end is still raised just once, however many frames follow.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.0f);
  Frames(1);
  EXPECT_EQ(ends, 1);
  Frames(2);
  EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, SpeedAndUpdateModeDecideTheClock) {
  Animator* a = Make(CharacterController());
  a->SetSpeed(2.0f);
  Frames(1);
  // One frame of 0.125 s at double speed moves the 1 s state to 0.25.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2 * kFrame);

  Animator* b = Make(CharacterController(), "Unscaled");
  b->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  // With the scale at 0 the first animator stands still at 0.25, while the one on unscaled time
  // still gains 2 x 0.125 s.
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2 * kFrame);
  EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2 * kFrame);

  AnimatorController c = CharacterController();
  c.BaseLayer().states[0].speed = 0.5f;
  Animator* slow = Make(std::move(c), "Slow");
  engine::Time::SetTimeScale(1.0f);
  Frames(2);
  // The state's own speed scales the clock: 2 x 0.125 s x 0.5 gives 0.125, one frame's worth.
  EXPECT_FLOAT_EQ(slow->GetCurrentAnimatorStateInfo(0).normalizedTime(), kFrame);
  EXPECT_FLOAT_EQ(slow->GetCurrentAnimatorStateInfo(0).speed(), 0.5f);
}

TEST_F(AnimatorTest, UpdateByHandAdvancesLikeAFrame) {
  Animator* a = Make(CharacterController());
  a->Play("Kick");
  a->Update(0.25f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
  // Unless SetKeepAnimatorStateOnDisable was turned on, disabling drops the current state, so Kick
  // is not resumed afterwards.
  a->SetEnabled(false);
  a->Update(0.25f);
  a->SetEnabled(true);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // restarted from the default
}

TEST_F(AnimatorTest, LayersRunSideBySide) {
  AnimatorController c = CharacterController();
  auto& face = c.AddLayer("Face");
  face.AddState("Blink", 0.25f);
  face.AddState("Smile", 1.0f, true);
  face.defaultWeight = 0.5f;
  Animator* a = Make(std::move(c));
  ASSERT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Face"), 1);
  EXPECT_EQ(a->GetLayerName(1), "Face");
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
  // With no layer given the state is looked for across the layers, so this reaches Smile in Face
  // and leaves the base layer alone.
  a->Play("Smile");
  a->Play("Kick", 0);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Kick"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Face.Smile"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime(), kFrame);
  // Face has no Kick. Once a layer is named the search does not go on to others, so this is
  // refused with a warning.
  a->Play("Kick", 1);
  EXPECT_EQ(log.Count(LogType::Warning), 1);
}

// ---- transitions ----

TEST_F(AnimatorTest, BoolConditionsAndExitTimesDriveTheWindowLook) {
  Animator* a = Make(WindowController());
  EXPECT_EQ(Current(*a, kWindowStates), "ClosedIdle");
  a->SetBool("isOpen", true);
  Frames(1);
  EXPECT_EQ(Current(*a, kWindowStates), "Open");
  // The frame that entered Open left its clock at 0. Three more frames make 0.375 s, short of the
  // exit time; the fourth reaches 0.5 s and leaves. Close below needs four frames after its entry
  // for the same reason.
  Frames(3);
  EXPECT_EQ(Current(*a, kWindowStates), "Open");
  Frames(1);  // the open animation's 0.5 s are over
  EXPECT_EQ(Current(*a, kWindowStates), "OpenIdle");
  a->SetBool("isOpen", false);
  Frames(1);
  EXPECT_EQ(Current(*a, kWindowStates), "Close");
  Frames(4);
  EXPECT_EQ(Current(*a, kWindowStates), "ClosedIdle");
}

TEST_F(AnimatorTest, TransitionsAreTestedInOrder) {
  Animator* a = Make(WindowController());
  a->SetBool("skipAnim", true);
  // Both bools are set before a frame runs, so the first transition of ClosedIdle already matches
  // and the opening animation is skipped.
  a->SetBool("isOpen", true);
  Frames(1);
  EXPECT_EQ(Current(*a, kWindowStates), "OpenIdle");
}

TEST_F(AnimatorTest, AnimationEventsReportTheEndOfTheOpening) {
  Animator* a = Make(WindowController());
  std::vector<std::string> calls;
  a->OnAnimationEvent().Add({a, 1, [&](Animator*, const engine::AnimationEvent& e, const AnimatorStateInfo& info, int) {
                              // The info describes the state that the event belongs to, which is
                              // Open, although OpenIdle is current by the end of the same frame.
                              calls.push_back(e.functionName + (info.IsName("Open") ? "@Open" : "@?"));
                            }});
  a->SetBool("isOpen", true);
  // One frame enters Open and three bring it to 0.375 s, so the event at 0.5 s is still ahead.
  Frames(4);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnOpenAnimationFinished@Open"}));
  Frames(5);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
  AnimatorController c = CharacterController();
  // Taking the transition must clear the trigger. If it stayed set, Idle would go straight back to
  // Kick once Kick had run its 0.5 s.
  c.BaseLayer().states[0].AddTransition("Kick").AddCondition(AnimatorConditionMode::If, 0, "Kick");
  c.BaseLayer().states[1].AddTransition("Idle").SetExitTime(1.0f);
  Animator* a = Make(std::move(c));
  a->SetTrigger("Kick");
  Frames(1);
  EXPECT_EQ(Current(*a, kCharacterStates), "Kick");
  EXPECT_FALSE(a->GetBool("Kick"));
  Frames(4);
  EXPECT_EQ(Current(*a, kCharacterStates), "Idle");
  Frames(3);
  EXPECT_EQ(Current(*a, kCharacterStates), "Idle");  // no kick without a new trigger
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheThreshold) {
  AnimatorController c = CharacterController();
  c.BaseLayer().AddAnyStateTransition("Spin").AddCondition(AnimatorConditionMode::Greater, 0.75f, "Aim");
  c.BaseLayer()
      .AddAnyStateTransition("Open")
      .AddCondition(AnimatorConditionMode::Equals, 2, "Random")
      .AddCondition(AnimatorConditionMode::Less, 0.25f, "Aim");
  Animator* a = Make(std::move(c));
  // Greater is strict: 0.75 does not pass a threshold of 0.75, but 0.8 does.
  a->SetFloat("Aim", 0.75f);
  Frames(1);
  EXPECT_EQ(Current(*a, kCharacterStates), "Idle");
  a->SetFloat("Aim", 0.8f);
  Frames(1);
  EXPECT_EQ(Current(*a, kCharacterStates), "Spin");
  // An any-state transition does not enter its own state again and again.
  Frames(2);
  // Two frames are 0.25 s, one full loop, so the value is 1.0. Aim is still above the threshold,
  // and entering Spin anew on each frame would have held the clock at 0.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2 * kFrame / 0.25f);
  a->SetFloat("Aim", 0.0f);
  // Aim at 0.0 meets the Less condition, but Random at 3 fails Equals 2. A transition needs all
  // its conditions, so Spin goes on until Random becomes 2.
  a->SetInteger("Random", 3);
  Frames(1);
  EXPECT_EQ(Current(*a, kCharacterStates), "Spin");
  a->SetInteger("Random", 2);
  Frames(1);
  EXPECT_EQ(Current(*a, kCharacterStates), "Open");
}

// ---- state-machine behaviours ----

// Outlives the player, whose teardown still leaves states.
struct EventsHolder {
  Events events;
};

// The order of the bases matters. EventsHolder comes first, so it is built before AnimatorTest and
// destroyed after it. The recorders write through a pointer to events, and with the bases swapped
// the hooks run by the player's teardown would write into a destroyed list.
class AnimatorHooks : public EventsHolder, public AnimatorTest {
 protected:
  // Idle and Kick at the top; Dance and Bow inside the machine "Celebrate"; Spin inside
  // "Celebrate/Fast". Each state and machine has a recorder.
  AnimatorController Controller() {
    AnimatorController c;
    c.AddParameter("Random", Type::Int);
    auto& layer = c.BaseLayer();
    // The order fixes both the indexes that tests use (0 Idle, 1 Kick, 2 Dance, 3 Bow, 4 Spin) and
    // the order in which the recorders wake. Each state lasts 0.5 s and does not loop.
    for (const auto& [state, machine] : std::vector<std::pair<std::string, std::string>>{
             {"Idle", ""}, {"Kick", ""}, {"Dance", "Celebrate"}, {"Bow", "Celebrate"}, {"Spin", "Celebrate/Fast"}}) {
      layer.AddState(state, 0.5f, false, machine).AddStateMachineBehaviour<HookLog>(state, &events, names);
    }
    layer.AddStateMachine("Celebrate").AddStateMachineBehaviour<HookLog>("Celebrate", &events, names);
    layer.AddStateMachine("Celebrate/Fast").AddStateMachineBehaviour<HookLog>("Fast", &events, names);
    return c;
  }

  Events Take() {
    // The swap leaves events empty, so the next call returns just the hooks that ran since this
    // one. Tests also call it without using the result, to drop the events of their set-up.
    Events out;
    out.swap(events);
    return out;
  }

  const std::vector<std::string> names{"Idle", "Kick", "Dance", "Bow", "Spin"};
};

TEST_F(AnimatorHooks, BehavioursWakeWhenTheControllerIsSetAndTheDefaultStateIsEntered) {
  Make(Controller());
  // The states' behaviours wake first, in the order they were added, then those of the machines.
  // The default state is entered only when all of them are awake, so an enter hook can rely on
  // what Awake prepared.
  EXPECT_EQ(Take(), (Events{"Idle:awake", "Kick:awake", "Dance:awake", "Bow:awake", "Spin:awake", "Celebrate:awake",
                            "Fast:awake", "Idle:enter Idle"}));
}

TEST_F(AnimatorHooks, SwitchingStatesLeavesTheOldOneBeforeEnteringTheNew) {
  Animator* a = Make(Controller());
  Take();
  a->Play("Kick");
  EXPECT_EQ(Take(), (Events{"Idle:exit Idle", "Kick:enter Kick"}));
  a->Play("Kick", 0, 0.0f);
  // Restarting the current state with an explicit time is a full exit and enter. The plain Play
  // below changes nothing and so calls no hook.
  EXPECT_EQ(Take(), (Events{"Kick:exit Kick", "Kick:enter Kick"}));
  a->Play("Kick");
  EXPECT_TRUE(Take().empty());
}

TEST_F(AnimatorHooks, SubStateMachinesAreEnteredAndLeftAroundTheirStates) {
  Animator* a = Make(Controller());
  Take();
  a->Play("Dance");
  // The machine is entered after the old state is left and before the new one is entered. For a
  // state's own enter and exit its recorder comes first, then those of the enclosing machines,
  // from the innermost outwards.
  EXPECT_EQ(Take(), (Events{"Idle:exit Idle", "Celebrate:machine enter", "Dance:enter Dance", "Celebrate:enter Dance"}));
  // Within the same machine: no machine calls.
  a->Play("Bow");
  EXPECT_EQ(Take(), (Events{"Dance:exit Dance", "Celebrate:exit Dance",
                            "Bow:enter Bow", "Celebrate:enter Bow"}));
  // Into the inner machine: only the inner one is entered; its states reach both machines.
  a->Play("Spin");
  EXPECT_EQ(Take(), (Events{"Bow:exit Bow", "Celebrate:exit Bow", "Fast:machine enter", "Spin:enter Spin",
                            "Fast:enter Spin", "Celebrate:enter Spin"}));
  // Out of both, innermost first.
  a->Play("Kick");
  EXPECT_EQ(Take(), (Events{"Spin:exit Spin", "Fast:exit Spin", "Celebrate:exit Spin", "Fast:machine exit",
                            "Celebrate:machine exit", "Kick:enter Kick"}));
}

TEST_F(AnimatorHooks, DisablingLeavesTheStateAndEnablingEntersTheDefaultAgain) {
  Animator* a = Make(Controller());
  a->Play("Dance");
  a->SetInteger("Random", 9);
  Take();
  a->SetEnabled(false);
  EXPECT_EQ(Take(), (Events{"Dance:exit Dance", "Celebrate:exit Dance", "Celebrate:machine exit"}));
  // Random was given no default, so it starts at 0. Disabling has dropped the 9 along with the
  // state.
  EXPECT_EQ(a->GetInteger("Random"), 0);
  Frames(2);
  EXPECT_TRUE(Take().empty());
  a->SetEnabled(true);
  EXPECT_EQ(Take(), (Events{"Idle:enter Idle"}));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
}

TEST_F(AnimatorHooks, KeepingTheStateOnDisableEntersTheSameStateAgain) {
  Animator* a = Make(Controller());
  a->SetKeepAnimatorStateOnDisable(true);
  a->Play("Dance");
  a->SetInteger("Random", 9);
  Frames(2);
  Take();
  a->GetGameObject()->SetActive(false);
  // Keeping the state does not silence the hooks: disabling still leaves the state and its
  // machine, and enabling enters them again, so enters and exits stay paired.
  EXPECT_EQ(Take(), (Events{"Dance:exit Dance", "Celebrate:exit Dance", "Celebrate:machine exit"}));
  a->GetGameObject()->SetActive(true);
  EXPECT_EQ(Take(), (Events{"Celebrate:machine enter", "Dance:enter Dance", "Celebrate:enter Dance"}));
  EXPECT_EQ(a->GetInteger("Random"), 9);
  // The clock goes on from where it stood: two frames are 0.25 s of 0.5 s, which is 0.5.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 2 * kFrame / 0.5f);
}

TEST_F(AnimatorHooks, WhatIsPlayedWhileOffIsEnteredWhenOn) {
  auto* go = GameObject::Create("Window");
  go->SetActive(false);
  auto* a = go->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(Controller());
  // While the object is off, Play only settles which state will be entered. The behaviours have
  // woken, but no enter hook runs until SetActive(true), and Idle is then passed over. The value
  // written to Random survives as well, so parameters go back to their defaults on disabling, not
  // on enabling.
  a->Play("Bow");
  a->SetInteger("Random", 5);
  EXPECT_EQ(Take(), (Events{"Idle:awake", "Kick:awake", "Dance:awake", "Bow:awake", "Spin:awake", "Celebrate:awake",
                            "Fast:awake"}));
  go->SetActive(true);
  EXPECT_EQ(Take(), (Events{"Celebrate:machine enter", "Bow:enter Bow", "Celebrate:enter Bow"}));
  EXPECT_EQ(a->GetInteger("Random"), 5);
}

TEST_F(AnimatorHooks, StateUpdatesComeEveryFrameWhileTheStateRuns) {
  AnimatorController c = Controller();
  c.BaseLayer().states[0].behaviours.clear();
  // logUpdates has to be set on the finished recorder, so this passes a factory function instead
  // of constructor arguments. It replaces the recorder that Idle had, which the line above
  // removed; with both in place the exit would be recorded twice.
  c.BaseLayer().states[0].AddStateMachineBehaviour([this] {
    auto b = std::make_unique<HookLog>("Idle", &events, names);
    b->logUpdates = true;
    return b;
  });
  Animator* a = Make(std::move(c));
  Take();
  Frames(2);
  EXPECT_EQ(Take(), (Events{"Idle:update Idle", "Idle:update Idle"}));
  a->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Take(), (Events{"Idle:exit Idle"}));
}

TEST_F(AnimatorHooks, DestroyingTheAnimatorLeavesItsStateAndLetsTheBehavioursGo) {
  Animator* a = Make(Controller());
  Take();
  engine::Destroy(a->GetGameObject());
  Frames(1);
  // The state is left while its behaviours still exist, so that they can hear it. Then they are
  // destroyed in the order in which they woke.
  EXPECT_EQ(Take(), (Events{"Idle:exit Idle", "Idle:destroy", "Kick:destroy", "Dance:destroy", "Bow:destroy",
                            "Spin:destroy", "Celebrate:destroy", "Fast:destroy"}));
}

TEST_F(AnimatorHooks, AnotherControllerLeavesTheOldStatesFirst) {
  Animator* a = Make(Controller());
  Take();
  a->SetRuntimeAnimatorController(CharacterController());
  const Events e = Take();
  ASSERT_FALSE(e.empty());
  // Only the two ends of the list are checked: the exit comes before anything else and the last
  // old behaviour goes at the end. The new controller adds no behaviours, so none can be found
  // afterwards.
  EXPECT_EQ(e.front(), "Idle:exit Idle");
  EXPECT_EQ(e.back(), "Fast:destroy");
  EXPECT_EQ(a->GetBehaviour<HookLog>(), nullptr);
}

// Sets an int parameter to a random value when its machine is entered, like the game's random
// animation picker.
class PickOnEnter : public engine::StateMachineBehaviour {
 public:
  explicit PickOnEnter(std::string parameter) : parameter_(std::move(parameter)) {}
  // The hash is worked out once here. The hook below depends on it, so Awake has to run before any
  // machine is entered; until then hash_ is 0.
  void Awake() override { hash_ = Animator::StringToHash(parameter_); }
  // Writes ten times the number of entries so far, 10 and then 20, so that the parameter alone
  // shows how often the machine was entered.
  void OnStateMachineEnter(Animator* animator, int) override { animator->SetInteger(hash_, ++picks_ * 10); }
  int picks() const { return picks_; }

 private:
  std::string parameter_;
  int hash_ = 0;
  int picks_ = 0;
};

TEST_F(AnimatorHooks, EachAnimatorGetsItsOwnBehaviours) {
  AnimatorController c = Controller();
  // Celebrate already exists, so this returns that machine and adds a second behaviour to it. Its
  // recorder stays, which is why seven recorders are still found at the end: five for states and
  // two for machines.
  c.BaseLayer().AddStateMachine("Celebrate").AddStateMachineBehaviour<PickOnEnter>(std::string("Random"));
  auto shared = std::make_shared<const AnimatorController>(std::move(c));
  auto* first = GameObject::Create("first")->AddComponent<Animator>();
  auto* second = GameObject::Create("second")->AddComponent<Animator>();
  first->SetRuntimeAnimatorController(shared);
  second->SetRuntimeAnimatorController(shared);
  // The way through Idle leaves Celebrate, so Bow enters it a second time: 2 picks, and Random is
  // 20. The second animator enters it once, as Spin lies in a machine inside it, and gets 10. Both
  // share one const controller, so the counts can differ only because each animator builds its own
  // behaviours.
  first->Play("Dance");
  first->Play("Idle");
  first->Play("Bow");
  second->Play("Spin");
  ASSERT_NE(first->GetBehaviour<PickOnEnter>(), nullptr);
  EXPECT_NE(first->GetBehaviour<PickOnEnter>(), second->GetBehaviour<PickOnEnter>());
  EXPECT_EQ(first->GetBehaviour<PickOnEnter>()->picks(), 2);
  EXPECT_EQ(second->GetBehaviour<PickOnEnter>()->picks(), 1);
  EXPECT_EQ(first->GetInteger("Random"), 20);
  EXPECT_EQ(second->GetInteger("Random"), 10);
  EXPECT_EQ(first->GetBehaviours<HookLog>().size(), 7u);
}

// Plays another state from inside its enter hook.
class Redirect : public engine::StateMachineBehaviour {
 public:
  Redirect(std::string to, Events* events) : to_(std::move(to)), events_(events) {}
  void OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) override {
    // Play returns with the switch still to come. The entry pushed after it therefore lands before
    // Kick's exit, which makes the delay visible in the list.
    animator->Play(to_);
    events_->push_back("redirect asked");
  }

 private:
  std::string to_;
  Events* events_;
};

TEST_F(AnimatorHooks, PlayFromInsideAHookWaitsUntilTheHookReturns) {
  AnimatorController c = Controller();
  c.BaseLayer().states[1].AddStateMachineBehaviour<Redirect>(std::string("Bow"), &events);
  Animator* a = Make(std::move(c));
  Take();
  a->Play("Kick");
  // The wait keeps the hooks in pairs: Kick is left only after its enter hooks have all returned.
  // The outer Play carries out the request before it returns, so Bow is current without a frame
  // having run.
  EXPECT_EQ(Take(), (Events{"Idle:exit Idle", "Kick:enter Kick", "redirect asked", "Kick:exit Kick",
                            "Celebrate:machine enter", "Bow:enter Bow", "Celebrate:enter Bow"}));
  EXPECT_EQ(Current(*a, names), "Bow");
}

class Throws : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(Animator*, const AnimatorStateInfo&, int) override { throw std::runtime_error("broken"); }
};

TEST_F(AnimatorHooks, AFailingBehaviourIsLoggedAndTheOthersStillRun) {
  AnimatorController c = Controller();
  auto& kick = c.BaseLayer().states[1];
  // Put in front of the recorder, so that the recorder's entry proves that the behaviours after a
  // throwing one still run. At the back it would show nothing.
  kick.behaviours.push_front([] { return std::make_unique<Throws>(); });
  Animator* a = Make(std::move(c));
  Take();
  a->Play("Kick");
  EXPECT_EQ(Take(), (Events{"Idle:exit Idle", "Kick:enter Kick"}));
  EXPECT_EQ(log.Count(LogType::Error, "broken"), 1);
  // The exception is logged and does not undo the switch.
  EXPECT_EQ(Current(*a, names), "Kick");
}

TEST_F(AnimatorHooks, ChangingTheControllerFromAHookIsRefused) {
  class Swap : public engine::StateMachineBehaviour {
   public:
    void OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) override {
      // Changing the controller destroys the old one's behaviours, and here that would include the
      // one whose hook is running. The call is refused with a logged error, and Kick stays
      // current.
      animator->SetRuntimeAnimatorController(AnimatorController{});
    }
  };
  AnimatorController c = Controller();
  c.BaseLayer().states[1].AddStateMachineBehaviour<Swap>();
  Animator* a = Make(std::move(c));
  a->Play("Kick");
  EXPECT_EQ(log.Count(LogType::Error, "not from inside a hook"), 1);
  EXPECT_EQ(Current(*a, names), "Kick");
}

TEST_F(AnimatorHooks, RebindGoesBackToTheDefaults) {
  Animator* a = Make(Controller());
  a->Play("Spin");
  a->SetInteger("Random", 3);
  Take();
  a->Rebind();
  // There are no awake or destroy entries: Rebind keeps the behaviours and takes only the state
  // and the parameters back.
  EXPECT_EQ(Take(), (Events{"Spin:exit Spin", "Fast:exit Spin", "Celebrate:exit Spin", "Fast:machine exit",
                            "Celebrate:machine exit", "Idle:enter Idle"}));
  EXPECT_EQ(a->GetInteger("Random"), 0);
}

// ---- animation events ----

TEST_F(AnimatorTest, EventsOfALoopingStateComeOnEveryLoopInTimeOrder) {
  AnimatorController c = CharacterController();
  // Half is added before Start, but events are sent by their time in the state and not in the
  // order they were added.
  c.BaseLayer().states[3].AddEvent(0.5f, "Half").AddEvent(0.0f, "Start");
  Animator* a = Make(std::move(c));
  std::vector<std::string> calls;
  a->OnAnimationEvent().Add({a, 1, [&](Animator*, const engine::AnimationEvent& e, const AnimatorStateInfo&, int) {
                              calls.push_back(e.functionName);
                            }});
  a->Play("Spin");  // 0.25 s a loop: two frames
  Frames(1);
  // The first frame covers 0 to 0.5 with both ends included, so it sends both events. The second
  // reaches 1.0, which counts as time 0 of the next loop and sends Start.
  EXPECT_EQ(calls, (std::vector<std::string>{"Start", "Half"}));
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Start", "Half", "Start"}));
  // A long step passes every loop it covers.
  a->Update(0.5f);
  // The step of 0.5 s is two loops, from 1.0 to 3.0, and passes Half at 1.5, Start at 2.0, Half at
  // 2.5 and Start at 3.0.
  EXPECT_EQ(calls, (std::vector<std::string>{"Start", "Half", "Start", "Half", "Start", "Half", "Start"}));
}

TEST_F(AnimatorTest, AFailingEventHandlerIsLogged) {
  Animator* a = Make(WindowController());
  a->OnAnimationEvent().Add({a, 1, [](Animator*, const engine::AnimationEvent&, const AnimatorStateInfo&, int) {
                              throw std::runtime_error("handler broke");
                            }});
  a->SetBool("isOpen", true);
  // One frame enters Open and four play it out. The event throws on the same frame as the exit
  // time, and the transition to OpenIdle is still taken.
  Frames(5);
  EXPECT_EQ(log.Count(LogType::Error, "handler broke"), 1);
  EXPECT_EQ(Current(*a, kWindowStates), "OpenIdle");
}

}  // namespace
