/*
 * Checks the services that convert positions between world, screen and viewport space, and the
 * display that writes a variable into a text field. The translators are found through the game's
 * service registry, and their lifetime there follows either the component itself or the showing
 * and hiding of a parent view. The fixture supplies that parent view and a camera whose own
 * conversions serve as the reference values. The display follows its variable by subscription,
 * tied to enabling and not to the view being shown.
 */
#include "view/translators/camera_position_translator.h"
#include "view/translators/i_screen_position_translator.h"
#include "view/translators/screen_position_translator.h"
#include "view/translators/top_ui_position_translator.h"
#include "view/translators/variable_display.h"
#include "view/translators/view_camera_position_translator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/variables/variables.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/view_scene_fixture.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace {

using zindle::AGame;
using zindle::BaseParentViewBehaviour;
using zindle::ServiceType;

// Compares each component on its own with a tolerance of 1e-4, so a failure names the axis that
// differs.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class TranslatorTest : public viewtest::SceneTest {
 protected:
  void SetUp() override {
    viewtest::SceneTest::SetUp();
    parentObject = engine::GameObject::Create("parent");
    parent = parentObject->AddComponent<BaseParentViewBehaviour>();
    engine::GameObject* cam = engine::GameObject::Create("camera");
    cam->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera = cam->AddComponent<engine::Camera>();
  }

  template <class T>
  T* Under(engine::GameObject* owner) {
    // The object is created inactive and activated once the component is on it, as a child of the
    // owner. The parent view can then reach the component through OnShowView and OnHideView.
    engine::GameObject* go = Inactive("translator", owner->GetTransform());
    T* t = go->AddComponent<T>();
    go->SetActive(true);
    return t;
  }

  engine::GameObject* parentObject = nullptr;
  BaseParentViewBehaviour* parent = nullptr;
  engine::Camera* camera = nullptr;
};

// ---- the rectangle translator ----

TEST_F(TranslatorTest, ViewportPointsMapToTheRectanglesCentredCoordinatesAndBack) {
  engine::RectTransform* rect = engine::RectTransform::Create("area");
  rect->SetSizeDelta({200.0f, 100.0f});
  auto* t = rect->GetGameObject()->AddComponent<zindle::ScreenPositionTranslator>();
  EXPECT_EQ(AGame::Service<zindle::IScreenPositionTranslator>(), t);

  struct Case {
    glm::vec3 viewport;
    glm::vec3 local;
  };
  // The origin is the rectangle's centre. With a size of 200 by 100, viewport (0, 1) becomes ((0 -
  // 0.5) * 200, (1 - 0.5) * 100) = (-100, 50). The z value passes through unchanged in both
  // directions.
  const Case cases[] = {{{0.5f, 0.5f, 3.0f}, {0.0f, 0.0f, 3.0f}},
                        {{0.0f, 1.0f, 0.0f}, {-100.0f, 50.0f, 0.0f}},
                        {{1.0f, 0.0f, -2.0f}, {100.0f, -50.0f, -2.0f}}};
  for (const Case& c : cases) {
    ExpectVec(t->ViewportToScreen(c.viewport), c.local);
    ExpectVec(t->ScreenToViewport(c.local), c.viewport);
  }

  // An empty rectangle leaves nothing to divide by on the way back to viewport space. The result
  // must still not be NaN.
  rect->SetSizeDelta({0.0f, 0.0f});
  const glm::vec3 v = t->ScreenToViewport({5.0f, 5.0f, 1.0f});
  EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));

  engine::DestroyImmediate(t);
  EXPECT_EQ(AGame::Service<zindle::IScreenPositionTranslator>(), nullptr);
}

// ---- camera translators ----

TEST_F(TranslatorTest, ACanvasWithoutWorldCameraGivesTheZeroVectorForEveryConversion) {
  engine::GameObject* go = Inactive("ui", parentObject->GetTransform());
  go->AddComponent<engine::Canvas>();
  auto* t = go->AddComponent<zindle::TopUIPositionTranslator>();
  go->SetActive(true);
  parent->OnShowView(nullptr);
  ASSERT_NE(t->UICanvas.Get(), nullptr);  // taken from its own object
  const glm::vec3 p{1.0f, 2.0f, 3.0f};
  // Without a world camera the whole vector becomes zero, z included, rather than the input being
  // passed through.
  ExpectVec(t->WorldToViewport(p), glm::vec3(0.0f));
  ExpectVec(t->ViewportToWorld(p), glm::vec3(0.0f));
  ExpectVec(t->WorldToScreen(p), glm::vec3(0.0f));
  ExpectVec(t->ScreenToWorld(p), glm::vec3(0.0f));

  // The camera is looked up at each conversion, so assigning it after the view was shown takes
  // effect without another show.
  t->UICanvas->SetWorldCamera(camera);
  ExpectVec(t->WorldToScreen(p), camera->WorldToScreenPoint(p));
  ExpectVec(t->ViewportToWorld(p), camera->ViewportToWorldPoint(p));
}

TEST_F(TranslatorTest, TheViewCameraTranslatorConvertsThroughItsCameraWhileShown) {
  auto* t = Under<zindle::ViewCameraPositionTranslator>(parentObject);
  // Set before the view is shown, because the camera is settled at that moment and the
  // translator's own object has none.
  t->Camera = camera;
  parent->OnShowView(nullptr);
  EXPECT_EQ(AGame::Service(ServiceType::Of<zindle::ViewCameraPositionTranslator>()), t);
  const glm::vec3 p{1.0f, -1.0f, 5.0f};
  ExpectVec(t->WorldToViewport(p), camera->WorldToViewportPoint(p));
  ExpectVec(t->ScreenToWorld(p), camera->ScreenToWorldPoint(p));
  parent->OnHideView(nullptr);
  EXPECT_EQ(AGame::Service(ServiceType::Of<zindle::ViewCameraPositionTranslator>()), nullptr);
  EXPECT_EQ(t->Camera.Get(), nullptr);  // the next show takes the camera on its own object
}

TEST_F(TranslatorTest, TheLastShownTranslatorIsTheServiceAndHidingItLeavesNone) {
  engine::GameObject* otherParentObject = engine::GameObject::Create("other");
  auto* otherParent = otherParentObject->AddComponent<BaseParentViewBehaviour>();
  auto* first = Under<zindle::TopUIPositionTranslator>(parentObject);
  auto* second = Under<zindle::TopUIPositionTranslator>(otherParentObject);
  // The key is the concrete translator type, so both instances compete for a single slot.
  const ServiceType key = ServiceType::Of<zindle::TopUIPositionTranslator>();

  parent->OnShowView(nullptr);
  otherParent->OnShowView(nullptr);
  EXPECT_EQ(AGame::Service(key), second);
  // Hiding a translator that is no longer the registered one must leave the slot alone. Clearing
  // it regardless would remove the second translator while it is still shown.
  parent->OnHideView(nullptr);
  EXPECT_EQ(AGame::Service(key), second);
  otherParent->OnHideView(nullptr);
  EXPECT_EQ(AGame::Service(key), nullptr);
  (void)first;
}

TEST_F(TranslatorTest, ThePlainCameraTranslatorIsAServiceForItsWholeLife) {
  engine::GameObject* go = Inactive("cam2");
  auto* own = go->AddComponent<engine::Camera>();
  auto* t = go->AddComponent<zindle::CameraPositionTranslator>();
  go->SetActive(true);
  // The camera was never assigned; the translator found it on its own object during activation.
  EXPECT_EQ(t->Camera.Get(), own);
  EXPECT_EQ(AGame::Service(ServiceType::Of<zindle::CameraPositionTranslator>()), t);
  go->SetActive(false);  // not a view: disabling changes nothing
  EXPECT_EQ(AGame::Service(ServiceType::Of<zindle::CameraPositionTranslator>()), t);
  engine::DestroyImmediate(go);
  EXPECT_EQ(AGame::Service(ServiceType::Of<zindle::CameraPositionTranslator>()), nullptr);
}

// ---- the variable display ----

class VariableDisplayTest : public TranslatorTest {
 protected:
  // Returns the display on an inactive object, so a test can set prefix, suffix or format before
  // the first enable writes the text. The text field is left for the display to find on its own
  // object.
  zindle::VariableDisplay* MakeDisplay(zindle::AVariable<>* variable) {
    engine::GameObject* go = Inactive("display", parentObject->GetTransform());
    text = go->AddComponent<engine::Text>();
    auto* display = go->AddComponent<zindle::VariableDisplay>();
    display->PropertyToDisplay = variable;
    return display;
  }
  engine::Text* text = nullptr;
};

TEST_F(VariableDisplayTest, PrefixAndSuffixAreAddedOnlyWithTextAdditions) {
  zindle::IntVariable number("number", 5);
  number.Load();
  auto* display = MakeDisplay(&number);
  display->UseTextAdditions = true;
  display->Prefix = "x";
  display->GetGameObject()->SetActive(true);
  EXPECT_EQ(display->TextField.Get(), text);
  EXPECT_EQ(text->text(), "x5");
  display->UseTextAdditions = false;
  // Changing an option does not rewrite the text by itself, so the tests call UpdateValue after
  // each change.
  display->UpdateValue();
  EXPECT_EQ(text->text(), "5");
  display->UseTextAdditions = true;
  display->Suffix = "!";
  // "D3" pads the number to three digits, turning 5 into 005. Prefix and suffix go around the
  // formatted number, which gives "x005!".
  display->FormatString = "D3";
  display->UpdateValue();
  EXPECT_EQ(text->text(), "x005!");
}

TEST_F(VariableDisplayTest, EnablingTwiceLeavesOneSubscriptionThatFollowsEnablingNotShowing) {
  zindle::IntVariable number("number", 1);
  number.Load();
  auto* display = MakeDisplay(&number);
  display->GetGameObject()->SetActive(true);
  display->SetEnabled(false);
  display->SetEnabled(true);
  // Calls the hook directly, with no disable in between. A second subscription would raise the
  // count to 2 and leave one behind after the next disable.
  display->OnEnable();  // a second enable in a row
  EXPECT_EQ(number.OnChanged.Count(), 1);
  const int writes = text->verticesDirtyCount();
  parent->OnHideView(nullptr);
  number.SetValue(2);
  EXPECT_EQ(text->text(), "2");  // hidden, still following
  // One change of the variable must dirty the text once.
  EXPECT_EQ(text->verticesDirtyCount(), writes + 1);

  display->SetEnabled(false);
  EXPECT_EQ(number.OnChanged.Count(), 0);
  number.SetValue(3);
  // The text keeps the last value it showed while subscribed; disabling does not clear it.
  EXPECT_EQ(text->text(), "2");
}

TEST_F(VariableDisplayTest, ADestroyedDisplayIsNotCalledByItsVariable) {
  zindle::IntVariable number("number", 1);
  number.Load();
  auto* display = MakeDisplay(&number);
  display->GetGameObject()->SetActive(true);
  engine::DestroyImmediate(display->GetGameObject());
  EXPECT_EQ(number.OnChanged.Count(), 0);
  // With a subscription left behind, this change would call into the destroyed display.
  number.SetValue(9);
}

}  // namespace
