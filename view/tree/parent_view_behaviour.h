#pragma once
// A parent view with its own show and hide hooks for subclasses.

#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace zindle {

// A parent view that links itself into the tree like a leaf (never to itself or a sibling).
class ParentViewBehaviour : public BaseParentViewBehaviour {
 public:
  virtual ViewBehaviourLinkType LinkType() const { return _linkType; }
  virtual void SetLinkType(ViewBehaviourLinkType value) { _linkType = value; }
  virtual ViewBehaviourParentType ParentType() const { return _parentType; }
  virtual void SetParentType(ViewBehaviourParentType value) { _parentType = value; }

  void Awake() override;
  void OnTransformParentChanged() override;

  bool RelinkOnParentChange = false;

 private:
  ViewBehaviourLinkType _linkType = ViewBehaviourLinkType::Dynamic;
  ViewBehaviourParentType _parentType = ViewBehaviourParentType::Immediate;
};

}  // namespace zindle
