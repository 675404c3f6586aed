/*
 * Draws the parts of a skin slot from the skin definition and saved record that the slot hands
 * over on linking. The state-following parts connect to the record's state signal and redraw
 * through Refresh, while the highlights and the hint listen to skin variables, the hint to
 * currency changes as well. Each listener remembers what it subscribed to, and undoes that on
 * unlink or hide. Visibility is mostly a matter of canvas group alpha; the quality stars switch
 * their game objects instead.
 */
#include "interface/equipment/skin_slot_views.h"

#include <stdexcept>
#include <string>

#include "core/event_bus/event_aggregator.h"
#include "economy/currency/currency_amount.h"
#include "economy/currency/i_currency_manager.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/events/event_skin_seen.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/i_skins_manager.h"
#include "gameplay/skins/skins_manager.h"
#include "interface/canvas_mesh/canvas_mesh_provider.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

void SetGroupShown(engine::CanvasGroup* group, bool shown) {
  if (group != nullptr) group->SetAlpha(shown ? 1.0f : 0.0f);
}

// A missing record counts as not locked. Comparing one unlock type at a time keeps the price and
// the gift mark from showing together for the same skin.
bool IsLockedAs(const SkinDefinition* skin, const SkinData* data, SkinUnlockType type) {
  return skin != nullptr && data != nullptr && data->State() == SkinState::Locked && skin->UnlockType == type;
}

}  // namespace

// ---- state-following elements ----

void SkinStateElement::OnSkinLinked(SkinDefinition* skin, SkinData* data) {
  // The record is remembered only once connected, so the unlink disconnects from exactly this one
  // even if the slot has moved on to another skin.
  if (data != nullptr) {
    data->SignalStateChanged().Connect(this, &SkinStateElement::OnStateChanged);
    _followedData = data;
  }
  // Runs without a record too, so that nothing drawn for the previous skin is left behind.
  Refresh(skin, data);
}

void SkinStateElement::OnSkinWillUnlink() {
  // The record is held by a plain pointer, so it must still exist here. Clearing the pointer
  // afterwards makes a repeated unlink harmless.
  if (_followedData != nullptr) _followedData->SignalStateChanged().Disconnect(this, &SkinStateElement::OnStateChanged);
  _followedData = nullptr;
}

// The signalled state is ignored; Refresh reads what it needs from the linked record, so linking
// and state changes share one drawing path.
void SkinStateElement::OnStateChanged(SkinState) { Refresh(LinkedSkin(), LinkedSkinData()); }

void SkinIconView::Awake() {
  SkinStateElement::Awake();
  // Taken before a skin can override the rotation. Read after a link, it could pick up one skin's
  // override and pass it on to skins that have none.
  if (const CanvasMeshRenderer* icon = IconDisplay.Get()) _defaultRotation = icon->eulerRotation();
}

void SkinIconView::OnSkinLinked(SkinDefinition* skin, SkinData* data) {
  CanvasMeshRenderer* icon = IconDisplay.Get();
  if (icon != nullptr && skin != nullptr) {
    auto* provider = icon->GetComponent<CanvasMeshProvider>();
    // The provider stays on the icon's object, so later skins reuse it and just swap its mesh and
    // material.
    if (provider == nullptr) provider = icon->GetGameObject()->AddComponent<CanvasMeshProvider>();
    provider->Mesh = skin->GetThumbnailMesh();
    provider->SetMaterial(skin->GetThumbnailMaterial());
    icon->SetEulerRotation(skin->OverrideThumbnailRotation ? skin->ThumbnailRotationOverride : _defaultRotation);
    icon->MeshProviders = {engine::Ref<ACanvasMeshProvider>(provider)};
  }
  // Comes last because the base class calls Refresh, which colours the icon and marks its vertices
  // dirty; the new mesh must be in place by then.
  SkinStateElement::OnSkinLinked(skin, data);
}

void SkinIconView::Refresh(SkinDefinition* skin, const SkinData* data) {
  CanvasMeshRenderer* icon = IconDisplay.Get();
  if (icon == nullptr || skin == nullptr) return;
  // A secret skin without a record counts as not owned and stays black. A skin that is not secret
  // is drawn white, owned or not.
  const bool silhouette = skin->IsSecret && (data == nullptr || !data->IsOwned());
  icon->SetColor(silhouette ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f));
  icon->SetVerticesDirty();
}

void SkinLockOverlay::Refresh(SkinDefinition*, const SkinData* data) {
  SetGroupShown(LockOverlay.Get(), data != nullptr && data->State() == SkinState::Locked);
}

void SkinUnlockPriceView::Refresh(SkinDefinition* skin, const SkinData* data) {
  SetGroupShown(PriceDisplayCanvasGroup.Get(), IsLockedAs(skin, data, SkinUnlockType::Purchase));
  // The amount is set even while the group is hidden, so the price is already right when the alpha
  // goes up.
  if (CurrencyDisplay* price = PriceDisplay.Get(); price != nullptr && skin != nullptr) {
    price->SetAmount(CurrencyAmountDouble(skin->UnlockPrice.Currency, skin->UnlockPrice.Value));
  }
}

void SkinUnlockGiftView::Refresh(SkinDefinition* skin, const SkinData* data) {
  SetGroupShown(GiftCanvasGroup.Get(), IsLockedAs(skin, data, SkinUnlockType::Gift));
}

// ---- name and stars ----

void SkinNameView::OnSkinLinked(SkinDefinition* skin, SkinData*) { NameDisplay.ApplyLocalizableString(&skin->DisplayName); }

int SkinQualityView::StarCount(SkinQuality quality) {
  switch (quality) {
    case SkinQuality::Undefined: return 0;
    case SkinQuality::Q1Star: return 1;
    case SkinQuality::Q2Star: return 2;
    case SkinQuality::Q3Star: return 3;
    case SkinQuality::Q4Star: return 4;
    case SkinQuality::Q5Star: return 5;
  }
  // The switch has no default label, so a value that matches no enumerator falls out of it and
  // ends here, with its number in the message.
  throw std::invalid_argument("[SkinQualityView] StarCount() - quality " + std::to_string(static_cast<int>(quality)) +
                              " is not a star rating");
}

void SkinQualityView::OnSkinLinked(SkinDefinition* skin, SkinData*) {
  int stars = 0;
  try {
    stars = StarCount(skin->Quality);
  } catch (const std::invalid_argument& e) {
    engine::Log::Error(std::string(e.what()) + " (skin \"" + skin->Name() + "\")");
  }
  // Goes through the whole list so that stars of the previous skin are switched off too: with five
  // images and a rating of 3, indices 0 to 2 are on, 3 and 4 off.
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    if (engine::Image* star = Stars[i].Get()) star->GetGameObject()->SetActive(static_cast<int>(i) < stars);
  }
}

// ---- highlights ----

void SkinActiveHighlightView::OnSkinLinked(SkinDefinition* skin, SkinData*) {
  // The manager is looked up by the skin's runtime type, so the highlight follows the active
  // variable of that kind of skin.
  ISkinsManager* manager = SkinsManager::GetSkinsManager(typeid(*skin));
  SkinDefinitionVariable* active = manager != nullptr ? manager->ActiveSkinVariable() : nullptr;
  if (active != nullptr) {
    active->OnChanged.Add({this, &SkinActiveHighlightView::Refresh});
    _activeVariable = active;
  }
  // Called directly so the highlight is also set when no manager or variable was found to listen
  // to.
  Refresh();
}

void SkinActiveHighlightView::OnSkinWillUnlink() {
  if (SkinDefinitionVariable* active = _activeVariable.Get()) active->OnChanged.Remove({this, &SkinActiveHighlightView::Refresh});
  _activeVariable.Reset();
}

void SkinActiveHighlightView::Refresh() {
  const SkinDefinition* skin = LinkedSkin();
  SetGroupShown(Highlight.Get(), skin != nullptr && SkinsManager::IsActiveSkin(skin));
}

void SkinSelectionHighlightView::OnShow() {
  SkinSlotElement<>::OnShow();
  if (SkinDefinitionVariable* selected = SelectedSkin.Get()) {
    _followed = selected;
    selected->RegisterAutoUpdate({this, &SkinSelectionHighlightView::OnSelectionChanged});
  }
}

void SkinSelectionHighlightView::OnHide() {
  // Leaves the variable joined in OnShow rather than SelectedSkin, which may have been reassigned
  // while the view was shown.
  if (SkinDefinitionVariable* followed = _followed.Get()) followed->UnregisterAutoUpdate({this, &SkinSelectionHighlightView::OnSelectionChanged});
  _followed.Reset();
  SkinSlotElement<>::OnHide();
}

// A new skin in the slot changes the answer without the selection changing, so the current
// selection is compared again here.
void SkinSelectionHighlightView::OnSkinLinked(SkinDefinition*, SkinData*) {
  const SkinDefinitionVariable* selected = SelectedSkin.Get();
  OnSelectionChanged(selected != nullptr ? selected->Value() : nullptr);
}

void SkinSelectionHighlightView::OnSelectionChanged(SkinDefinition* const& skin) {
  // Without the null test, an empty selection would equal an empty slot and light it up.
  SetGroupShown(Highlight.Get(), skin != nullptr && skin == LinkedSkin());
}

// ---- the worth-buying hint ----

void SkinAffordableHintView::OnShow() {
  SkinSlotElement<>::OnShow();
  if (SkinDefinitionVariable* selected = SelectedSkin.Get()) {
    _followed = selected;
    selected->OnValueChanged.Add({this, &SkinAffordableHintView::OnSelectionChanged});
  }
  if (ICurrencyManager* currencies = ZindleGame::CurrencyMgr()) {
    if (Wallet::ChangeSignal* changes = currencies->SignalOnCurrencyChange()) {
      changes->Connect(this, &SkinAffordableHintView::OnCurrencyChanged);
      // Set only after a real connection, so OnHide knows whether there is one to undo.
      _followsCurrency = true;
    }
  }
  Reevaluate();
}

void SkinAffordableHintView::OnHide() {
  if (SkinDefinitionVariable* followed = _followed.Get()) followed->OnValueChanged.Remove({this, &SkinAffordableHintView::OnSelectionChanged});
  _followed.Reset();
  if (_followsCurrency) {
    // The manager is fetched again because it may be gone by now; the flag is cleared in either
    // case.
    if (ICurrencyManager* currencies = ZindleGame::CurrencyMgr()) {
      if (Wallet::ChangeSignal* changes = currencies->SignalOnCurrencyChange()) {
        changes->Disconnect(this, &SkinAffordableHintView::OnCurrencyChanged);
      }
    }
    _followsCurrency = false;
  }
  SkinSlotElement<>::OnHide();
}

void SkinAffordableHintView::OnSkinLinked(SkinDefinition*, SkinData*) { Reevaluate(); }

void SkinAffordableHintView::Reevaluate() {
  const SkinDefinition* skin = LinkedSkin();
  _isActive = skin != nullptr && SkinsManager::IsSkinRecommendable(skin, LinkedSkinData());
  SetGroupShown(Hint.Get(), _isActive);
  if (ViewAnimatorBehaviour* animator = HintAnimatorBehaviour.Get()) {
    if (_isActive) {
      animator->OnShowView(nullptr);
    } else {
      animator->OnHideView(nullptr);
    }
  }
}

void SkinAffordableHintView::OnSelectionChanged(SkinDefinition* const& skin) {
  SkinData* data = LinkedSkinData();
  // Only a selection made while the hint is showing counts as seeing the skin. One selected while
  // too expensive stays unseen, and can still get the hint once the coins suffice.
  if (skin != nullptr && skin == LinkedSkin() && _isActive && data != nullptr && !data->IsSeen()) {
    // Marked before the event is raised, so its handlers already find the record seen. The
    // Reevaluate below then takes the hint away.
    data->SetIsSeen(true);
    if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
      EventSkinSeen seen;
      bus->Trigger(seen);
    }
  }
  Reevaluate();
}

void SkinAffordableHintView::OnCurrencyChanged(ACurrencyPocket*, CurrencyValue) { Reevaluate(); }

}  // namespace zindle
