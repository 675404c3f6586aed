#pragma once
// The small views of a skin slot, each a SkinSlotElement<> following the slot's skin: its icon
// (the thumbnail mesh, black for a secret skin not yet owned), lock, price, gift mark, name,
// quality stars, the active and selected highlights, and the worth-buying hint.
//
// Views that depend on the skin's state follow its record's state signal while linked; the active
// highlight follows the active-skin variable of the skin's kind.

#include <vector>

#include <glm/glm.hpp>

#include "economy/currency/wallet.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skin_variables.h"
#include "interface/canvas_mesh/canvas_mesh_renderer.h"
#include "interface/equipment/skin_slot_element.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "view/components/component_view_behaviours.h"
#include "view/loc/localizable_target.h"

namespace zindle {

class CurrencyDisplay;

// A slot element that redraws whenever its linked skin's saved state changes.
class SkinStateElement : public SkinSlotElement<> {
 protected:
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;
  void OnSkinWillUnlink() override;
  virtual void Refresh(SkinDefinition* skin, const SkinData* data) = 0;

 private:
  void OnStateChanged(SkinState state);
  SkinData* _followedData = nullptr;
};

class SkinIconView : public SkinStateElement {
 public:
  engine::Ref<CanvasMeshRenderer> IconDisplay;

  void Awake() override;

 protected:
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;
  void Refresh(SkinDefinition* skin, const SkinData* data) override;

 private:
  glm::vec3 _defaultRotation{0.0f};
};

class SkinLockOverlay : public SkinStateElement {
 public:
  engine::Ref<engine::CanvasGroup> LockOverlay;

 protected:
  void Refresh(SkinDefinition* skin, const SkinData* data) override;
};

class SkinUnlockPriceView : public SkinStateElement {
 public:
  engine::Ref<engine::CanvasGroup> PriceDisplayCanvasGroup;
  engine::Ref<CurrencyDisplay> PriceDisplay;

 protected:
  void Refresh(SkinDefinition* skin, const SkinData* data) override;
};

class SkinUnlockGiftView : public SkinStateElement {
 public:
  engine::Ref<engine::CanvasGroup> GiftCanvasGroup;

 protected:
  void Refresh(SkinDefinition* skin, const SkinData* data) override;
};

class SkinNameView : public SkinSlotElement<> {
 public:
  LocalizableTarget NameDisplay;

 protected:
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;
};

class SkinQualityView : public SkinSlotElement<> {
 public:
  std::vector<engine::Ref<engine::Image>> Stars;

  // Undefined 0 -> 0 stars, 1 -> 1, 2 -> 2, 4 -> 3, 8 -> 4, 16 -> 5; std::invalid_argument naming
  // "quality" for anything else.
  static int StarCount(SkinQuality quality);

 protected:
  // A quality outside the table is logged and shows no star.
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;
};

class SkinActiveHighlightView : public SkinSlotElement<> {
 public:
  engine::Ref<engine::CanvasGroup> Highlight;

 protected:
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;
  void OnSkinWillUnlink() override;

 private:
  void Refresh();
  engine::Ref<SkinDefinitionVariable> _activeVariable;
};

class SkinSelectionHighlightView : public SkinSlotElement<> {
 public:
  engine::Ref<engine::CanvasGroup> Highlight;
  engine::Ref<SkinDefinitionVariable> SelectedSkin;

  void OnShow() override;
  void OnHide() override;

 protected:
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;

 private:
  void OnSelectionChanged(SkinDefinition* const& skin);
  engine::Ref<SkinDefinitionVariable> _followed;
};

// Marks a skin worth buying (not owned, not seen, bought with coins, affordable). Selecting it
// counts as seeing it: the record is marked seen (saved), EventSkinSeen is raised and the hint goes.
class SkinAffordableHintView : public SkinSlotElement<> {
 public:
  engine::Ref<engine::CanvasGroup> Hint;
  engine::Ref<ViewAnimatorBehaviour> HintAnimatorBehaviour;
  engine::Ref<SkinDefinitionVariable> SelectedSkin;

  bool IsActive() const { return _isActive; }

  void OnShow() override;
  void OnHide() override;

 protected:
  void OnSkinLinked(SkinDefinition* skin, SkinData* data) override;

 private:
  void Reevaluate();
  void OnSelectionChanged(SkinDefinition* const& skin);
  void OnCurrencyChanged(ACurrencyPocket* pocket, CurrencyValue value);

  bool _isActive = false;
  engine::Ref<SkinDefinitionVariable> _followed;
  bool _followsCurrency = false;
};

}  // namespace zindle
