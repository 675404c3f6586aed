/*
 * Shows the user's version beside the new one and turns the player's answer into an event on the
 * bus. Preparing fills the widgets from the context and rearms the once-per-opening report.
 * Accepting leaves the window open and goes to the store, while declining reports and closes with
 * a result. Both handlers do nothing without a context.
 */
#include "interface/meta_windows/force_update_window_controller.h"

#include <stdexcept>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/ads/store_listing.h"
#include "gameplay/events/event_update_offer_result.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"

namespace zindle {

namespace {

// With no live aggregator the answer is dropped silently. The event carries a raw pointer to the
// reward, which the context's shared_ptr goes on owning, so a listener that keeps the pointer must
// not count on it outliving the context.
void RaiseUpdateOfferResult(const ForceUpdateContext& context, bool accepted) {
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    EventUpdateOfferResult e(context.UpdateReward.get(), accepted, context.IsForcedUpdate);
    bus->Trigger(e);
  }
}

}  // namespace

void ForceUpdateWindowController::PrepareToOpenWindow(ForceUpdateContext* context) {
  if (context == nullptr) {
    throw std::invalid_argument("[ForceUpdateWindowController] PrepareToOpenWindow() - The context is null");
  }
  if (engine::Text* text = UserVersionDisplay.Get()) text->SetText(context->UserVersion.ToString());
  if (engine::Text* text = NewVersionDisplay.Get()) text->SetText(context->NewVersion.ToString());
  if (engine::Button* notNow = ButtonNotNow.Get()) notNow->GetGameObject()->SetActive(!context->IsForcedUpdate);
  if (engine::GameObject* title = RewardDisplayTitle.Get()) title->SetActive(context->UpdateReward != nullptr);
  if (zindle::RewardDisplay* display = RewardDisplay.Get()) display->SetReward(context->UpdateReward);
  _hasAlreadyClickedUpdate = false;
}

void ForceUpdateWindowController::OnUpdateClicked() {
  ForceUpdateContext* context = Context();
  if (context == nullptr) return;
  if (!_hasAlreadyClickedUpdate) {
    // Set before the event goes out, so a listener that leads back here cannot raise it twice.
    _hasAlreadyClickedUpdate = true;
    RaiseUpdateOfferResult(*context, true);
  }
  // Outside the check on purpose of the flag: three clicks in one opening raise one event but call
  // OpenURL three times, so a player who comes back without updating can go again.
  engine::Application::OpenURL(StoreListing::GetURL());
}

void ForceUpdateWindowController::OnNotNowClicked() {
  ForceUpdateContext* context = Context();
  if (context == nullptr) return;
  RaiseUpdateOfferResult(*context, false);
  CloseWindow(std::any(ForceUpdateResult{false}));
}

void ForceUpdateWindowController::OnShow() {
  ZindleWindowController<ForceUpdateContext>::OnShow();
  if (engine::Button* update = ButtonUpdate.Get()) {
    update->onClick().Add({this, &ForceUpdateWindowController::OnUpdateClicked});
    _subscribedUpdate = update;
  }
  if (engine::Button* notNow = ButtonNotNow.Get()) {
    notNow->onClick().Add({this, &ForceUpdateWindowController::OnNotNowClicked});
    _subscribedNotNow = notNow;
  }
}

void ForceUpdateWindowController::OnHide() {
  // Uses the buttons remembered in OnShow, so the handlers come off the right ones even if the
  // editor fields have changed since.
  if (engine::Button* b = _subscribedUpdate.Get()) b->onClick().Remove({this, &ForceUpdateWindowController::OnUpdateClicked});
  if (engine::Button* b = _subscribedNotNow.Get()) b->onClick().Remove({this, &ForceUpdateWindowController::OnNotNowClicked});
  _subscribedUpdate.Reset();
  _subscribedNotNow.Reset();
  ZindleWindowController<ForceUpdateContext>::OnHide();
}

}  // namespace zindle
