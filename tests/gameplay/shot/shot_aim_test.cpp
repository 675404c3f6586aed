// From the aim value to the curve being aimed, and from the curve to the dotted line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/levels/stage.h"
#include "gameplay/shot/shot_curve_drawer.h"
#include "gameplay/shot/shot_curve_evaluator.h"
#include "gameplay/shot/shot_curve_variable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"

namespace {

using zindle::BoolVariable;
using zindle::FloatVariable;
using zindle::ShotCurve;
using zindle::ShotCurveDrawer;
using zindle::ShotCurveEvaluator;
using zindle::ShotCurveVariable;
using zindle::Stage;
using zindle::StageVariable;

// Checks two linked steps: an evaluator turns a stage and an aim value into a shot curve, and a
// drawer turns a curve into a row of dots. Both sides meet in variable assets registered with
// engine::Resources; the fixture keeps raw pointers to them and wires the same ones into the
// components, so a value set by a test reaches the component through the asset. Per-frame work
// runs only when a test steps player_, while changes of stage, shot and cancel state are expected
// to act at once. The dot tests shape the curve directly and need no evaluator.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ShotTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    // RegisterAsset takes the unique_ptr and hands back a raw pointer, so the fixture refers to
    // these assets without owning them.
    stage_ = engine::Resources::RegisterAsset("CurrentStage", std::make_unique<StageVariable>());
    aim_ = engine::Resources::RegisterAsset("CurrentAim", std::make_unique<FloatVariable>());
    curve_ = engine::Resources::RegisterAsset("ShotCurve", std::make_unique<ShotCurveVariable>());
    aiming_ = engine::Resources::RegisterAsset("IsAiming", std::make_unique<BoolVariable>());
    cancel_ = engine::Resources::RegisterAsset("IsAimCancelPending", std::make_unique<BoolVariable>());
    shot_ = engine::Resources::RegisterAsset("IsShotInProgress", std::make_unique<BoolVariable>());
  }

  // A stage with its ball at `ball`, aiming between x -4 and +4 at z 20.
  Stage* MakeStage(const glm::vec3& ball, float shotHeight = 1.0f) {
    engine::GameObject* go = engine::GameObject::Create("stage");
    auto* stage = go->AddComponent<Stage>();
    auto point = [&](const char* name, const glm::vec3& at) {
      engine::GameObject* p = engine::GameObject::Create(name, go->GetTransform());
      p->GetTransform()->SetPosition(at);
      return engine::Ref<engine::Transform>(p->GetTransform());
    };
    stage->BallOrigin = point("BallOrigin", ball);
    stage->LeftTarget = point("LeftTarget", {-4.0f, 1.0f, 20.0f});
    stage->RightTarget = point("RightTarget", {4.0f, 1.0f, 20.0f});
    stage->ShotHeight = shotHeight;
    return stage;
  }

  // The fields are assigned after AddComponent on an active object. That works because the
  // evaluator first applies the current stage when a frame runs, so a test may set the stage
  // before or after this call, as long as it is before the step.
  ShotCurveEvaluator* MakeEvaluator(float amplitudeSide) {
    auto* evaluator = engine::GameObject::Create("evaluator")->AddComponent<ShotCurveEvaluator>();
    evaluator->CurrentStage = stage_;
    evaluator->CurrentAim = aim_;
    evaluator->OutputShotCurve = curve_;
    evaluator->AmplitudeSide = amplitudeSide;
    return evaluator;
  }

  // Being a member, the player exists before SetUp runs and outlives the test body, so there is a
  // player whenever objects are created.
  engine::Player player_;
  StageVariable* stage_ = nullptr;
  FloatVariable* aim_ = nullptr;
  ShotCurveVariable* curve_ = nullptr;
  BoolVariable* aiming_ = nullptr;
  BoolVariable* cancel_ = nullptr;
  BoolVariable* shot_ = nullptr;
};

// ---- the evaluator ----

TEST_F(ShotTest, TheAimSweepsTheTargetTwiceAcrossTheStage) {
  // The height 1.5 differs from the helper's default of 1, so the height check below shows that it
  // came from this stage.
  Stage* stage = MakeStage({0.0f, 0.0f, 0.0f}, 1.5f);
  ShotCurveEvaluator* evaluator = MakeEvaluator(2.0f);
  struct Case {
    float aim;
    float targetX;  // -4 + 8 * factor
    float side;
  };
  // The rows fit factor = 0.5 + 0.5 * sin(pi * aim) and side = aim * 2. Aim 0.5 gives factor 1 and
  // x 4; aim 1 gives factor 0.5 and x 0 again. Aims -1, 0 and 1 therefore share one target and
  // differ only in how far, and to which side, the curve bends.
  const Case cases[] = {
      {-1.0f, 0.0f, -2.0f}, {-0.5f, -4.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 4.0f, 1.0f}, {1.0f, 0.0f, 2.0f},
      {0.25f, -4.0f + 8.0f * (0.5f + 0.5f * 0.70710678f), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    ShotCurve curve;
    // Called directly with a local curve, so neither the stage variable nor a frame is involved.
    evaluator->EvaluateAim(*stage, c.aim, curve);
    EXPECT_NEAR(curve.Target().x, c.targetX, 1e-5f);
    EXPECT_FLOAT_EQ(curve.Target().z, 20.0f);
    EXPECT_FLOAT_EQ(curve.AmplitudeSide(), c.side);
    EXPECT_FLOAT_EQ(curve.AmplitudeHeight(), 1.5f);
    // Copying a curve rebuilds its length table from the amplitudes, whereas the amplitude setters
    // leave the table alone. If EvaluateAim set an amplitude last without updating the length, the
    // copy's samples would differ from the original's.
    ShotCurve recomputed = curve;
    EXPECT_EQ(curve.LengthSamples(), recomputed.LengthSamples());  // the table was brought up to date
  }
}

TEST_F(ShotTest, ANewStageMovesTheOriginAndPutsTheAimBackToZero) {
  MakeEvaluator(2.0f);
  Stage* first = MakeStage({1.0f, 0.25f, -2.0f});
  stage_->SetValue(engine::Ref<Stage>(first));
  // A nonzero aim is needed here, or the reset to zero could not be seen.
  aim_->SetValue(0.5f);
  player_.Step();  // the evaluator starts: the current stage is applied at once
  EXPECT_EQ(aim_->Value(), 0.0f);
  ExpectNear(curve_->Curve()->Origin(), {1.0f, 0.25f, -2.0f});

  // Between stage changes the curve follows the aim every frame.
  aim_->SetValue(0.5f);
  // Aim 0.5 is the right end of the sweep: factor 1 puts the target on RightTarget, and the side
  // is 0.5 * 2 = 1.
  player_.Step();
  ExpectNear(curve_->Curve()->Target(), {4.0f, 1.0f, 20.0f});
  EXPECT_FLOAT_EQ(curve_->Curve()->AmplitudeSide(), 1.0f);

  Stage* second = MakeStage({-3.0f, 0.25f, 5.0f});
  // No frame runs between this change and the checks, so the evaluator must answer the stage
  // change itself. With the aim back at 0 the factor is 0.5, which puts the target halfway between
  // -4 and 4, at x 0.
  stage_->SetValue(engine::Ref<Stage>(second));
  EXPECT_EQ(aim_->Value(), 0.0f);
  ExpectNear(curve_->Curve()->Origin(), {-3.0f, 0.25f, 5.0f});
  ExpectNear(curve_->Curve()->Target(), {0.0f, 1.0f, 20.0f});
}

TEST_F(ShotTest, WithoutAStageTheCurveStaysAsItIs) {
  MakeEvaluator(2.0f);
  player_.Step();
  ShotCurve& curve = *curve_->Curve();
  // This target serves as a marker: the stages built here aim at z 20, so an evaluation would
  // overwrite it.
  curve.SetTarget({7.0f, 0.0f, 7.0f});
  aim_->SetValue(1.0f);
  player_.Step();
  EXPECT_EQ(curve.Target(), glm::vec3(7.0f, 0.0f, 7.0f));
  // Setting no stage must not count as a new stage: the aim keeps its 1 instead of going back to
  // zero.
  stage_->SetValue(engine::Ref<Stage>(nullptr));
  EXPECT_EQ(aim_->Value(), 1.0f);
}

TEST_F(ShotTest, TheCurveVariableHoldsOneCurveChangedInPlace) {
  ShotCurve* held = curve_->Curve();
  ASSERT_NE(held, nullptr);
  int changes = 0;
  // The evaluator writes into the curve object the variable already holds and raises no change
  // event. Code that depends on the curve has to read it each frame, because waiting for OnChanged
  // would miss the aim.
  curve_->OnChanged.Add(engine::Delegate<void()>(curve_, 1, [&changes] { ++changes; }));
  MakeEvaluator(1.0f);
  stage_->SetValue(engine::Ref<Stage>(MakeStage({0.0f, 0.0f, 0.0f})));
  player_.RunFrames(3);
  EXPECT_EQ(curve_->Curve(), held);
  EXPECT_EQ(changes, 0);
  // A fresh curve has length 0, so this proves the evaluator really wrote to it and that the zero
  // changes above mean something.
  EXPECT_GT(held->Length(), 0.0f);
}

// ---- the dotted line ----

class DotsTest : public ShotTest {
 protected:
  // The base SetUp has to come first, since it creates the variables that MakeDrawer wires in.
  void SetUp() override {
    ShotTest::SetUp();
    engine::Resources::RegisterTemplate("dot", [](engine::GameObject&) {});
    standard_ = engine::Resources::RegisterAsset("Standard", std::make_unique<engine::Shader>("Standard"));
    cancelShader_ = engine::Resources::RegisterAsset("Cancel", std::make_unique<engine::Shader>("Cancel"));
    material_ = engine::Resources::RegisterAsset("Dots", std::make_unique<engine::Material>(standard_));
  }

  // Wired before it wakes, as a scene's components are.
  ShotCurveDrawer* MakeDrawer() {
    engine::GameObject* go = engine::GameObject::Create("drawer");
    // The object is switched off before the component is added, which holds back waking until the
    // last field is set. Waking already makes the preloaded dots and applies the material look, so
    // the prefab, material and shaders must be in place by then.
    go->SetActive(false);
    auto* drawer = go->AddComponent<ShotCurveDrawer>();
    drawer->DotPrefab = engine::Resources::GetTemplate("dot");
    drawer->DotMaterial = material_;
    drawer->ShotCurve = curve_;
    drawer->IsAiming = aiming_;
    drawer->IsAimCancelPending = cancel_;
    drawer->IsShotInProgress = shot_;
    drawer->ShaderStandard = standard_;
    drawer->ShaderCancel = cancelShader_;
    go->SetActive(true);
    return drawer;
  }

  // A straight curve along +z: arc length is the distance along it.
  void StraightCurve(float length) {
    // Both setters rebuild the length table, so no UpdateLength call is needed. The amplitudes are
    // not touched: the line is straight only while they are still zero.
    curve_->Curve()->SetOrigin({0.0f, 0.0f, 0.0f});
    curve_->Curve()->SetTarget({0.0f, 0.0f, length});
  }

  // Returns the indices of the dots that are switched on, in ascending order, so a test can check
  // which dots show as well as how many.
  static std::vector<int> ActiveDots(ShotCurveDrawer& drawer) {
    std::vector<int> out;
    for (int i = 0; i < drawer.SpawnedDotCount(); ++i) {
      if (drawer.GetDot(i)->activeSelf()) out.push_back(i);
    }
    return out;
  }

  engine::Shader* standard_ = nullptr;
  engine::Shader* cancelShader_ = nullptr;
  engine::Material* material_ = nullptr;
};

TEST_F(DotsTest, DotsSitAtTheFirstOffsetThenEveryIntervalWithEveryFourthMajor) {
  ShotCurveDrawer* drawer = MakeDrawer();
  // No frame has run yet, so these dots come from waking alone.
  EXPECT_EQ(drawer->SpawnedDotCount(), ShotCurveDrawer::PRELOAD_COUNT);
  StraightCurve(6.0f);
  aiming_->SetValue(true);
  player_.Step();
  // 0.4, 1.05, 1.70 ... up to 5.6: nine dots.
  const std::vector<int> active = ActiveDots(*drawer);
  // A tenth dot would sit at 0.4 + 9 * 0.65 = 6.25, past the end at 6.
  ASSERT_EQ(active.size(), 9u);
  for (int n = 0; n < 9; ++n) {
    SCOPED_TRACE(n);
    engine::Transform* dot = drawer->GetDot(n)->GetTransform();
    ExpectNear(dot->position(), {0.0f, 0.0f, 0.4f + 0.65f * static_cast<float>(n)});
    const float scale = (n % 4 == 0) ? 1.25f : 0.8f;
    EXPECT_EQ(dot->localScale(), glm::vec3(scale));
  }
  EXPECT_TRUE(ShotCurveDrawer::IsMajorDot(8));
  EXPECT_FALSE(ShotCurveDrawer::IsMajorDot(6));
}

TEST_F(DotsTest, DotsFollowTheArcLengthOfABentCurve) {
  ShotCurveDrawer* drawer = MakeDrawer();
  StraightCurve(10.0f);
  curve_->Curve()->SetAmplitudeHeight(3.0f);
  // Setting the amplitude leaves the table at the straight length of 10. Without this call the
  // dots would be spaced by that old table.
  curve_->Curve()->UpdateLength();
  aiming_->SetValue(true);
  player_.Step();
  const ShotCurve& curve = *curve_->Curve();
  // Each dot lies on the curve, at the arc length the table gives for its t.
  for (int n = 0; n < 4; ++n) {
    const glm::vec3 p = drawer->GetDot(n)->GetTransform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    // Along z the curve is linear in t and the arc adds only height, so z / 10 gives back the t
    // the drawer used.
    const float t = p.z / 10.0f;
    EXPECT_NEAR(p.y, curve.Evaluate(t).y, 1e-4f);
  }
  // Consecutive dots are about one interval apart along the curve.
  const glm::vec3 a = drawer->GetDot(1)->GetTransform()->position();
  const glm::vec3 b = drawer->GetDot(2)->GetTransform()->position();
  // This measures the chord, which is slightly shorter than the arc between the two dots, hence
  // the wide tolerance.
  EXPECT_NEAR(glm::length(b - a), 0.65f, 0.02f);
}

TEST_F(DotsTest, MoreDotsAreMadeWhenNeededAndSpareOnesSwitchOff) {
  ShotCurveDrawer* drawer = MakeDrawer();
  StraightCurve(20.0f);
  aiming_->SetValue(true);
  player_.Step();
  EXPECT_EQ(ActiveDots(*drawer).size(), 31u);  // 0.4 + 30 * 0.65 = 19.9
  EXPECT_EQ(drawer->SpawnedDotCount(), 31);

  StraightCurve(2.0f);
  player_.Step();
  EXPECT_EQ(ActiveDots(*drawer).size(), 3u);
  // Three dots fit (0.4, 1.05, 1.70; the next would be 2.35). The other 28 are switched off but
  // kept for reuse, so the spawned count does not fall.
  EXPECT_EQ(drawer->SpawnedDotCount(), 31);

  // Shorter than the first offset: no dot at all.
  StraightCurve(0.3f);
  player_.Step();
  EXPECT_TRUE(ActiveDots(*drawer).empty());

  // Not aiming: every dot off.
  StraightCurve(5.0f);
  aiming_->SetValue(false);
  player_.Step();
  EXPECT_TRUE(ActiveDots(*drawer).empty());
}

TEST_F(DotsTest, AnIntervalThatDoesNotAdvancePlacesOneDot) {
  ShotCurveDrawer* drawer = MakeDrawer();
  // With no interval the second dot would land on the first, so placing stops after one.
  drawer->Interval = 0.0f;
  StraightCurve(5.0f);
  aiming_->SetValue(true);
  player_.Step();
  EXPECT_THAT(ActiveDots(*drawer), testing::ElementsAre(0));
}

// A curve too long for the line, one so long that the next interval rounds away, one of no finite
// length and an interval too small to advance: each would make dots without end.
TEST_F(DotsTest, NoCurveMakesMoreThanTheBoundOfDots) {
  // Close to the largest float, so squaring it overflows and the curve's length becomes infinite.
  constexpr float kFar = 3.0e38f;
  struct Case {
    const char* what;
    glm::vec3 origin;
    glm::vec3 target;
    float interval;
  };
  // The first case would need 1538 dots, the last at 0.4 + 1537 * 0.65 = 999.45. In the last case
  // 0.4 + 1e-30 is still 0.4 in float, yet the interval is above zero, so the line fills to the
  // bound instead of stopping at one dot.
  const Case cases[] = {
      {"a thousand long", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 0.65f},
      {"1e30 long", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1e30f}, 0.65f},
      {"of infinite length", {0.0f, 0.0f, 0.0f}, {kFar, kFar, kFar}, 0.65f},
      {"an interval that rounds away", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 1e-30f},
  };
  ShotCurveDrawer* drawer = MakeDrawer();
  aiming_->SetValue(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawer->Interval = c.interval;
    curve_->Curve()->SetOrigin(c.origin);
    curve_->Curve()->SetTarget(c.target);
    player_.Step();
    EXPECT_EQ(ActiveDots(*drawer).size(), static_cast<std::size_t>(ShotCurveDrawer::MAX_DOT_COUNT));
    EXPECT_EQ(drawer->SpawnedDotCount(), ShotCurveDrawer::MAX_DOT_COUNT);
  }
  // The index just past the last allowed dot gives null, and asking for it makes no new dot.
  EXPECT_EQ(drawer->GetDot(ShotCurveDrawer::MAX_DOT_COUNT), nullptr);
  EXPECT_EQ(drawer->SpawnedDotCount(), ShotCurveDrawer::MAX_DOT_COUNT);
}

TEST_F(DotsTest, ADotLostWithItsSceneIsMadeAgain) {
  ShotCurveDrawer* drawer = MakeDrawer();
  engine::Destroy(drawer->GetDot(2));
  player_.Step();
  // Length 2.8 uses dots 0 to 3 (the last at 2.35, the next would be 3.0), so the destroyed dot 2
  // is among those needed. The unchanged spawned count shows it was replaced in its own slot, not
  // appended.
  StraightCurve(2.8f);
  aiming_->SetValue(true);
  player_.Step();
  EXPECT_EQ(ActiveDots(*drawer).size(), 4u);
  EXPECT_EQ(drawer->SpawnedDotCount(), ShotCurveDrawer::PRELOAD_COUNT);
}

TEST_F(DotsTest, TheCancelLookShowsDuringAShotOrAPendingCancel) {
  MakeDrawer();
  auto look = [&] { return std::make_pair(material_->shader(), material_->color()); };
  const auto standardLook = std::make_pair(static_cast<const engine::Shader*>(standard_), glm::vec4(1.0f));
  const auto cancelLook =
      std::make_pair(static_cast<const engine::Shader*>(cancelShader_), glm::vec4(0.77f, 0.40f, 0.41f, 0.46f));
  EXPECT_EQ(look(), standardLook);
  shot_->SetValue(true);
  EXPECT_EQ(look(), cancelLook);
  // The cancel is raised before the shot ends, so one of the two flags is set throughout. The
  // standard look returns only once both are false.
  cancel_->SetValue(true);
  shot_->SetValue(false);
  EXPECT_EQ(look(), cancelLook);
  cancel_->SetValue(false);
  EXPECT_EQ(look(), standardLook);
}

TEST_F(DotsTest, ADisabledDrawerNoLongerChangesTheLook) {
  ShotCurveDrawer* drawer = MakeDrawer();
  drawer->SetEnabled(false);
  // The drawer misses this change while disabled; enabling it below must pick up the current value
  // by itself.
  shot_->SetValue(true);
  EXPECT_EQ(material_->shader(), standard_);
  drawer->SetEnabled(true);  // enabling applies the look once
  EXPECT_EQ(material_->shader(), cancelShader_);
  // However often it was enabled, one change applies the look once.
  drawer->SetEnabled(false);
  drawer->SetEnabled(true);
  // Cleared after the last enabling, because enabling writes the look too. If each enabling added
  // another listener without removing the old one, the single change below would write the colour
  // more than once.
  material_->ClearWriteCounts();
  shot_->SetValue(false);
  EXPECT_EQ(material_->PropertyWriteCount("_Color"), 1);
}

}  // namespace
