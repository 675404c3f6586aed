#pragma once
// The view tree: views shown and hidden by their parent views, beside the object hierarchy.
//
// A view is Shown exactly while its parent shows it, its object is active in the hierarchy and it
// is not force-hidden; otherwise Hidden (Undefined until the first of these decides). A parent's
// show or hide pass brings every linked child to its state, in link order, before the parent's own
// OnShow / OnHide hook. Show and hide are synchronous: when a call returns the subtree has settled.

#include <string>

#include "platform/signals/event.h"
#include "view/tree/event_behaviour.h"
#include "view/tree/i_parent_view_behaviour.h"
#include "view/tree/i_root_parent_behaviour.h"
#include "view/tree/view_behaviour_types.h"
#include "view/tree/view_cast_error.h"

namespace zindle {

class BaseParentViewBehaviour;

class ABaseViewBehaviour : public EventBehaviour {
 public:
  static inline const std::string UNLINK_VIEW_REQUEST_EVENT = "__VIEW_UNLINK__";

  ShowState GetShowState() const { return _showState; }
  bool IsViewVisible() const { return _isViewVisible; }
  // Only the flag; the state is not recomputed.
  void SetIsViewVisible(bool value) { _isViewVisible = value; }
  bool ForceHide() const { return _isForceHidden; }
  void SetForceHide(bool value) { SetForceHidden(value); }
  bool IsVisible() const { return _showState == ShowState::Shown; }
  bool IsLinked() const { return _isLinked; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual void OnShowView(BaseParentViewBehaviour* parentView);
  virtual void OnHideView(BaseParentViewBehaviour* parentView);
  virtual void OnShowInternal();
  virtual void OnHideInternal();
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnLinked(IParentViewBehaviour* parentViewBehaviour);
  virtual void OnUnlinked();

  // Applies the visibility rule when desiredState is what the rule gives and differs from now.
  void UpdateVisibility(ShowState desiredState);
  void SetForceHidden(bool hidden);
  // Asks the parents to unlink this view; it is not hidden by that.
  void UnlinkFromParentBehaviour();

  // The nearest parent (or root) view on this object or above; Exclusive starts above it.
  IParentViewBehaviour* GetParentViewBehaviour(ViewBehaviourParentType parentType) const;
  IParentViewBehaviour* GetParentViewBehaviourExclusive(ViewBehaviourParentType parentType) const;
  bool FindAndLinkToParentBehaviour(ViewBehaviourParentType parentType);
  bool FindAndLinkToParentBehaviourExclusive(ViewBehaviourParentType parentType);

  // The nearest root on this object or above, as a T; null without one. A root of another type
  // throws ViewCastError.
  template <class T>
  T* GetRootParentViewBehaviour() const {
    auto* root = dynamic_cast<IRootParentBehaviour*>(GetParentViewBehaviour(ViewBehaviourParentType::Root));
    if (root == nullptr) return nullptr;
    if (T* typed = dynamic_cast<T*>(root)) return typed;
    throw ViewCastError("[ABaseViewBehaviour] GetRootParentViewBehaviour<>() - The nearest root is of another type");
  }

  engine::Event<ABaseViewBehaviour*> OnDestroyed;

 protected:
  // Re-links after the object moved under another parent object (as the wake would).
  void RelinkToParent(ViewBehaviourParentType parentType, bool exclusive);

  bool _isViewVisible = false;
  ShowState _showState = ShowState::Undefined;
  bool _isForceHidden = false;

 private:
  bool _isLinked = false;
};

}  // namespace zindle
