#pragma once
// The equipment window's video buttons that depend on the page on screen: each is there exactly
// while a slot of the visible page holds the kind of skin it is for (EquipmentLayout's
// CurrentlyVisibleItems). GetCoinsForEquipmentButton gives free coins towards a skin that can be
// bought; OpenRandomGiftButton opens a pre-opened random gift while a gift skin is in view.
//
// They follow their parent's show and hide passes, as they switch their own object on and off.

#include "gameplay/skins/skin_variables.h"
#include "interface/buttons/video_button.h"
#include "interface/equipment/equipment_layout.h"
#include "interface/rewards/periodic_reward_controller.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class EquipmentPageRelatedButton : public AViewBehaviour {
 public:
  virtual bool Evaluate(const EquipmentLayout<>::VisibleItems& items) = 0;
  // Active exactly when there is a list and Evaluate holds for it.
  void Reevaluate(const EquipmentLayout<>::VisibleItems* items);

  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

 protected:
  // The video button whose watched signal the button follows while shown; may be null.
  virtual zindle::VideoButton* FollowedVideoButton() const = 0;
  virtual void OnVideoWatched() = 0;

 private:
  engine::Ref<zindle::VideoButton> _followedVideo;
  bool _followsItems = false;
};

class GetCoinsForEquipmentButton : public EquipmentPageRelatedButton {
 public:
  engine::Ref<zindle::PeriodicRewardController> PeriodicRewardController;

  // A visible skin is bought with coins and not owned.
  bool Evaluate(const EquipmentLayout<>::VisibleItems& items) override;

 protected:
  zindle::VideoButton* FollowedVideoButton() const override;
  // Raises EventFreeCoinsForEquipmentReceived with a new reward of the periodic reward's preset;
  // the periodic reward's own view credits the coins.
  void OnVideoWatched() override;
};

class OpenRandomGiftButton : public EquipmentPageRelatedButton {
 public:
  engine::Ref<zindle::VideoButton> _videoButton;
  engine::Ref<SkinDefinitionVariable> HighlightedSkin;

  // A visible skin comes from gifts, owned or not.
  bool Evaluate(const EquipmentLayout<>::VisibleItems& items) override;

 protected:
  zindle::VideoButton* FollowedVideoButton() const override { return _videoButton.Get(); }
  void OnVideoWatched() override;
};

}  // namespace zindle
