#pragma once
// Keeps a skin view showing the player's skin of one kind: the active skin, or, while the
// equipment window has a skin of the same kind selected, that selected skin as a preview.
//
// While enabled it follows the selected-skin variable (when set) and the active variable's change
// event; every notification updates the view.

#include "gameplay/skins/a_skin_view.h"
#include "gameplay/skins/skin_variables.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class PlayerSkinView : public engine::Behaviour {
 public:
  engine::Ref<ASkinViewBase> SkinView;
  // The equipment window's selected skin; may be empty.
  engine::Ref<SkinDefinitionVariable> _selectedSkin;
  // The active-skin variable of the kind shown.
  engine::Ref<SkinDefinitionVariable> _activeSkin;

  void UpdateSkin();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSelectedSkinChanged(SkinDefinition* const& skin);
};

}  // namespace zindle
