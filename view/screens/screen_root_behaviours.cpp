/*
 * Attaches views on a scene's root objects to the screen controller found on one of those roots,
 * then turns show and hide calls into switches of a canvas, an object, listed components or a
 * camera. In Awake a view whose link type is Dynamic searches its scene and hands itself to the
 * controller's LinkViewBehavior; with another link type Awake leaves it unlinked. The show and
 * hide overrides run the base class's step first, except in ScreenRootDisableBehaviour, which sets
 * the visible flag and calls UpdateVisibility itself. Component references are tested before use,
 * so a missing one skips only its own switch.
 */
#include "view/screens/screen_root_behaviours.h"

#include "core/util/component_helpers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "view/screens/base_screen_controller.h"

namespace zindle {

// Takes the root objects in the order the scene lists them and stops at the first with a
// controller. A null component, one without an object, or an object without a scene gives null.
BaseScreenController* FindScreenControllerOf(const engine::Component* component) {
  if (component == nullptr || component->GetGameObject() == nullptr) return nullptr;
  const engine::Scene* scene = component->GetGameObject()->scene();
  if (scene == nullptr) return nullptr;
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    if (auto* controller = root->GetComponent<BaseScreenController>()) return controller;
  }
  return nullptr;
}

// ---- ScreenRootBehaviour ----

void ScreenRootBehaviour::Awake() {
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToScreenController();
}

// True means that a controller was found and handed this view; whatever LinkViewBehavior reports
// is not passed on.
bool ScreenRootBehaviour::FindAndLinkToScreenController() {
  BaseScreenController* controller = FindScreenControllerOf(this);
  if (controller == nullptr) return false;
  controller->LinkViewBehavior(this);
  return true;
}

// ---- ScreenRootParentBehaviour ----

void ScreenRootParentBehaviour::Awake() {
  // The flag keeps Init from running twice when it already ran before Awake. Init comes before
  // linking, so the controller receives an initialised parent.
  if (!_initialized) Init();
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToScreenController();
}

bool ScreenRootParentBehaviour::FindAndLinkToScreenController() {
  BaseScreenController* controller = FindScreenControllerOf(this);
  if (controller == nullptr) return false;
  controller->LinkViewBehavior(this);
  return true;
}

// ---- ScreenRootCanvasBehaviour ----

void ScreenRootCanvasBehaviour::Awake() {
  // Both components are found or added before the base Awake, which may link to the controller, so
  // a show or hide that follows the linking has them to work on.
  _canvasGroup = BehaviourExtensions::GetOrAddComponent<engine::CanvasGroup>(this);
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  _graphicRaycaster = BehaviourExtensions::GetOrAddComponent<engine::GraphicRaycaster>(this);
  ScreenRootParentBehaviour::Awake();
}

void ScreenRootCanvasBehaviour::OnDestroy() {
  ScreenRootParentBehaviour::OnDestroy();
  _canvasGroup.Reset();
  _graphicRaycaster.Reset();
}

void ScreenRootCanvasBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  ScreenRootParentBehaviour::OnShowView(parentView);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetAlpha(1.0f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
  }
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(true);
}

void ScreenRootCanvasBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  ScreenRootParentBehaviour::OnHideView(parentView);
  // Alpha 0 only makes the canvas invisible; the two flags and the raycaster must change too, or
  // unseen controls could still take input.
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
  }
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(false);
}

// ---- ScreenRootDeactivateBehaviour ----

void ScreenRootDeactivateBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  ScreenRootParentBehaviour::OnShowView(parentView);
  GetGameObject()->SetActive(true);
}

void ScreenRootDeactivateBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  ScreenRootParentBehaviour::OnHideView(parentView);
  GetGameObject()->SetActive(false);
}

// ---- ScreenRootDisableBehaviour ----

void ScreenRootDisableBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  (void)parentView;
  _isViewVisible = true;
  UpdateVisibility(ShowState::Shown);
  for (const auto& b : BehavioursToDisable) {
    // An entry whose reference gives null is skipped, and the rest of the list is still switched.
    if (engine::Behaviour* behaviour = b.Get()) behaviour->SetEnabled(true);
  }
}

void ScreenRootDisableBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  (void)parentView;
  _isViewVisible = false;
  UpdateVisibility(ShowState::Hidden);
  for (const auto& b : BehavioursToDisable) {
    if (engine::Behaviour* behaviour = b.Get()) behaviour->SetEnabled(false);
  }
}

// ---- ViewCameraBehaviour ----

void ViewCameraBehaviour::Awake() {
  _camera = GetComponent<engine::Camera>();
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToScreenController();
}

void ViewCameraBehaviour::OnDestroy() {
  _camera.Reset();
  ScreenRootBehaviour::OnDestroy();
}

// Looks the camera up again while the cached reference is empty, so a show or hide that comes
// before Awake still reaches it. Null when the object has no camera.
engine::Camera* ViewCameraBehaviour::Governed() {
  if (!_camera) _camera = GetComponent<engine::Camera>();
  return _camera.Get();
}

void ViewCameraBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  ScreenRootBehaviour::OnShowView(parentView);
  if (engine::Camera* camera = Governed()) camera->SetEnabled(true);
}

void ViewCameraBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  ScreenRootBehaviour::OnHideView(parentView);
  if (engine::Camera* camera = Governed()) camera->SetEnabled(false);
}

}  // namespace zindle
