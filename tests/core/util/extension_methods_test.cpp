/*
 * Checks small helpers for layer masks, game objects, vectors, colours, screen rectangles,
 * exception chains and coroutines. Tests that create objects use a fixture holding an
 * engine::Player, and the coroutine tests advance their routines by running frames on it. The
 * screen tests also set a global resolution before each body and reset it afterwards. The
 * exception and coroutine tests collect strings in a list and compare the whole list, so the order
 * of events is checked as well as their content.
 */
#include "core/util/extension_methods.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rect.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

using zindle::BehaviourExtensionMethods;
using zindle::ExceptionExtensions;
using zindle::GameObjectExtensionMethods;
using zindle::LayerMaskExtensions;

struct MaskCase {
  int mask;
  int layer;
  bool expected;
};

// The layer is taken modulo 32 before its bit is tested. Layer 33 therefore acts as layer 1, which
// 0b10 holds and 0b01 does not, and layer -1 acts as layer 31, the sign bit that INT_MIN consists
// of.
TEST(LayerMaskContains, TestsTheLayersBitWrappingAt32) {
  const MaskCase cases[] = {
      {0b10, 1, true},    {0b10, 0, false},    {0b10, 33, true},  {0b01, 32, true},
      {0b01, 33, false},  {INT_MIN, 31, true}, {INT_MIN, -1, true}, {0, 5, false},
      {-1, 17, true},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(LayerMaskExtensions::Contains(c.mask, c.layer), c.expected) << "mask " << c.mask << " layer " << c.layer;
  }
}

class SceneTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this player is constructed before the body
  // creates its objects and destroyed after the body has ended.
  engine::Player player;
};

using SetLayerTest = SceneTest;

TEST_F(SetLayerTest, WithChildrenReachesInactiveDescendants) {
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* child = engine::GameObject::Create("child", root->GetTransform());
  engine::GameObject* grandchild = engine::GameObject::Create("grandchild", child->GetTransform());
  // Switched off before the call, so a walk over active children alone would miss both the child
  // and the grandchild below it.
  child->SetActive(false);

  GameObjectExtensionMethods::SetLayer(root, 5, true);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(grandchild->layer(), 5);
}

TEST_F(SetLayerTest, WithoutChildrenLeavesThemAlone) {
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* child = engine::GameObject::Create("child", root->GetTransform());
  GameObjectExtensionMethods::SetLayer(root, 7, false);
  EXPECT_EQ(root->layer(), 7);
  // 0 is the layer a new object starts with, so this shows that the child was not touched.
  EXPECT_EQ(child->layer(), 0);
}

using SetActiveTest = SceneTest;

TEST_F(SetActiveTest, SkipsDestroyedAndEmptyEntries) {
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* doomed = engine::GameObject::Create("doomed");
  engine::GameObject* b = engine::GameObject::Create("b");
  // The reference to doomed is taken while the object still exists. After DestroyImmediate the
  // list holds both a reference to a destroyed object and a plain null.
  std::vector<engine::Ref<engine::GameObject>> objects{a, doomed, nullptr, b};
  engine::DestroyImmediate(doomed);

  // b stands behind the two dead entries, so a loop that stopped at the first of them would leave
  // b unchanged. Setting false and then true makes both values visible as real changes.
  GameObjectExtensionMethods::SetActive(objects, false);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  GameObjectExtensionMethods::SetActive(objects, true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(SetActiveTest, AMissingListDoesNothing) {
  // This passes no list at all, which is a different case from a list without entries; it must be
  // accepted quietly.
  EXPECT_NO_THROW(GameObjectExtensionMethods::SetActive(nullptr, true));
}

TEST(VectorExtensions, SwizzlesAndElementWiseOperations) {
  using V = zindle::VectorExtensionMethods;
  EXPECT_EQ(V::xz({1, 2, 3}), glm::vec2(1, 3));
  EXPECT_EQ(V::WithX({1, 2, 3}, 9), glm::vec3(9, 2, 3));
  EXPECT_EQ(V::WithY({1, 2, 3}, 9), glm::vec3(1, 9, 3));
  EXPECT_EQ(V::WithZ({1, 2, 3}, 9), glm::vec3(1, 2, 9));
  EXPECT_EQ(V::WithY(glm::vec2(1, 2), 9), glm::vec2(1, 9));
  // Each component is divided by its counterpart: 6/3 = 2, -8/2 = -4 and 1/4 = 0.25. The results
  // are exact in binary, so comparing with == is sound.
  EXPECT_EQ(V::DivideElementWise({6, -8, 1}, {3, 2, 4}), glm::vec3(2, -4, 0.25f));
  EXPECT_EQ(V::Abs({-1, 0, 2.5f}), glm::vec3(1, 0, 2.5f));
}

using ColorExtensions = SceneTest;

TEST_F(ColorExtensions, AlphaChangesKeepTheColour) {
  EXPECT_EQ(zindle::ColorExtensionMethods::WithA({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  engine::Image* image = engine::GameObject::Create("img")->AddComponent<engine::Image>();
  // The colour parts are multiples of a quarter and so exact as floats; the comparison below fails
  // if anything but the fourth component changes.
  image->SetColor({0.25f, 0.5f, 0.75f, 1.0f});
  zindle::ImageExtensionMethods::SetAlpha(image, 0.125f);
  EXPECT_EQ(image->color(), glm::vec4(0.25f, 0.5f, 0.75f, 0.125f));
  EXPECT_NO_THROW(zindle::ImageExtensionMethods::SetAlpha(nullptr, 0.5f));
}

class ScreenRectTest : public SceneTest {
 protected:
  // The resolution is static state shared by the whole process, which is why TearDown has to undo
  // it before another test runs.
  void SetUp() override { engine::Screen::SetResolution(1080, 1920); }
  void TearDown() override { engine::Screen::Reset(); }
};

// The size is multiplied by the scale: 200 * 2 = 400 wide and 100 * 3 = 300 high. The position is
// that of the pivot, so the left edge lies a quarter of the width before x = 100, at 0.
TEST_F(ScreenRectTest, MeasuresFromTheTopWithScaleAndPivot) {
  engine::RectTransform* rt = engine::RectTransform::Create("panel");
  rt->SetSizeDelta({200, 100});
  rt->SetPivot({0.25f, 0.75f});
  rt->GetTransform()->SetLocalScale({2, 3, 1});
  rt->GetTransform()->SetPosition({100, 300, 0});

  const engine::Rect r = zindle::RectTransformExtensions::ToScreenSpaceRect(rt);
  EXPECT_FLOAT_EQ(r.width, 400);
  EXPECT_FLOAT_EQ(r.height, 300);
  EXPECT_FLOAT_EQ(r.x, 100 - 0.25f * 400);
  // World y grows upwards while the rectangle counts from the top of the screen. With the pivot at
  // 0.75 a quarter of the height lies above it, so the top edge is at 300 + 75 = 375 and y is 1920
  // - 375 = 1545.
  EXPECT_FLOAT_EQ(r.y, 1920 - 300 - 0.25f * 300);
}

// The child's own scale is left alone, so the halving from 100 by 40 to 50 by 20 can come only
// from the parent.
TEST_F(ScreenRectTest, ScaleOfTheParentCounts) {
  engine::RectTransform* parent = engine::RectTransform::Create("parent");
  parent->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  engine::RectTransform* rt = engine::RectTransform::Create("child", parent->GetTransform());
  rt->SetSizeDelta({100, 40});
  const engine::Rect r = zindle::RectTransformExtensions::ToScreenSpaceRect(rt);
  EXPECT_FLOAT_EQ(r.width, 50);
  EXPECT_FLOAT_EQ(r.height, 20);
}

// ---- exception chains ----

std::vector<std::string> Messages(const zindle::ExceptionChain& chain) {
  std::vector<std::string> out;
  for (const std::exception_ptr& e : chain) {
    try {
      // An exception_ptr cannot be read directly; rethrowing and catching it is the way to reach
      // its text.
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      out.emplace_back(ex.what());
    } catch (...) {
      // A thrown object that is not a std::exception still adds an entry, so the list keeps one
      // string for each link of the chain.
      out.emplace_back("?");
    }
  }
  return out;
}

// Builds the chain from the inside out. Each std::throw_with_nested runs inside a catch block
// because it stores the exception being handled at that moment, so "load" holds "file", which
// holds "disk".
std::exception_ptr ThreeDeep() {
  try {
    try {
      try {
        throw std::runtime_error("disk");
      } catch (...) {
        std::throw_with_nested(std::runtime_error("file"));
      }
    } catch (...) {
      std::throw_with_nested(std::logic_error("load"));
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(InnerExceptionsAndSelf, WalksFromTheOuterToTheInnermost) {
  const auto chain = ExceptionExtensions::InnerExceptionsAndSelf(ThreeDeep());
  EXPECT_EQ(Messages(chain), (std::vector<std::string>{"load", "file", "disk"}));
  // Each enumeration starts again at the exception it was made from.
  EXPECT_EQ(Messages(chain), (std::vector<std::string>{"load", "file", "disk"}));
}

TEST(InnerExceptionsAndSelf, WithoutInnerGivesExactlyTheException) {
  const std::exception_ptr e = std::make_exception_ptr(std::out_of_range("alone"));
  const auto chain = ExceptionExtensions::InnerExceptionsAndSelf(e);
  std::vector<std::exception_ptr> all(chain.begin(), chain.end());
  ASSERT_EQ(all.size(), 1u);
  // Two exception_ptr values are equal when they refer to the same exception object, so the chain
  // must hand back the given exception and not a rebuilt one.
  EXPECT_EQ(all[0], e);
}

TEST(InnerExceptionsAndSelf, AnEmptyExceptionGivesNothing) {
  const auto chain = ExceptionExtensions::InnerExceptionsAndSelf(nullptr);
  EXPECT_EQ(chain.begin(), chain.end());
}

TEST(InnerExceptionsAndSelf, ANonStandardExceptionEndsTheChain) {
  // An int cannot carry a nested exception, so the walk has nowhere to go after it, but the
  // exception itself still counts as one element.
  const auto chain = ExceptionExtensions::InnerExceptionsAndSelf(std::make_exception_ptr(42));
  EXPECT_EQ(std::distance(chain.begin(), chain.end()), 1);
}

// ---- routines with a completion callback ----

struct Host : engine::Behaviour {};

// Logs one step per frame and then "end", so n steps need n resumptions after the first run. The
// log is held by reference and must outlive the routine.
engine::Routine Frames(int n, std::vector<std::string>& log) {
  for (int i = 0; i < n; ++i) {
    log.push_back("step" + std::to_string(i));
    co_await engine::NextFrame{};
  }
  log.push_back("end");
}

using CoroutineWithCallback = SceneTest;

TEST_F(CoroutineWithCallback, CallsBackOnceAfterTheRoutineEnds) {
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
  engine::Coroutine c =
      BehaviourExtensionMethods::StartCoroutineWithCallback(host, Frames(2, log), [&] { log.push_back("callback"); });
  ASSERT_TRUE(c);
  // Starting runs the routine at once up to its first wait, so "step0" is logged before any frame
  // has been run.
  EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
  // Two waits need fewer than five frames; the extra ones would reveal a callback that was called
  // again.
  player.RunFrames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"step0", "step1", "end", "callback"}));
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(CoroutineWithCallback, NoCallbackIsFine) {
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
  // With a null callback the routine must still run to its end and count as finished, without an
  // attempt to call anything.
  engine::Coroutine c = BehaviourExtensionMethods::StartCoroutineWithCallback(host, Frames(1, log), nullptr);
  player.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"step0", "end"}));
  EXPECT_TRUE(c.IsFinished());
}

TEST_F(CoroutineWithCallback, StopsWithItsDestroyedComponent) {
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
  bool called = false;
  BehaviourExtensionMethods::StartCoroutineWithCallback(host, Frames(3, log), [&] { called = true; });
  // "step0" was logged by the start itself. Once the object is destroyed, neither the remaining
  // steps nor the callback may run, although five more frames pass.
  engine::Destroy(host->GetGameObject());
  player.RunFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
}

TEST_F(CoroutineWithCallback, TheWrapperIsNotStartedByItself) {
  std::vector<std::string> log;
  bool called = false;
  // No component starts this routine, so it stands still until Step is called. Frames(0) never
  // waits, so a single Step logs "end", runs the callback and returns false because nothing is
  // left to do.
  engine::Routine r = BehaviourExtensionMethods::CoroutineWithCallback(Frames(0, log), [&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(r.Step());
  EXPECT_EQ(log, (std::vector<std::string>{"end"}));
  EXPECT_TRUE(called);
}

}  // namespace
