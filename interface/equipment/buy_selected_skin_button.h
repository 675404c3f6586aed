#pragma once
// The buy button of the equipment window's selected skin. It shows only for a skin bought with
// coins that the player does not own yet, priced at its unlock price. The buy button pays (its
// spend is on disk before its success is announced); on that success this unlocks the skin, wears
// it, makes the selection notify again so the views redraw, and raises EventSkinShopAction.
//
// It follows its parent's show and hide passes, as it switches its own object on and off.

#include "gameplay/skins/skin_variables.h"
#include "interface/buttons/buy_button.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class BuySelectedSkinButton : public AViewBehaviour {
 public:
  engine::Ref<SkinDefinitionVariable> SelectedSkin;
  engine::Ref<zindle::BuyButton> BuyButton;

  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;

 private:
  void OnSelectionChanged(SkinDefinition* const& skin);
  void OnPurchaseSuccess();

  engine::Ref<SkinDefinitionVariable> _followed;
  engine::Ref<zindle::BuyButton> _followedButton;
};

}  // namespace zindle
