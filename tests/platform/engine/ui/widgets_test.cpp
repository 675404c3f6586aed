// What the widgets hold and how canvas groups combine.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/rect.h"
#include "tests/platform/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

using engine::CanvasGroup;
using engine::CanvasRenderer;
using engine::Graphic;
using engine::RawImage;
using engine::Text;

// Sets up widgets and canvas groups under one overlay canvas and reads their state back through
// getters. Most checks follow the setter directly, so clamping, drawing depth and group results
// have to be right without a frame being run. Only the selectable test makes an event system and
// runs frames, since its states come from pointer input.
class WidgetsTest : public UiTest {
 protected:
  void SetUp() override { canvas = MakeCanvas(); }
  Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, AFillAmountStaysWithinZeroAndOne) {
  struct Case {
    float set, read;
  };
  // NaN compares false with everything, so a clamp built from comparisons can let it through; here
  // it has to read back as 0. Infinity is cut to 1 like any value that is too large.
  const std::vector<Case> cases = {{-0.5f, 0.0f}, {0.0f, 0.0f},  {0.25f, 0.25f},
                                   {1.0f, 1.0f},  {1.5f, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                   {std::numeric_limits<float>::infinity(), 1.0f}};
  Image* bar = MakeImage("Bar", Under(canvas), {0, 0}, {100, 10});
  bar->SetType(Image::Type::Filled);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    bar->SetFillAmount(c.set);
    EXPECT_EQ(bar->fillAmount(), c.read);
  }
}

TEST_F(WidgetsTest, ChangingTheFillMethodStartsItsOriginAgain) {
  Image* ring = MakeImage("Ring", Under(canvas), {0, 0}, {100, 100});
  EXPECT_EQ(ring->fillMethod(), Image::FillMethod::Radial360);
  ring->SetFillOrigin(2);
  // The origin 2 was chosen under Radial360 and must not carry over to another method.
  ring->SetFillMethod(Image::FillMethod::Horizontal);
  EXPECT_EQ(ring->fillOrigin(), 0);
  // A value other than 0 is needed here, or a wrongly repeated reset would go unnoticed.
  ring->SetFillOrigin(1);
  ring->SetFillMethod(Image::FillMethod::Horizontal);
  EXPECT_EQ(ring->fillOrigin(), 1) << "setting the same method again keeps the origin";
}

TEST_F(WidgetsTest, ATextKeepsItsRichTextAsWrittenAndIsAGraphic) {
  auto* label = GameObject::Create("Label", Under(canvas))->AddComponent<Text>();
  const std::string written = "<color=#FF0000>+50</color> <b>coins</b>";
  label->SetText(written);
  EXPECT_EQ(label->text(), written);
  // Turning rich text off must not strip the tags from the stored string.
  label->SetSupportRichText(false);
  EXPECT_EQ(label->text(), written);
  EXPECT_EQ(label->color(), glm::vec4(1, 1, 1, 1));
  label->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  EXPECT_EQ(label->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_NE(dynamic_cast<Graphic*>(label), nullptr);
  EXPECT_TRUE(label->raycastTarget());
  EXPECT_GE(label->depth(), 0) << "a text under a canvas is drawn";
}

TEST_F(WidgetsTest, WidgetsBringTheComponentsTheyNeed) {
  // The object starts with no component added by hand; Image and Button each have to find or bring
  // what they need.
  auto* go = GameObject::Create("Widget", Under(canvas));
  go->AddComponent<Image>();
  go->AddComponent<Button>();
  auto* raw = GameObject::Create("Raw", Under(canvas))->AddComponent<RawImage>();
  // One, not two: the second widget has to share what the first one brought.
  EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
  EXPECT_EQ(go->GetComponents<CanvasRenderer>().size(), 1u);
  EXPECT_NE(raw->rectTransform(), nullptr);
  EXPECT_EQ(raw->uvRect(), (engine::Rect{0, 0, 1, 1}));

  // Only the raycaster is added, so the canvas and the rectangle have to come with it.
  auto* layer = GameObject::Create("Layer");
  layer->AddComponent<engine::GraphicRaycaster>();
  EXPECT_NE(layer->GetComponent<Canvas>(), nullptr);
  EXPECT_NE(layer->GetComponent<RectTransform>(), nullptr);
}

TEST_F(WidgetsTest, TheRendererAlphaIsApartFromTheColour) {
  Image* icon = MakeImage("Icon", Under(canvas), {0, 0}, {10, 10});
  // The two alphas differ so that a mix-up shows: sharing one value would make the getters equal,
  // and multiplying them would give 0.125.
  icon->SetColor({1, 0, 0, 0.5f});
  icon->canvasRenderer()->SetAlpha(0.25f);
  EXPECT_EQ(icon->color().a, 0.5f);
  EXPECT_EQ(icon->canvasRenderer()->GetAlpha(), 0.25f);
}

TEST_F(WidgetsTest, DepthIsTheHierarchysDrawingOrder) {
  Image* back = MakeImage("Back", Under(canvas), {0, 0}, {10, 10});
  Image* backChild = MakeImage("BackChild", back->GetTransform(), {0, 0}, {10, 10});
  Image* front = MakeImage("Front", Under(canvas), {0, 0}, {10, 10});
  EXPECT_EQ(back->depth(), 0);
  EXPECT_EQ(backChild->depth(), 1) << "a child draws over its parent";
  EXPECT_EQ(front->depth(), 2) << "a later sibling draws over the earlier one and its children";

  // The order becomes Front 0, Back 1, BackChild 2.
  front->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(front->depth(), 0);
  // A disabled graphic takes no number, so BackChild moves up from 2 to 1.
  back->SetEnabled(false);
  EXPECT_EQ(back->depth(), -1);
  EXPECT_EQ(backChild->depth(), 1) << "a disabled parent graphic does not hide its children";

  // The new canvas sits on Back, between BackChild and the outer canvas. Disabling it takes
  // BackChild out of the drawing although the outer canvas is still enabled.
  auto* nested = back->GetGameObject()->AddComponent<Canvas>();
  nested->SetEnabled(false);
  EXPECT_EQ(backChild->depth(), -1) << "a disabled canvas hides what it holds";

  auto* loose = GameObject::Create("Loose")->AddComponent<Image>();
  EXPECT_EQ(loose->depth(), -1) << "nothing draws a graphic under no canvas";
}

// One arrangement of groups on an outer and an inner object, with the effective values expected at
// the inner one.
struct GroupCase {
  std::string name;
  std::function<void(GameObject* outer, GameObject* inner)> arrange;
  float alpha;
  bool interactable, blocks;
};

TEST_F(WidgetsTest, CanvasGroupsCombineUpTheHierarchy) {
  // Returns the group already on the object, so several settings in one case land on the same
  // component instead of adding a second.
  auto groupOn = [](GameObject* go) {
    auto* g = go->GetComponent<CanvasGroup>();
    return g != nullptr ? g : go->AddComponent<CanvasGroup>();
  };
  const std::vector<GroupCase> cases = {
      {"no groups", [](GameObject*, GameObject*) {}, 1.0f, true, true},
      {"alphas multiply",
       [&](GameObject* o, GameObject* i) {
         groupOn(o)->SetAlpha(0.5f);
         groupOn(i)->SetAlpha(0.5f);
       },
       0.25f, true, true},
      {"alpha is kept within 0 and 1", [&](GameObject* o, GameObject*) { groupOn(o)->SetAlpha(3.0f); }, 1.0f, true, true},
      {"a group above forbids",
       [&](GameObject* o, GameObject*) {
         // The inner object has no group of its own here, so both answers come from above.
         groupOn(o)->SetInteractable(false);
         groupOn(o)->SetBlocksRaycasts(false);
       },
       1.0f, false, false},
      {"ignoring the parents ends the walk",
       [&](GameObject* o, GameObject* i) {
         groupOn(o)->SetInteractable(false);
         groupOn(o)->SetAlpha(0.1f);
         // The inner group's own alpha still counts, giving 0.5. Had the walk gone on, alpha would
         // be 0.5 * 0.1 = 0.05 and the outer group would forbid interaction.
         groupOn(i)->SetIgnoreParentGroups(true);
         groupOn(i)->SetAlpha(0.5f);
       },
       0.5f, true, true},
      {"a disabled group counts for nothing",
       [&](GameObject* o, GameObject* i) {
         groupOn(o)->SetInteractable(false);
         groupOn(i)->SetIgnoreParentGroups(true);
         // Once disabled, the inner group can no longer cut off its parents, so the outer group's
         // ban gets through. Raycasts stay allowed because no group forbids them.
         groupOn(i)->SetEnabled(false);
       },
       1.0f, false, true},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* outer = RectTransform::Create("Outer", Under(canvas));
    // Carries no group, so the walk has to pass over an object without one.
    auto* middle = RectTransform::Create("Middle", outer->GetTransform());
    auto* inner = RectTransform::Create("Inner", middle->GetTransform());
    c.arrange(outer->GetGameObject(), inner->GetGameObject());
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->GetGameObject()), c.alpha);
    EXPECT_EQ(CanvasGroup::EffectiveInteractable(inner->GetGameObject()), c.interactable);
    EXPECT_EQ(CanvasGroup::EffectiveBlocksRaycasts(inner->GetGameObject()), c.blocks);
    // Removes the whole chain, so the next case does not build beside leftovers under the shared
    // canvas.
    engine::DestroyImmediate(outer->GetGameObject());
  }
}

TEST_F(WidgetsTest, ASelectableShowsThePointerOverItAndDownOnIt) {
  MakeEventSystem();
  Button* b = MakeButton("Play", Under(canvas), {100, 100}, {100, 100});
  EXPECT_EQ(b->targetGraphic(), b->GetComponent<Image>()) << "the graphic on its own object by default";
  using State = engine::Selectable::SelectionState;
  EXPECT_EQ(b->currentSelectionState(), State::Normal);
  // The button covers 100 to 200 on both axes, so this is its centre. Each pointer step needs a
  // frame of its own before the state is read.
  Input::PointerMove({150, 150});
  Frame();
  EXPECT_EQ(b->currentSelectionState(), State::Highlighted);
  Input::PointerDown({150, 150});
  Frame();
  EXPECT_EQ(b->currentSelectionState(), State::Pressed);
  Input::PointerUp({150, 150});
  Frame();
  // Releasing leads to Normal, not back to Highlighted, although the pointer was last reported
  // over the button.
  EXPECT_EQ(b->currentSelectionState(), State::Normal);
  b->SetInteractable(false);
  // This state needs no frame; it follows the setter directly.
  EXPECT_EQ(b->currentSelectionState(), State::Disabled);
}

}  // namespace
}  // namespace uitest
