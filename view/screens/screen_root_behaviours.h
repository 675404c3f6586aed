#pragma once
// Views on the top objects of a screen's scene. They link to the scene's screen controller (the
// first root object of their scene that carries one) instead of the nearest parent view, so a
// scene's top objects hang under its controller without being its children.

#include <vector>

#include "platform/engine/rendering/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/i_root_parent_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace zindle {

class BaseScreenController;

// The controller of the scene that holds component, or null.
BaseScreenController* FindScreenControllerOf(const engine::Component* component);

class ScreenRootBehaviour : public ABaseViewBehaviour {
 public:
  virtual ViewBehaviourLinkType LinkType() const { return _linkType; }
  virtual void SetLinkType(ViewBehaviourLinkType value) { _linkType = value; }
  // Not used by the linking.
  virtual ViewBehaviourParentType ParentType() const { return _parentType; }
  virtual void SetParentType(ViewBehaviourParentType value) { _parentType = value; }

  void Awake() override;

  // Links to the scene's controller; false when the scene has none.
  bool FindAndLinkToScreenController();

 protected:
  ViewBehaviourLinkType _linkType = ViewBehaviourLinkType::Dynamic;
  ViewBehaviourParentType _parentType = ViewBehaviourParentType::Immediate;
};

// A parent view on a top object, and a root for the views below it.
class ScreenRootParentBehaviour : public BaseParentViewBehaviour, public IRootParentBehaviour {
 public:
  bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) override {
    return BaseParentViewBehaviour::LinkViewBehavior(viewBehaviour);
  }
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const override {
    return BaseParentViewBehaviour::IsViewBehaviorLinked(viewBehaviour);
  }

  virtual ViewBehaviourLinkType LinkType() const { return _linkType; }
  virtual void SetLinkType(ViewBehaviourLinkType value) { _linkType = value; }
  virtual ViewBehaviourParentType ParentType() const { return _parentType; }
  virtual void SetParentType(ViewBehaviourParentType value) { _parentType = value; }

  void Awake() override;

  bool FindAndLinkToScreenController();

 protected:
  ViewBehaviourLinkType _linkType = ViewBehaviourLinkType::Dynamic;
  ViewBehaviourParentType _parentType = ViewBehaviourParentType::Immediate;
};

// Shown: the canvas is visible, interactable and takes the pointer; hidden: none of it.
class ScreenRootCanvasBehaviour : public ScreenRootParentBehaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

  engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
  engine::GraphicRaycaster* GraphicRaycaster() const { return _graphicRaycaster.Get(); }

 private:
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
};

// Hidden: its children are hidden, then its object is deactivated; shown: the reverse.
class ScreenRootDeactivateBehaviour : public ScreenRootParentBehaviour {
 public:
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;
};

// Switches the listed components, in order, after the tree state has changed.
class ScreenRootDisableBehaviour : public ScreenRootBehaviour {
 public:
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

  std::vector<engine::Ref<engine::Behaviour>> BehavioursToDisable;
};

// The camera on its own object renders only while the screen is shown; it is switched after the
// tree state has changed.
class ViewCameraBehaviour : public ScreenRootBehaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

  engine::Camera* Camera() const { return _camera.Get(); }

 private:
  engine::Camera* Governed();

  engine::Ref<engine::Camera> _camera;
};

}  // namespace zindle
