#pragma once
// The controller on every window's root object: the root of the window's view tree, the receiver
// of the window's life-cycle hooks, the driver of its open and close animation and blurred
// background, and the one place from which a window asks to be closed. Views inside a window ask
// through the bubbling close event, which the controller catches.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/object.h"
#include "platform/signals/signal.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/i_root_parent_behaviour.h"
#include "view/tree/view_behaviour_types.h"
#include "view/windows/a_custom_return_value.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
}  // namespace engine

namespace zindle {

class AWindowAnimationController;
class WindowBackgroundBlur;

enum class WindowOccludingView : int {
  Never = 0,
  SinceOpening = 1,  // occludes while Opening or Opened
  SinceOpened = 2,   // only while Opened
};

// What a window does while another window occludes it.
enum class WindowOccludedAction : int { None = 0, Hide = 1, Deactivate = 2 };

// The object a context or parameter carries: a T* (a subclass given as a pointer to T included),
// an engine::Object* or engine::ScriptableObject* that is a T, or a std::shared_ptr<T>. Null for
// anything else.
template <class T>
T* ContextAs(const std::any& context) {
  if (!context.has_value()) return nullptr;
  if (auto* p = std::any_cast<T*>(&context)) return *p;
  if (auto* p = std::any_cast<std::shared_ptr<T>>(&context)) return p->get();
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    if (auto* p = std::any_cast<engine::Object*>(&context)) return dynamic_cast<T*>(*p);
    if (auto* p = std::any_cast<engine::ScriptableObject*>(&context)) return dynamic_cast<T*>(*p);
  }
  return nullptr;
}

// The close event a window view sends up its tree.
struct CloseWindowEvent {
  static inline const std::string EventName = "__WndClose__";

  CloseWindowEvent() = default;
  explicit CloseWindowEvent(bool immediately, std::any result = {})
      : Immediately(immediately), Result(std::move(result)) {}

  bool Immediately = false;
  std::any Result;
};

class BaseWindowController : public BaseParentViewBehaviour, public IRootParentBehaviour {
 public:
  using CloseCallback = WindowDetail::ClosedCallback;
  // (immediately, result, closed callback)
  using CloseRequestSignal = engine::Signal<bool, std::any, CloseCallback>;
  using FinishedCallback = std::function<void()>;

  BaseWindowController();
  ~BaseWindowController() override;

  // ---- editor data ----
  bool CloseWindowOnBackPress = false;
  // The result of a close by the back key; may be absent.
  engine::Ref<ACustomReturnValue<>> ReturnValue;
  // When absent at wake, the animation controller on the same object (if any).
  engine::Ref<AWindowAnimationController> AnimationController;
  engine::Ref<WindowBackgroundBlur> BlurredBackground;
  WindowOccludingView WindowOccludesView = WindowOccludingView::Never;
  WindowOccludedAction ActionOnBeingOccluded = WindowOccludedAction::None;

  // Run once when the window's opening has finished, then dropped.
  FinishedCallback OpenFinishedCallback;

  // ---- properties ----
  bool IsOccluded() const { return _isOccluded; }
  // A different value changes the occlusion state, then OnWindowStateChange().
  void SetIsOccluded(bool value);
  bool HasFocus() const { return _hasFocus; }
  // Also when unchanged: OnWindowFocusChange, OnWindowStateChange, the ready check.
  void SetHasFocus(bool value);
  WindowDetail::WindowState State() const { return _state; }
  void SetState(WindowDetail::WindowState value);
  bool Interactive() const { return _explicitInteractive; }
  void SetInteractive(bool value);
  // -1 once the controller is destroyed.
  int UniqueWindowID() const { return _uniqueWindowID; }
  void SetUniqueWindowID(int id) { _uniqueWindowID = id; }
  // None once the controller is destroyed.
  CloseRequestSignal* OnCloseRequestSignal() { return _onCloseRequestSignal.get(); }
  engine::CanvasGroup* GetCanvasGroup() const;
  engine::GraphicRaycaster* GetGraphicRaycaster() const;
  // The ready hook has run for this opening.
  bool IsWindowReady() const { return _windowReady; }

  // ---- asking to close (the window manager decides) ----
  void CloseWindow(const std::any& result = {}, CloseCallback onCloseCallback = {});
  void CloseWindowImmediately(const std::any& result = {}, CloseCallback onCloseCallback = {});

  // ---- the window's hooks (the base does nothing but where noted) ----
  // The opener's context, before the window enters Opening; throwing cancels the opening.
  virtual void PrepareToOpenWindow(const std::any& context);
  virtual void OnWindowFocusChange(bool hasFocus);
  virtual void OnWindowOccludedChange(bool isOccluded);
  // After every change of state, focus or occlusion.
  virtual void OnWindowStateChange();
  virtual void OnWindowOpening();
  virtual void OnWindowOpened();
  // Once per opening, when the window is Opened and has focus.
  virtual void OnWindowReady();
  virtual void OnWindowClosed(bool onPreload);
  virtual void OnWindowClosing();
  virtual void OnWindowWillBeDestroyed();
  // With CloseWindowOnBackPress: closes with the ReturnValue asset's value (or no result).
  virtual void HandleBackKeyPress();
  virtual void DeactivateWindow();
  virtual void ActivateWindow();
  // Called at the start of each hide and during each show.
  virtual void HideWindow();
  virtual void ShowWindow();

  // ---- for the window manager and the window record ----
  // The window manager service's open record of this window; none when it is not open.
  WindowDetailPtr GetOpenedWindowDetail() const;
  void WindowWillOpen(WindowHidingBehaviour hidingBehaviour);
  // True when an animation was started, false when the opening finished at once.
  bool WindowOpeningHandler(FinishedCallback openingFinishedCallback);
  void WindowOpeningImmediatelyHandler(FinishedCallback openingFinishedCallback);
  void OnWindowOpenAnimationFinished();
  void WindowClosingHandler(FinishedCallback closingFinishedCallback);
  void WindowClosingImmediatelyHandler(FinishedCallback closingFinishedCallback);
  void OnWindowCloseAnimationFinished();
  void EndClosingInProgress();
  void HideWindowInternal();
  void ShowWindowInternal();
  void ChangeOcclusionState(bool newState);
  void CheckReadyState();
  void UpdateInteractiveState();

  // ---- view tree ----
  bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) override {
    return BaseParentViewBehaviour::LinkViewBehavior(viewBehaviour);
  }
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const override {
    return BaseParentViewBehaviour::IsViewBehaviorLinked(viewBehaviour);
  }
  // Catches "__WndClose__" (its parameter, when present, must be a CloseWindowEvent) and stops it;
  // every other event goes on upward.
  void HandleGameEvent(const std::string& eventID, bool& stopPropagation,
                       const GameEventParam& param) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Dispatch(bool immediately, const std::any& result, CloseCallback onCloseCallback);
  // Runs a hook whose exceptions go to the window error handling.
  template <class F>
  void Guarded(F&& hook);

  bool _isOccluded = false;
  bool _hasFocus = false;
  WindowDetail::WindowState _state = WindowDetail::WindowState::Undefined;
  bool _explicitInteractive = true;
  int _uniqueWindowID = 0;
  std::unique_ptr<CloseRequestSignal> _onCloseRequestSignal;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
  FinishedCallback _openFinishedInternalCallback;
  bool _windowReady = false;
  bool _previousBlocksRaycasts = true;
  // The animation controller whose signals are listened to.
  engine::Ref<AWindowAnimationController> _listenedAnimation;
};

// A view inside a window that can close it.
class ABaseWindowBehaviour : public ABaseViewBehaviour {
 public:
  // Sends "__WndClose__" through this view's own node, so it bubbles up to the nearest window
  // controller.
  void CloseWindow(bool immediately, const std::any& result);
  void CloseWindow(bool immediately);
};

// The base of the window utility components: links itself to the nearest parent view (window
// controllers included) when it wakes.
class AWindowBehaviour : public ABaseWindowBehaviour {
 public:
  virtual ViewBehaviourLinkType LinkType() const { return _linkType; }
  virtual void SetLinkType(ViewBehaviourLinkType value) { _linkType = value; }
  virtual ViewBehaviourParentType ParentType() const { return _parentType; }
  virtual void SetParentType(ViewBehaviourParentType value) { _parentType = value; }

  bool RelinkOnParentChange = false;

  void Awake() override;
  // Searches from the parent object.
  void OnTransformParentChanged() override;

 private:
  ViewBehaviourLinkType _linkType = ViewBehaviourLinkType::Dynamic;
  ViewBehaviourParentType _parentType = ViewBehaviourParentType::Immediate;
};

}  // namespace zindle
