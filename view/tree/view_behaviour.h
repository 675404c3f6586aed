#pragma once
// The view tree: views shown and hidden by their parent views, beside the object hierarchy.
//
// A view is Shown exactly while its parent shows it, its object is active in the hierarchy and it
// is not force-hidden; otherwise Hidden (Undefined until the first of these decides). A parent's
// show or hide pass brings every linked child to its state, in link order, before the parent's own
// OnShow / OnHide hook. Show and hide are synchronous: when a call returns the subtree has settled.

#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "view/tree/event_behaviour.h"

namespace zindle {

enum class ShowState : int { Undefined = 0, Hidden = 1, Showing = 2, Shown = 3, Hiding = 4 };
enum class ViewBehaviourLinkType : int { Dynamic = 0, Manual = 1 };
enum class ViewBehaviourParentType : int { Immediate = 0, Root = 1 };

class ABaseViewBehaviour;
class BaseParentViewBehaviour;

class IParentViewBehaviour {
 public:
  virtual ~IParentViewBehaviour() = default;
  // True when the view was linked already (nothing changes then), false after a new link.
  virtual bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) = 0;
  virtual bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const = 0;
};

// Marks the roots of view trees (screen and window controllers). Virtual, so that a root which is
// also a BaseParentViewBehaviour holds one IParentViewBehaviour and lookups by it stay unambiguous.
class IRootParentBehaviour : public virtual IParentViewBehaviour {};

// The nearest root is not of the type the caller named.
class ViewCastError : public std::bad_cast {
 public:
  explicit ViewCastError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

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

// A view with linked children.
class BaseParentViewBehaviour : public ABaseViewBehaviour, public virtual IParentViewBehaviour {
 public:
  using ViewList = std::vector<engine::Ref<ABaseViewBehaviour>>;

  BaseParentViewBehaviour();
  ~BaseParentViewBehaviour() override;

  bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) override;
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const override;
  // False when the view is not linked. Does not hide it.
  virtual bool UnlinkViewBehavior(ABaseViewBehaviour* viewBehaviour);

  // Children listed by hand (empty handles are skipped); consumed by Init, absent afterwards.
  const std::optional<ViewList>& ManualChildViewBehaviours() const { return _manualChildViewBehaviours; }
  void SetManualChildViewBehaviours(std::optional<ViewList> value) { _manualChildViewBehaviours = std::move(value); }

  // Linked children in link order (destroyed ones read as empty handles).
  const ViewList& LinkedViewBehaviors() const { return _linkedViewBehaviors; }

  void Awake() override;
  void OnDestroy() override;
  void SendGameEvent_Internal(const std::string& eventID, const GameEventParam& param) override;
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;
  void OnShowInternal() override;
  void OnHideInternal() override;

 protected:
  // Runs once, at wake or at the first link, whichever comes first.
  void Init();
  bool LinkViewBehaviorInternal(ABaseViewBehaviour* view);

  bool _initialized = false;

 private:
  void OnLinkedBehaviorDestroyed(ABaseViewBehaviour* view);
  engine::Event<ABaseViewBehaviour*>::Handler WatchOf();
  void Pass(ShowState state, bool visible);

  std::optional<ViewList> _manualChildViewBehaviours;
  ViewList _linkedViewBehaviors;
  int _currentIndex = 0;
  bool _stateChangeInProgress = false;
};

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
