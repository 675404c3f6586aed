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
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec4.hpp>

#include "core/event_bus/event_aggregator.h"
#include "core/sequencer/sequence_actions.h"
#include "core/sequencer/sequencer.h"
#include "core/sequencer/tween_sequence_action.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "view/loc/loc_utils.h"
#include "view/loc/localize.h"
#include "view/tree/view_behaviour.h"

namespace engine {
class Image;
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace zindle {

class InGameNotificationView;
class InGameNotificationManager;

class IInGameNotification {
 public:
  virtual ~IInGameNotification() = default;
};

class AInGameNotification : public IInGameNotification {
 public:
  virtual void Apply(InGameNotificationView* view) const = 0;

 protected:
  // The view's icon is on exactly when there is one (a sprite id; empty for none).
  static void ApplyIcon(InGameNotificationView* view, const std::string& icon);
};

class InGameNotification : public AInGameNotification {
 public:
  InGameNotification(std::string titleText, std::string descriptionText, glm::vec4 titleColor, std::string icon)
      : TitleText(std::move(titleText)), DescriptionText(std::move(descriptionText)), TitleColor(titleColor),
        Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string TitleText;
  std::string DescriptionText;
  glm::vec4 TitleColor;
  std::string Icon;
};

class LocalizedInGameNotification : public AInGameNotification {
 public:
  LocalizedInGameNotification(std::string titleTerm, std::string descriptionTerm, glm::vec4 titleColor,
                              std::string icon)
      : TitleTerm(std::move(titleTerm)), DescriptionTerm(std::move(descriptionTerm)), TitleColor(titleColor),
        Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string TitleTerm;
  std::string DescriptionTerm;
  glm::vec4 TitleColor;
  std::string Icon;
};

class InGameInfoNotification : public AInGameNotification {
 public:
  InGameInfoNotification(std::string infoText, std::string icon) : InfoText(std::move(infoText)), Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string InfoText;
  std::string Icon;
};

class LocalizedInGameInfoNotification : public AInGameNotification {
 public:
  LocalizedInGameInfoNotification(std::string infoTerm, std::string icon, std::optional<std::string> paramString = {})
      : InfoTerm(std::move(infoTerm)), Icon(std::move(icon)), ParamString(std::move(paramString)) {}
  void Apply(InGameNotificationView* view) const override;

  std::string InfoTerm;
  std::string Icon;
  // Carried along; nothing reads it.
  std::optional<std::string> ParamString;
};

class UniversalInGameInfoNotification : public AInGameNotification {
 public:
  UniversalInGameInfoNotification(LocUniversalTranslation translation, std::string icon)
      : Translation(std::move(translation)), Icon(std::move(icon)) {}
  void Apply(InGameNotificationView* view) const override;

  LocUniversalTranslation Translation;
  std::string Icon;
};

// ---- events ----

struct CustomNotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  CustomNotificationEvent(std::string titleText, std::string infoText, std::string icon, glm::vec4 titleColor)
      : TitleText(std::move(titleText)), InfoText(std::move(infoText)), Icon(std::move(icon)), TitleColor(titleColor) {}
  std::string TitleText;
  std::string InfoText;
  std::string Icon;
  glm::vec4 TitleColor;
};

struct CustomLocalizedNotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  CustomLocalizedNotificationEvent(std::string titleTerm, std::string infoTerm, std::string icon, glm::vec4 titleColor)
      : TitleTerm(std::move(titleTerm)), InfoTerm(std::move(infoTerm)), Icon(std::move(icon)), TitleColor(titleColor) {}
  std::string TitleTerm;
  std::string InfoTerm;
  std::string Icon;
  glm::vec4 TitleColor;
};

struct CustomUniversalNotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  CustomUniversalNotificationEvent(LocUniversalTranslation translation, std::string icon)
      : Translation(std::move(translation)), Icon(std::move(icon)) {}
  LocUniversalTranslation Translation;
  std::string Icon;
};

// ---- the toast ----

class InGameNotificationView : public engine::Behaviour {
 public:
  // The icon images start see-through; the controller's animation fades them in.
  void Awake() override;

  void EnableTitle();
  void DisableTitle();
  void EnableDescription();
  void DisableDescription();
  void EnableInfo();
  void DisableInfo();
  // A plain text switches the text's localisation off, so a reused toast that showed a term
  // before shows the text.
  void SetTitleText(const std::string& text);
  void SetDescriptionText(const std::string& text);
  void SetInfoText(const std::string& text);
  void SetTitleTerm(const std::string& term);
  void SetDescriptionTerm(const std::string& term);
  // The parameter is not read.
  void SetInfoTerm(const std::string& term, const std::optional<std::string>& param = {});
  void SetTitleUniversalParams(const LocalizeParamList& params);
  void SetDescriptionUniversalParams(const LocalizeParamList& params);
  void SetInfoUniversalParams(const LocalizeParamList& params);

  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Image> IconBkg;
  engine::Ref<engine::RectTransform> IconTransform;
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> DescriptionText;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<Localize> TitleLocalize;
  engine::Ref<Localize> DescriptionLocalize;
  engine::Ref<Localize> InfoLocalize;
};

// The component at the root of the toast template. A concrete controller returns its view and, in
// StartAnimation, hands its show-and-hide animation to the sequencer as SequenceAction with
// OnSequenceComplete as that action's completion, so that OnComplete fires when the toast is gone.
class AInGameNotificationController : public engine::Behaviour {
 public:
  using CompleteEvent = engine::Event<AInGameNotificationController*>;

  virtual InGameNotificationView* View() const = 0;
  // Kills a running SequenceAction without completing it and drops every OnComplete listener.
  void OnDestroy() override;
  virtual void StartAnimation(ISequencer* sequencer) = 0;
  void OnSequenceComplete(ASequenceAction* action);

  CompleteEvent OnComplete;
  std::shared_ptr<TweenSequenceAction> SequenceAction;
};

class IInGameNotificationManager {
 public:
  virtual ~IInGameNotificationManager() = default;
  virtual void ShowNotification(std::shared_ptr<IInGameNotification> notification) = 0;
};

// Raises the active toasts, one pass a frame, until they sit in their slots; ends when none is
// active.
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
