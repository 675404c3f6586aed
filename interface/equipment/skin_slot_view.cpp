/*
 * Stores a slot's skin with its save data and announces both to whoever is connected. A click on a
 * button slot writes its skin to the selection variable, and a slot that follows such a variable
 * relinks itself on each notification. Those subscriptions last from OnShow to OnHide.
 */
#include "interface/equipment/skin_slot_view.h"

#include "gameplay/skins/skins_manager.h"

namespace zindle {

void SkinSlotView::LinkSkin(SkinDefinition* skin) {
  _linkedSkin = skin;
  _linkedSkinData = skin != nullptr ? &SkinsManager::GetSkinData(skin) : nullptr;
  // Emitted after both fields are set, so a handler that reads the slot back sees the new skin.
  SignalSkinLinked.Emit(skin, _linkedSkinData);
}

void SkinSlotButtonView::OnShow() {
  SkinSlotView::OnShow();
  if (engine::Button* button = SlotButton.Get()) {
    button->onClick().Add({this, &SkinSlotButtonView::OnSlotClicked});
    _subscribedButton = button;
  }
}

void SkinSlotButtonView::OnHide() {
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove({this, &SkinSlotButtonView::OnSlotClicked});
  _subscribedButton.Reset();
  SkinSlotView::OnHide();
}

void SkinSlotButtonView::OnSlotClicked() {
  SkinDefinition* skin = LinkedSkin();
  if (skin == nullptr) return;
  // A skin not owned is not worn, but it is still selected below.
  if (SkinsManager::GetSkinData(skin).IsOwned()) SkinsManager::SetSkinActive(skin);
  if (SkinDefinitionVariable* selected = SelectedSkinVariable.Get()) selected->SetValue(skin);
}

void SelectedSkinView::OnShow() {
  SkinSlotView::OnShow();
  if (SkinDefinitionVariable* selected = SelectedSkinVariable.Get()) {
    _followed = selected;
    selected->RegisterAutoUpdate({this, &SelectedSkinView::OnSelectionChanged});
  }
}

void SelectedSkinView::OnHide() {
  if (SkinDefinitionVariable* followed = _followed.Get()) followed->UnregisterAutoUpdate({this, &SelectedSkinView::OnSelectionChanged});
  _followed.Reset();
  SkinSlotView::OnHide();
}

void SelectedSkinView::OnSelectionChanged(SkinDefinition* const& skin) { LinkSkin(skin); }

}  // namespace zindle
