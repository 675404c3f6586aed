/*
 * Initialises a waking parent view before linking it to one above, and relinks a Dynamic one after
 * a move if RelinkOnParentChange is set.
 */
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

void ParentViewBehaviour::Awake() {
  if (!_initialized) Init();
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToParentBehaviourExclusive(ParentType());
}

void ParentViewBehaviour::OnTransformParentChanged() {
  if (RelinkOnParentChange && LinkType() == ViewBehaviourLinkType::Dynamic) RelinkToParent(ParentType(), true);
}

}  // namespace zindle
