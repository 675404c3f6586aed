/*
 * Assembles interface objects from a few shared steps: a rectangle is ensured, then sized by one
 * of two anchor schemes, then given its components. Full-screen parts follow their parent's size,
 * while texts, buttons and panels keep a fixed one. Apart from the window root, which is changed
 * in place, the objects are created under the parent given.
 */
#include "content/ui_build.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/loc/localize.h"

namespace zindle::content {

using engine::GameObject;
using engine::RectTransform;

// With the anchors in opposite corners, the size delta is added to the parent's size. Zero thus
// means equal: under a parent 1080 wide the result is 1080 wide, and it follows later resizing.
RectTransform* Stretch(RectTransform* rt) {
  rt->SetAnchorMin(glm::vec2(0.0f));
  rt->SetAnchorMax(glm::vec2(1.0f));
  rt->SetSizeDelta(glm::vec2(0.0f));
  rt->SetAnchoredPosition(glm::vec2(0.0f));
  return rt;
}

// Both anchors meet in one point, so here the size delta is the size itself. The pivot is not
// touched.
RectTransform* Place(RectTransform* rt, glm::vec2 offset, glm::vec2 size) {
  rt->SetAnchorMin(glm::vec2(0.5f));
  rt->SetAnchorMax(glm::vec2(0.5f));
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(offset);
  return rt;
}

RectTransform* MakeLayer(const std::string& name, engine::Transform* parent, int sortingOrder) {
  RectTransform* rt = Stretch(RectTransform::Create(name, parent));
  auto* canvas = rt->GetGameObject()->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  rt->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
  return rt;
}

engine::Text* MakeText(const std::string& name, engine::Transform* parent, glm::vec2 offset, glm::vec2 size) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), offset, size);
  return go->AddComponent<engine::Text>();
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 offset, engine::Text*& label) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), offset, glm::vec2(300.0f, 120.0f));
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  // The label's 280 by 100 leaves a margin of 10 on every side of the 300 by 120 button.
  label = MakeText("Label", go->GetTransform(), glm::vec2(0.0f), glm::vec2(280.0f, 100.0f));
  return button;
}

Localize* LocalizeOn(engine::Text* text) { return text->GetGameObject()->AddComponent<Localize>(); }

engine::Transform* WindowRoot(GameObject& root, const char* name, glm::vec2 panelSize) {
  root.SetName(name);
  Stretch(RectTransform::Ensure(&root));
  root.AddComponent<engine::CanvasGroup>();
  root.AddComponent<engine::GraphicRaycaster>();
  // Created before the panel, because siblings are drawn in order and the backdrop has to lie
  // behind it.
  auto* backdrop = GameObject::Create("Backdrop", root.GetTransform());
  Stretch(RectTransform::Ensure(backdrop));
  backdrop->AddComponent<engine::Image>()->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
  auto* panel = GameObject::Create("Panel", root.GetTransform());
  Place(RectTransform::Ensure(panel), glm::vec2(0.0f), panelSize);
  return panel->GetTransform();
}

}  // namespace zindle::content
