#pragma once
// A leaf view of the view tree.

#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace zindle {

// The base of leaf views: links itself to the nearest parent view when it wakes.
class AViewBehaviour : public ABaseViewBehaviour {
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
