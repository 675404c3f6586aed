#pragma once
// What a view links itself to: a parent view of the view tree.

namespace zindle {

class ABaseViewBehaviour;

class IParentViewBehaviour {
 public:
  virtual ~IParentViewBehaviour() = default;
  // True when the view was linked already (nothing changes then), false after a new link.
  virtual bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) = 0;
  virtual bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const = 0;
};

}  // namespace zindle
