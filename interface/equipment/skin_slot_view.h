#pragma once
// The view of one skin slot: the skin it shows and that skin's saved record, announced to the
// slot's elements (SkinSlotElement) whenever it changes. SkinSlotButtonView is a slot of the
// equipment grid, whose click equips an owned skin and selects it either way; SelectedSkinView
// shows whatever the selection variable holds.
//
// A slot view is the parent view of its elements, so they show and hide with it. Slots move between
// their pool and the grid, so a slot links again to the view above it whenever it is moved.

#include "gameplay/save/skin_data.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skin_variables.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/signals/signal.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

class SkinSlotView : public ParentViewBehaviour {
 public:
  SkinSlotView() { RelinkOnParentChange = true; }

  engine::Signal<SkinDefinition*, SkinData*> SignalSkinLinked;

  SkinDefinition* LinkedSkin() const { return _linkedSkin.Get(); }
  // Null without a skin (or once the skin is gone).
  SkinData* LinkedSkinData() const { return _linkedSkin.Get() != nullptr ? _linkedSkinData : nullptr; }

  // Stores the skin, fetches its record (none for no skin) and tells the elements.
  void LinkSkin(SkinDefinition* skin);

 private:
  engine::Ref<SkinDefinition> _linkedSkin;
  SkinData* _linkedSkinData = nullptr;
};

class SkinSlotButtonView : public SkinSlotView {
 public:
  engine::Ref<engine::Button> SlotButton;
  engine::Ref<SkinDefinitionVariable> SelectedSkinVariable;

  void OnShow() override;
  void OnHide() override;
  void OnSlotClicked();

 private:
  engine::Ref<engine::Button> _subscribedButton;
};

class SelectedSkinView : public SkinSlotView {
 public:
  engine::Ref<SkinDefinitionVariable> SelectedSkinVariable;

  void OnShow() override;
  void OnHide() override;

 private:
  void OnSelectionChanged(SkinDefinition* const& skin);
  engine::Ref<SkinDefinitionVariable> _followed;
};

}  // namespace zindle
