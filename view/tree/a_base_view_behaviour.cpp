/*
 * Decides when a view counts as shown and runs its hooks when that changes. The parent's show or
 * hide call, the object's activation and the force-hide flag all end in UpdateVisibility, which
 * compares the wanted state with the one the rule gives and calls OnShowInternal or
 * OnHideInternal. The rest finds a parent view and links to it, or asks to be unlinked through an
 * event rather than a direct call.
 */
#include "view/tree/a_base_view_behaviour.h"

#include "core/util/component_helpers.h"
#include "platform/engine/game_object.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace zindle {

void ABaseViewBehaviour::OnEnable() { UpdateVisibility(ShowState::Shown); }

void ABaseViewBehaviour::OnDisable() { UpdateVisibility(ShowState::Hidden); }

void ABaseViewBehaviour::OnDestroy() {
  // Announced first, because a linked parent answers by hiding and unlinking this view before the
  // base teardown; the hide below is then left for a view that is visible without such a parent.
  OnDestroyed.Invoke(this);
  if (_isViewVisible) OnHideView(nullptr);
  EventBehaviour::OnDestroy();
}

void ABaseViewBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  (void)parentView;
  _isViewVisible = true;
  UpdateVisibility(ShowState::Shown);
}

void ABaseViewBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  (void)parentView;
  _isViewVisible = false;
  UpdateVisibility(ShowState::Hidden);
}

void ABaseViewBehaviour::OnShowInternal() { OnShow(); }

void ABaseViewBehaviour::OnHideInternal() { OnHide(); }

void ABaseViewBehaviour::OnLinked(IParentViewBehaviour* parentViewBehaviour) {
  (void)parentViewBehaviour;
  _isLinked = true;
}

void ABaseViewBehaviour::OnUnlinked() { _isLinked = false; }

void ABaseViewBehaviour::UpdateVisibility(ShowState desiredState) {
  const bool active = GetGameObject() != nullptr && GetGameObject()->activeInHierarchy();
  const ShowState computed = _isViewVisible && active && !_isForceHidden ? ShowState::Shown : ShowState::Hidden;
  // Asking for Shown while the object is inactive does nothing, since the rule gives Hidden, and a
  // repeated call does not run the hooks twice. From Undefined, a first Hidden does run
  // OnHideInternal.
  if (desiredState != computed || desiredState == _showState) return;
  // The state is stored first so that the hooks already read it.
  if (desiredState == ShowState::Shown) {
    _showState = ShowState::Shown;
    OnShowInternal();
  } else {
    _showState = ShowState::Hidden;
    OnHideInternal();
  }
}

void ABaseViewBehaviour::SetForceHidden(bool hidden) {
  _isForceHidden = hidden;
  UpdateVisibility(hidden ? ShowState::Hidden : ShowState::Shown);
}

void ABaseViewBehaviour::UnlinkFromParentBehaviour() {
  if (OnGameEvent.Count() > 0) OnGameEvent.Invoke(UNLINK_VIEW_REQUEST_EVENT, GameEventParam(this));
}

IParentViewBehaviour* ABaseViewBehaviour::GetParentViewBehaviour(ViewBehaviourParentType parentType) const {
  if (parentType == ViewBehaviourParentType::Root) {
    return GameObjectExtensions::GetComponentInParents<IRootParentBehaviour>(this);
  }
  return GameObjectExtensions::GetComponentInParents<IParentViewBehaviour>(this);
}

IParentViewBehaviour* ABaseViewBehaviour::GetParentViewBehaviourExclusive(ViewBehaviourParentType parentType) const {
  if (parentType == ViewBehaviourParentType::Root) {
    return GameObjectExtensions::GetComponentInParentsExclusive<IRootParentBehaviour>(this);
  }
  return GameObjectExtensions::GetComponentInParentsExclusive<IParentViewBehaviour>(this);
}

bool ABaseViewBehaviour::FindAndLinkToParentBehaviour(ViewBehaviourParentType parentType) {
  IParentViewBehaviour* parent = GetParentViewBehaviour(parentType);
  if (parent == nullptr) return false;
  // True means that a parent was found; the answer of LinkViewBehavior is not passed on.
  parent->LinkViewBehavior(this);
  return true;
}

bool ABaseViewBehaviour::FindAndLinkToParentBehaviourExclusive(ViewBehaviourParentType parentType) {
  IParentViewBehaviour* parent = GetParentViewBehaviourExclusive(parentType);
  if (parent == nullptr) return false;
  parent->LinkViewBehavior(this);
  return true;
}

void ABaseViewBehaviour::RelinkToParent(ViewBehaviourParentType parentType, bool exclusive) {
  IParentViewBehaviour* parent = exclusive ? GetParentViewBehaviourExclusive(parentType) : GetParentViewBehaviour(parentType);
  if (parent == nullptr) {
    UnlinkFromParentBehaviour();
    return;
  }
  if (!parent->IsViewBehaviorLinked(this)) {
    // The request names the view but not a parent, so it goes out before the new link; sent
    // afterwards, it could undo that link too.
    UnlinkFromParentBehaviour();
    parent->LinkViewBehavior(this);
  }
}

}  // namespace zindle
