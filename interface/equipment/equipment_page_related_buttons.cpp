/*
 * Switches a button's object on or off by testing the skins linked to the visible slots. The
 * shared base listens to the layout's list signal and to one video button between the show and
 * hide passes, and hands each new list to the subclass's Evaluate. A watched video reaches
 * OnVideoWatched, where one subclass raises an event carrying a reward and the other opens the
 * gift window and evaluates again.
 */
#include "interface/equipment/equipment_page_related_buttons.h"

#include <algorithm>
#include <memory>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_free_coins_for_equipment_received.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"
#include "meta/gifts/gifts_manager.h"
#include "meta/gifts/periodic_reward_definition.h"
#include "meta/rewards/reward_preset.h"
#include "platform/engine/game_object.h"

namespace zindle {

namespace {

// Slots without a view or a linked skin are passed over, so an empty list gives false. The save
// data reaches pred as a pointer that may be null.
template <class Pred>
bool AnyVisibleSkin(const EquipmentLayout<>::VisibleItems& items, Pred pred) {
  return std::any_of(items.begin(), items.end(), [&](const engine::Ref<SkinSlotView>& slot) {
    const SkinSlotView* view = slot.Get();
    const SkinDefinition* skin = view != nullptr ? view->LinkedSkin() : nullptr;
    return skin != nullptr && pred(*skin, view->LinkedSkinData());
  });
}

}  // namespace

void EquipmentPageRelatedButton::Reevaluate(const EquipmentLayout<>::VisibleItems* items) {
  GetGameObject()->SetActive(items != nullptr && Evaluate(*items));
}

void EquipmentPageRelatedButton::OnShowView(BaseParentViewBehaviour* parentView) {
  AViewBehaviour::OnShowView(parentView);
  // Tracked apart from the video button, which may be null: the list must be followed, once, even
  // without a video.
  if (!_followsItems) {
    EquipmentLayout<>::SignalVisibleItemsChanged().Connect(this, &EquipmentPageRelatedButton::Reevaluate);
    _followsItems = true;
  }
  if (zindle::VideoButton* video = FollowedVideoButton(); video != nullptr && _followedVideo.Get() == nullptr) {
    video->SignalVideoWatched.Connect(this, &EquipmentPageRelatedButton::OnVideoWatched);
    _followedVideo = video;
  }
  // The signal tells only of later changes, so a list published before this pass has to be read
  // here.
  Reevaluate(EquipmentLayout<>::CurrentlyVisibleItems());
}

void EquipmentPageRelatedButton::OnHideView(BaseParentViewBehaviour* parentView) {
  if (_followsItems) EquipmentLayout<>::SignalVisibleItemsChanged().Disconnect(this, &EquipmentPageRelatedButton::Reevaluate);
  _followsItems = false;
  // Disconnects from the button kept at show time, as FollowedVideoButton could return another one
  // by now.
  if (zindle::VideoButton* video = _followedVideo.Get()) video->SignalVideoWatched.Disconnect(this, &EquipmentPageRelatedButton::OnVideoWatched);
  _followedVideo.Reset();
  AViewBehaviour::OnHideView(parentView);
}

bool GetCoinsForEquipmentButton::Evaluate(const EquipmentLayout<>::VisibleItems& items) {
  return AnyVisibleSkin(items, [](const SkinDefinition& skin, const SkinData* data) {
    // Missing save data counts as not owned.
    return skin.UnlockType == SkinUnlockType::Purchase && (data == nullptr || !data->IsOwned());
  });
}

zindle::VideoButton* GetCoinsForEquipmentButton::FollowedVideoButton() const {
  const zindle::PeriodicRewardController* controller = PeriodicRewardController.Get();
  return controller != nullptr ? controller->VideoButton.Get() : nullptr;
}

void GetCoinsForEquipmentButton::OnVideoWatched() {
  const zindle::PeriodicRewardController* controller = PeriodicRewardController.Get();
  const PeriodicRewardDefinition* definition = controller != nullptr ? controller->Preset.Get() : nullptr;
  RewardPreset* preset = definition != nullptr ? definition->RewardPreset.Get() : nullptr;
  if (preset == nullptr) return;
  // The event gets only the raw pointer; this local shared pointer keeps the reward alive while
  // Trigger runs.
  const std::shared_ptr<AZindleRewardInstance> reward = preset->CreateReward();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    EventFreeCoinsForEquipmentReceived e(reward.get());
    bus->Trigger(e);
  }
}

bool OpenRandomGiftButton::Evaluate(const EquipmentLayout<>::VisibleItems& items) {
  return AnyVisibleSkin(items, [](const SkinDefinition& skin, const SkinData*) { return skin.UnlockType == SkinUnlockType::Gift; });
}

void OpenRandomGiftButton::OnVideoWatched() {
  if (GiftsManager* gifts = GlobalManagers::GiftsManager()) {
    const SkinDefinitionVariable* highlighted = HighlightedSkin.Get();
    gifts->OpenGiftWindow(true, highlighted != nullptr ? highlighted->Value() : nullptr);
  }
  // This handler publishes no new list itself, so the button is tested again against the current
  // one.
  Reevaluate(EquipmentLayout<>::CurrentlyVisibleItems());
}

}  // namespace zindle
