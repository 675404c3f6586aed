/*
 * Turns requests, made directly or through bus events, into notifications queued in _waitingList.
 * ProcessWaitingList() moves one at a time onto the screen: it takes an idle controller or copies
 * the template, places it below the last active toast, fills it and starts its animation. When
 * that ends, OnNotificationComplete() pools the controller and calls ProcessWaitingList() again,
 * while the stacker runs StackPass() each frame to close the gaps. The lists hold engine::Ref, so
 * toasts destroyed elsewhere can be recognised and purged before slots are counted.
 */
#include "view/notifications/in_game_notification_manager.h"

#include <algorithm>

#include "core/game/a_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/notifications/in_game_info_notification.h"
#include "view/notifications/in_game_notification.h"
#include "view/notifications/localized_in_game_info_notification.h"
#include "view/notifications/localized_in_game_notification.h"
#include "view/notifications/universal_in_game_info_notification.h"

namespace zindle {

engine::Routine IngameNotificationStacker::CoroutineMethod() {
  for (;;) {
    // Looked up again on each pass, because the manager may have been destroyed while the routine
    // waited for the next frame.
    InGameNotificationManager* manager = _manager.Get();
    if (manager == nullptr || !manager->StackPass()) co_return;
    co_await engine::NextFrame{};
  }
}

void InGameNotificationManager::Awake() {
  BaseParentViewBehaviour::Awake();
  if (RegInGlobalManager) {
    AGame::RegisterService<IInGameNotificationManager>(this);
    // OnDestroy() relies on this rather than on RegInGlobalManager, which is public and may have
    // changed since.
    _registered = true;
  }
}

// Replaces a sequencer handed to Initialize() before this point.
void InGameNotificationManager::Start() { _sequencer = AGame::Service<ISequencer>(); }

void InGameNotificationManager::OnDestroy() {
  if (_registered) {
    AGame::UnregisterService<IInGameNotificationManager>(this);
    _registered = false;
  }
  // Toasts may outlive the manager (they sit under ParentTransform): none may call back into it,
  // and the stacking routine must not step over it.
  for (const auto& ref : _activeNotifications) {
    if (AInGameNotificationController* c = ref.Get()) {
      c->OnComplete.Remove({this, &InGameNotificationManager::OnNotificationComplete});
    }
  }
  if (_ingameNotificationStacker && _ingameNotificationStacker->IsActive()) _ingameNotificationStacker->Kill(false);
  _ingameNotificationStacker.reset();
  _activeNotifications.clear();
  _waitingList.clear();
  BaseParentViewBehaviour::OnDestroy();
  _sequencer.Reset();
}

void InGameNotificationManager::RegisterListeners(IEventAggregator* eventAggregator) {
  if (eventAggregator == nullptr) return;
  eventAggregator->Register<CustomUniversalNotificationEvent>(
      {this, &InGameNotificationManager::HandleCustomUniversalNotificationEvent}, HandlerPriority::Normal, false);
  eventAggregator->Register<CustomLocalizedNotificationEvent>(
      {this, &InGameNotificationManager::HandleCustomLocalizedNotificationEvent}, HandlerPriority::Normal, false);
  eventAggregator->Register<CustomNotificationEvent>({this, &InGameNotificationManager::HandleCustomNotificationEvent},
                                                     HandlerPriority::Normal, false);
}

// Object and method pairs must match those in RegisterListeners(), so a handler added there needs
// its counterpart here.
void InGameNotificationManager::UnRegisterListeners(IEventAggregator* eventAggregator) {
  if (eventAggregator == nullptr) return;
  eventAggregator->Unregister<CustomUniversalNotificationEvent>(
      {this, &InGameNotificationManager::HandleCustomUniversalNotificationEvent});
  eventAggregator->Unregister<CustomLocalizedNotificationEvent>(
      {this, &InGameNotificationManager::HandleCustomLocalizedNotificationEvent});
  eventAggregator->Unregister<CustomNotificationEvent>({this, &InGameNotificationManager::HandleCustomNotificationEvent});
}

void InGameNotificationManager::ShowNotification(std::shared_ptr<IInGameNotification> notification) {
  auto typed = std::dynamic_pointer_cast<AInGameNotification>(notification);
  if (!typed) return;
  // The pointer's type now selects the AInGameNotification overload, so this does not call itself.
  ShowNotification(std::move(typed));
}

void InGameNotificationManager::ShowNotification(std::shared_ptr<AInGameNotification> notification) {
  if (!notification) return;
  _waitingList.push_back(std::move(notification));
  ProcessWaitingList();
}

void InGameNotificationManager::HandleCustomNotificationEvent(CustomNotificationEvent& e) {
  // Title "" with info "Saved" gives a single line "Saved"; any other title gives the two-part
  // layout with its colour.
  if (e.TitleText.empty()) {
    ShowNotification(std::shared_ptr<AInGameNotification>(std::make_shared<InGameInfoNotification>(e.InfoText, e.Icon)));
  } else {
    ShowNotification(std::shared_ptr<AInGameNotification>(
        std::make_shared<InGameNotification>(e.TitleText, e.InfoText, e.TitleColor, e.Icon)));
  }
}

void InGameNotificationManager::HandleCustomLocalizedNotificationEvent(CustomLocalizedNotificationEvent& e) {
  if (e.TitleTerm.empty()) {
    ShowNotification(
        std::shared_ptr<AInGameNotification>(std::make_shared<LocalizedInGameInfoNotification>(e.InfoTerm, e.Icon)));
  } else {
    ShowNotification(std::shared_ptr<AInGameNotification>(
        std::make_shared<LocalizedInGameNotification>(e.TitleTerm, e.InfoTerm, e.TitleColor, e.Icon)));
  }
}

void InGameNotificationManager::HandleCustomUniversalNotificationEvent(CustomUniversalNotificationEvent& e) {
  ShowNotification(
      std::shared_ptr<AInGameNotification>(std::make_shared<UniversalInGameInfoNotification>(e.Translation, e.Icon)));
}

bool InGameNotificationManager::DropDeadControllers() {
  const auto dead = [](const engine::Ref<AInGameNotificationController>& r) { return !r; };
  if (_inactiveNotifications) std::erase_if(*_inactiveNotifications, dead);
  // Only active toasts count for the result, since losing a pooled one frees no slot.
  return std::erase_if(_activeNotifications, dead) > 0;
}

AInGameNotificationController* InGameNotificationManager::TakeController() {
  if (_inactiveNotifications && !_inactiveNotifications->empty()) {
    // Taken from the back, so the toast released last is reused first. It is live because
    // ProcessWaitingList() purges dead references just before calling this.
    AInGameNotificationController* top = _inactiveNotifications->back().Get();
    _inactiveNotifications->pop_back();
    return top;
  }
  engine::Template* prefab = NotificationPrefab.Get();
  if (prefab == nullptr) {
    engine::Log::Error("[InGameNotificationManager] ProcessWaitingList() - No notification template");
    return nullptr;
  }
  engine::RectTransform* parent = ParentTransform.Get();
  engine::GameObject* copy = engine::Instantiate(prefab, parent != nullptr ? parent->GetTransform() : nullptr);
  if (copy == nullptr) return nullptr;
  auto* controller = copy->GetComponent<AInGameNotificationController>();
  if (controller == nullptr) {
    engine::Log::Error("[InGameNotificationManager] ProcessWaitingList() - The notification template has no controller");
    // Otherwise a copy that nothing tracks would stay in the scene; the caller gets null.
    engine::Destroy(copy);
  }
  return controller;
}

void InGameNotificationManager::ProcessWaitingList() {
  DropDeadControllers();
  // With the default limit of 3, a fourth notification stays queued until a toast finishes or is
  // destroyed. A limit of 0 or less shows nothing.
  if (static_cast<int>(_activeNotifications.size()) >= MaxActiveNotifications || _waitingList.empty()) return;
  std::shared_ptr<AInGameNotification> notification = std::move(_waitingList.front());
  _waitingList.pop_front();

  AInGameNotificationController* controller = TakeController();
  if (controller == nullptr) return;
  // Added at each showing and removed at each completion, so a reused controller reports once. It
  // comes before StartAnimation() so that even an immediate finish is heard.
  controller->OnComplete.Add({this, &InGameNotificationManager::OnNotificationComplete});
  if (auto* rect = controller->GetComponent<engine::RectTransform>()) {
    // Must run before the controller joins _activeNotifications, or the new toast would be
    // measured against itself.
    rect->SetAnchoredPosition({0.0f, GetYPositionForNewNotification()});
  }
  _activeNotifications.emplace_back(controller);
  notification->Apply(controller->View());
  controller->StartAnimation(_sequencer.Get());
  RunStacker();
}

// Places the top of a new toast one Spacing below the lowest live one. With that one at y = 0, 80
// units high and Spacing 10, the result is 0 - 80 - 10 = -90. With none active it is 0, the top
// slot.
float InGameNotificationManager::GetYPositionForNewNotification() const {
  for (auto it = _activeNotifications.rbegin(); it != _activeNotifications.rend(); ++it) {
    AInGameNotificationController* last = it->Get();
    if (last == nullptr) continue;
    auto* rect = last->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return 0.0f;
    return rect->anchoredPosition().y - rect->sizeDelta().y - Spacing;
  }
  return 0.0f;
}

// The order matters: leaving the active list frees the slot and pooling makes the controller
// available, so ProcessWaitingList() can show the next notification on this very toast.
void InGameNotificationManager::OnNotificationComplete(AInGameNotificationController* controller) {
  controller->OnComplete.Remove({this, &InGameNotificationManager::OnNotificationComplete});
  std::erase_if(_activeNotifications,
                [controller](const engine::Ref<AInGameNotificationController>& r) { return r.Raw() == controller; });
  ReleaseNotificationController(controller);
  ProcessWaitingList();
}

void InGameNotificationManager::ReleaseNotificationController(AInGameNotificationController* controller) {
  if (!_inactiveNotifications) _inactiveNotifications.emplace();
  _inactiveNotifications->emplace_back(controller);
}

void InGameNotificationManager::RunStacker() {
  ISequencer* sequencer = _sequencer.Get();
  if (_ingameNotificationStacker) {
    // A running stacker reads the list afresh each pass and picks up the new toast by itself; a
    // finished one is reset and queued again.
    if (_ingameNotificationStacker->IsActive()) return;
    _ingameNotificationStacker->Reset(0.0f, false, false);
  } else {
    _ingameNotificationStacker = std::make_shared<IngameNotificationStacker>(this);
  }
  if (sequencer != nullptr) sequencer->AddSingleImmediate(_ingameNotificationStacker);
}

bool InGameNotificationManager::StackPass() {
  // A toast destroyed from outside frees its slot for the next waiting one.
  if (DropDeadControllers()) ProcessWaitingList();
  if (_activeNotifications.empty()) return false;
  // Slots are counted in anchored positions throughout, the space the toasts are placed in.
  float target = 0.0f;
  for (std::size_t i = 0; i < _activeNotifications.size(); ++i) {
    AInGameNotificationController* controller = _activeNotifications[i].Get();
    if (controller == nullptr) continue;
    auto* rect = controller->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const glm::vec2 position = rect->anchoredPosition();
    // Climbs by Speed but never past the slot. With Speed 6, a toast at -90 whose slot is 0 moves
    // to -84 and arrives after 15 passes; one already above its slot is put straight onto it.
    const float y = std::min(position.y + Speed, target);
    rect->SetAnchoredPosition({position.x, y});
    // The next slot follows from where this toast is now, not where it will end, so those below
    // rise with it and keep their spacing.
    target = y - rect->sizeDelta().y - Spacing;
  }
  return true;
}

}  // namespace zindle
