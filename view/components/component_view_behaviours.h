#pragma once
// Leaf views that tie one engine component to the show state of the view tree: the component runs
// while the view is shown and is switched off while it is hidden. The component is switched on
// every show and hide call of the parent's pass, whether or not the view's own state changes (a
// force-hidden view still switches it). A component removed and added again is found afresh.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animation.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/a_view_behaviour.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace zindle {

// Switches the enabled flag of the T on its own object, before the tree state changes.
template <class T>
class ViewComponentBehaviour : public AViewBehaviour {
 public:
  void Awake() override {
    _component = GetComponent<T>();
    if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToParentBehaviour(ParentType());
  }
  void OnDestroy() override {
    _component.Reset();
    ABaseViewBehaviour::OnDestroy();
  }
  void OnShowView(BaseParentViewBehaviour* parentView) override {
    if (T* c = Governed()) c->SetEnabled(true);
    ABaseViewBehaviour::OnShowView(parentView);
  }
  void OnHideView(BaseParentViewBehaviour* parentView) override {
    if (T* c = Governed()) c->SetEnabled(false);
    ABaseViewBehaviour::OnHideView(parentView);
  }

  T* Component() const { return _component.Get(); }

 protected:
  T* Governed() {
    if (!_component) _component = GetComponent<T>();
    return _component.Get();
  }

  engine::Ref<T> _component;
};

class ViewAnimationBehaviour : public ViewComponentBehaviour<engine::Animation> {};
class ViewAnimatorBehaviour : public ViewComponentBehaviour<engine::Animator> {};
// The particle system on its own object.
class ViewParticlesBehaviour : public ViewComponentBehaviour<engine::ParticleSystem> {};
class ViewRectMask2DBehaviour : public ViewComponentBehaviour<engine::RectMask2D> {};
class ViewTextUiBehaviour : public ViewComponentBehaviour<engine::Text> {};
// The trail renderer's renderer flag.
class ViewTrailRendererBehaviour : public ViewComponentBehaviour<engine::TrailRenderer> {};

// Shown: alpha 1, interactable and ray-cast blocking as set; hidden: alpha 0, neither.
class ViewCanvasGroupBehaviour : public AViewBehaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

  engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }

  bool _interactable = true;
  bool _blocksRaycasts = true;

 private:
  engine::CanvasGroup* Governed();

  engine::Ref<engine::CanvasGroup> _canvasGroup;
};

// Switches every listed component, in order, after the tree state has changed.
class ViewUniversalBehaviour : public AViewBehaviour {
 public:
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

  std::vector<engine::Ref<engine::Behaviour>> BehavioursToDisable;
};

}  // namespace zindle
