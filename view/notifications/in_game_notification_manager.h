#pragma once
// In-game notifications: short toasts stacked at one edge of the interface, a title with a
// description or a single info line, each with an optional icon, as plain text or as terms. At most
// MaxActiveNotifications are on screen; the rest wait in arrival order. Each toast is a reused copy
// of a template whose controller plays its own show-and-hide animation through the sequencer; when
// one finishes, those below it slide up by Speed units a frame.
//
// Lifetime: a toast destroyed while on screen leaves its slot (the next waiting one follows), and a
// manager destroyed while toasts animate stops its stacking and is never called back by them.

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "core/sequencer/sequence_actions.h"
#include "core/sequencer/sequencer.h"
#include "platform/engine/object.h"
#include "view/notifications/a_in_game_notification.h"
#include "view/notifications/a_in_game_notification_controller.h"
#include "view/notifications/i_in_game_notification.h"
#include "view/notifications/i_in_game_notification_manager.h"
#include "view/notifications/in_game_notification_events.h"
#include "view/tree/base_parent_view_behaviour.h"

namespace engine {
class RectTransform;
class Template;
}  // namespace engine

namespace zindle {

// Raises the active toasts, one pass a frame, until they sit in their slots; ends when none is
// active.
class InGameNotificationManager;

class IngameNotificationStacker : public ACoroutineSequenceAction {
 public:
  explicit IngameNotificationStacker(InGameNotificationManager* manager) : _manager(manager) {}

 protected:
  engine::Routine CoroutineMethod() override;

 private:
  engine::Ref<InGameNotificationManager> _manager;
};

class InGameNotificationManager : public BaseParentViewBehaviour, public IInGameNotificationManager {
 public:
  using ControllerList = std::vector<engine::Ref<AInGameNotificationController>>;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Initialize(ISequencer* sequencer) { _sequencer = sequencer; }
  // Nothing for a missing bus. Nothing in the game calls these: the owner of the bus does.
  virtual void RegisterListeners(IEventAggregator* eventAggregator);
  virtual void UnRegisterListeners(IEventAggregator* eventAggregator);
  // A missing notification, or one of a class that is not an AInGameNotification, is ignored.
  void ShowNotification(std::shared_ptr<IInGameNotification> notification) override;
  void ShowNotification(std::shared_ptr<AInGameNotification> notification);
  template <class N>
    requires(std::is_base_of_v<AInGameNotification, N> && !std::is_same_v<N, AInGameNotification>)
  void ShowNotification(std::shared_ptr<N> notification) {
    ShowNotification(std::shared_ptr<AInGameNotification>(std::move(notification)));
  }

  void HandleCustomNotificationEvent(CustomNotificationEvent& e);
  void HandleCustomLocalizedNotificationEvent(CustomLocalizedNotificationEvent& e);
  void HandleCustomUniversalNotificationEvent(CustomUniversalNotificationEvent& e);

  const ControllerList& ActiveNotifications() const { return _activeNotifications; }
  const std::optional<ControllerList>& InactiveNotifications() const { return _inactiveNotifications; }
  std::size_t WaitingCount() const { return _waitingList.size(); }
  const std::shared_ptr<IngameNotificationStacker>& Stacker() const { return _ingameNotificationStacker; }

  bool RegInGlobalManager = false;
  engine::Ref<engine::Template> NotificationPrefab;
  engine::Ref<engine::RectTransform> ParentTransform;
  int MaxActiveNotifications = 3;
  float Spacing = 10.0f;
  // Interface units a frame.
  float Speed = 6.0f;

 private:
  friend class IngameNotificationStacker;

  void ProcessWaitingList();
  AInGameNotificationController* TakeController();
  float GetYPositionForNewNotification() const;
  void OnNotificationComplete(AInGameNotificationController* controller);
  void ReleaseNotificationController(AInGameNotificationController* controller);
  void RunStacker();
  // One stacking pass; false when no toast is active.
  bool StackPass();
  // Toasts destroyed from outside leave the lists; true when an active one did.
  bool DropDeadControllers();

  ControllerList _activeNotifications;
  std::optional<ControllerList> _inactiveNotifications;
  std::deque<std::shared_ptr<AInGameNotification>> _waitingList;
  std::shared_ptr<IngameNotificationStacker> _ingameNotificationStacker;
  engine::Ref<ISequencer> _sequencer;
  bool _registered = false;
};

}  // namespace zindle
