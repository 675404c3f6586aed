/*
 * Chooses between the active skin and the selected one, then hands the choice to the skin view.
 * Both variables lead to UpdateSkin, which reads them afresh, so the order of their notifications
 * does not matter.
 */
#include "gameplay/skins/player_skin_view.h"

#include <typeinfo>

namespace zindle {

void PlayerSkinView::OnEnable() {
  if (SkinDefinitionVariable* selected = _selectedSkin.Get())
    selected->RegisterAutoUpdate(SkinDefinitionVariable::Callback(this, &PlayerSkinView::OnSelectedSkinChanged));
  if (SkinDefinitionVariable* active = _activeSkin.Get()) {
    const engine::Delegate<void()> handler(this, &PlayerSkinView::UpdateSkin);
    // Removing first keeps a single subscription if the handler was already there.
    active->OnChanged.Remove(handler);
    active->OnChanged.Add(handler);
  }
  // Catches up with changes of the active skin made while the view was disabled.
  UpdateSkin();
}

void PlayerSkinView::OnDisable() {
  if (SkinDefinitionVariable* selected = _selectedSkin.Get())
    selected->UnregisterAutoUpdate(SkinDefinitionVariable::Callback(this, &PlayerSkinView::OnSelectedSkinChanged));
  if (SkinDefinitionVariable* active = _activeSkin.Get())
    active->OnChanged.Remove(engine::Delegate<void()>(this, &PlayerSkinView::UpdateSkin));
}

void PlayerSkinView::OnSelectedSkinChanged(SkinDefinition* const&) { UpdateSkin(); }

void PlayerSkinView::UpdateSkin() {
  ASkinViewBase* view = SkinView.Get();
  if (view == nullptr) return;
  SkinDefinition* active = _activeSkin ? _activeSkin->Value() : nullptr;
  SkinDefinition* selected = _selectedSkin ? _selectedSkin->Value() : nullptr;
  // A preview only of a skin of the kind shown.
  if (selected != nullptr && active != nullptr && typeid(*selected) == typeid(*active)) {
    view->ApplySkin(selected);
  } else {
    view->ApplySkin(active);
  }
}

}  // namespace zindle
