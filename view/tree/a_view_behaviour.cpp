/*
 * Links a leaf view to a parent when it wakes or, if asked, when its object moves, provided its
 * link type is Dynamic.
 */
#include "view/tree/a_view_behaviour.h"

namespace zindle {

void AViewBehaviour::Awake() {
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToParentBehaviour(ParentType());
}

void AViewBehaviour::OnTransformParentChanged() {
  if (RelinkOnParentChange && LinkType() == ViewBehaviourLinkType::Dynamic) RelinkToParent(ParentType(), false);
}

}  // namespace zindle
