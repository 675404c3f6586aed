/*
 * Passes a parent view's show and hide calls on to components: one class drives the canvas group
 * of its own object, the other a list of behaviours. The group is switched before the base class
 * handles the call, the listed behaviours after it. The group is looked up in Awake and again
 * whenever the kept reference turns out empty.
 */
#include "view/components/component_view_behaviours.h"

namespace zindle {

// ---- ViewCanvasGroupBehaviour ----

void ViewCanvasGroupBehaviour::Awake() {
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToParentBehaviour(ParentType());
}

void ViewCanvasGroupBehaviour::OnDestroy() {
  _canvasGroup.Reset();
  ABaseViewBehaviour::OnDestroy();
}

engine::CanvasGroup* ViewCanvasGroupBehaviour::Governed() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
  return _canvasGroup.Get();
}

void ViewCanvasGroupBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  if (engine::CanvasGroup* group = Governed()) {
    group->SetAlpha(1.0f);
    // Both flags are read at each show, so changing them while the view is shown takes effect with
    // the next show call.
    group->SetInteractable(_interactable);
    group->SetBlocksRaycasts(_blocksRaycasts);
  }
  ABaseViewBehaviour::OnShowView(parentView);
}

void ViewCanvasGroupBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  if (engine::CanvasGroup* group = Governed()) {
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
  }
  ABaseViewBehaviour::OnHideView(parentView);
}

// ---- ViewUniversalBehaviour ----

void ViewUniversalBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  ABaseViewBehaviour::OnShowView(parentView);
  for (const auto& ref : BehavioursToDisable) {
    // Enables the entry whatever its state was before the hide, so one that had been disabled
    // separately comes back on too.
    if (engine::Behaviour* b = ref.Get()) b->SetEnabled(true);
  }
}

void ViewUniversalBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  ABaseViewBehaviour::OnHideView(parentView);
  for (const auto& ref : BehavioursToDisable) {
    if (engine::Behaviour* b = ref.Get()) b->SetEnabled(false);
  }
}

}  // namespace zindle
