/*
 * Carries a window through opening, focus, occlusion and closing, and keeps its canvas group in
 * step with each phase. An opening runs from WindowWillOpen to one of the opening handlers and
 * ends in OnWindowOpenAnimationFinished, which runs the hook, the callbacks and the ready check.
 * Close requests, whether from code, the back key or a bubbling event, are only emitted on a
 * signal; the closing handlers do the work later. Awake must run first, since it finds the canvas
 * group and connects the animation's signals.
 */
#include "view/windows/base_window_controller.h"

#include <exception>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "core/util/component_helpers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "view/windows/animation/a_window_animation_controller.h"
#include "view/windows/blur/window_background_blur.h"
#include "view/windows/window_manager.h"

namespace zindle {

// The signal exists from construction, so a listener can connect before Awake has run.
BaseWindowController::BaseWindowController()
    : _onCloseRequestSignal(std::make_unique<CloseRequestSignal>()) {}

BaseWindowController::~BaseWindowController() = default;

engine::CanvasGroup* BaseWindowController::GetCanvasGroup() const { return _canvasGroup.Get(); }
engine::GraphicRaycaster* BaseWindowController::GetGraphicRaycaster() const {
  return _graphicRaycaster.Get();
}

// Catches whatever the hook throws, so a failing OnWindowOpened does not by itself keep the
// opening's callbacks from running.
template <class F>
void BaseWindowController::Guarded(F&& hook) {
  try {
    hook();
  } catch (...) {
    WindowManager::DispatchException(std::current_exception());
  }
}

// ---- engine hooks ----

void BaseWindowController::Awake() {
  BaseParentViewBehaviour::Awake();
  _canvasGroup = BehaviourExtensions::GetOrAddComponent<engine::CanvasGroup>(this);
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  _graphicRaycaster = BehaviourExtensions::GetOrAddComponent<engine::GraphicRaycaster>(this);
  if (!AnimationController) AnimationController = GetComponent<AWindowAnimationController>();
  if (AWindowAnimationController* animation = AnimationController.Get()) {
    // WindowOpeningHandler passes no callback to the animation, so an animated opening ends
    // through this connection.
    animation->OnOpenAnimationFinishedSignal().Connect(this,
                                                       &BaseWindowController::OnWindowOpenAnimationFinished);
    animation->OnCloseAnimationFinishedSignal().Connect(
        this, &BaseWindowController::OnWindowCloseAnimationFinished);
    // AnimationController is a public field and may be reassigned after wake; OnDestroy has to
    // disconnect from the object that was connected here.
    _listenedAnimation = animation;
  }
}

void BaseWindowController::OnDestroy() {
  BaseParentViewBehaviour::OnDestroy();
  _canvasGroup.Reset();
  _graphicRaycaster.Reset();
  if (AWindowAnimationController* animation = _listenedAnimation.Get()) {
    animation->OnOpenAnimationFinishedSignal().Disconnect(
        this, &BaseWindowController::OnWindowOpenAnimationFinished);
    animation->OnCloseAnimationFinishedSignal().Disconnect(
        this, &BaseWindowController::OnWindowCloseAnimationFinished);
  }
  _listenedAnimation.Reset();
  _openFinishedInternalCallback = nullptr;
  _uniqueWindowID = -1;
  OpenFinishedCallback = nullptr;
  // Covers a window destroyed before its close animation finished, which would otherwise have
  // released the background.
  if (WindowBackgroundBlur* blur = BlurredBackground.Get()) blur->ReleaseBackground();
  BlurredBackground.Reset();
  if (_onCloseRequestSignal) {
    _onCloseRequestSignal->Clear();
    _onCloseRequestSignal.reset();
  }
}

// ---- properties ----

void BaseWindowController::SetIsOccluded(bool value) {
  // Dropping equal values keeps hides and shows paired, which HideWindowInternal relies on when it
  // saves the raycast flag.
  if (value == _isOccluded) return;
  ChangeOcclusionState(value);
  OnWindowStateChange();
}

void BaseWindowController::SetHasFocus(bool value) {
  _hasFocus = value;
  OnWindowFocusChange(value);
  OnWindowStateChange();
  // Focus may arrive after the window is already Opened, in which case this call is the one that
  // makes it ready.
  CheckReadyState();
}

void BaseWindowController::SetState(WindowDetail::WindowState value) {
  _state = value;
  OnWindowStateChange();
}

void BaseWindowController::SetInteractive(bool value) {
  _explicitInteractive = value;
  UpdateInteractiveState();
}

// ---- close requests ----

void BaseWindowController::Dispatch(bool immediately, const std::any& result, CloseCallback onCloseCallback) {
  // After OnDestroy the signal is gone: the request is dropped and its callback does not run.
  if (_onCloseRequestSignal) _onCloseRequestSignal->Emit(immediately, result, std::move(onCloseCallback));
}

void BaseWindowController::CloseWindow(const std::any& result, CloseCallback onCloseCallback) {
  Dispatch(false, result, std::move(onCloseCallback));
}

void BaseWindowController::CloseWindowImmediately(const std::any& result, CloseCallback onCloseCallback) {
  Dispatch(true, result, std::move(onCloseCallback));
}

void BaseWindowController::HandleGameEvent(const std::string& eventID, bool& stopPropagation,
                                           const GameEventParam& param) {
  if (eventID != CloseWindowEvent::EventName) {
    stopPropagation = false;
    return;
  }
  stopPropagation = true;
  // A close event without a parameter is stopped here but closes nothing.
  if (!param.has_value()) return;
  const CloseWindowEvent* closeEvent = std::any_cast<CloseWindowEvent>(&param);
  // std::any_cast matches the exact stored type, so each form a sender may use needs its own try:
  // the event by value, a pointer, a const pointer or a shared pointer. A null pointer in one of
  // these forms still leaves closeEvent null and ends in the throw below.
  if (closeEvent == nullptr) {
    if (auto* const* p = std::any_cast<CloseWindowEvent*>(&param)) closeEvent = *p;
    if (auto* const* p = std::any_cast<const CloseWindowEvent*>(&param)) closeEvent = *p;
    if (auto* p = std::any_cast<std::shared_ptr<CloseWindowEvent>>(&param)) closeEvent = p->get();
  }
  if (closeEvent == nullptr) {
    throw ViewCastError("[BaseWindowController] HandleGameEvent() - The parameter of '" + eventID +
                        "' is not a CloseWindowEvent");
  }
  // A copy: the close may end this window's tree, and with it the event's owner.
  const CloseWindowEvent request = *closeEvent;
  if (request.Immediately) {
    CloseWindowImmediately(request.Result);
  } else {
    CloseWindow(request.Result);
  }
}

// ---- hooks ----

void BaseWindowController::PrepareToOpenWindow(const std::any& context) { (void)context; }
void BaseWindowController::OnWindowFocusChange(bool hasFocus) { (void)hasFocus; }
void BaseWindowController::OnWindowOccludedChange(bool isOccluded) { (void)isOccluded; }
void BaseWindowController::OnWindowStateChange() {}
void BaseWindowController::OnWindowOpening() {}
void BaseWindowController::OnWindowOpened() {}
void BaseWindowController::OnWindowReady() {}
void BaseWindowController::OnWindowClosed(bool onPreload) { (void)onPreload; }
void BaseWindowController::OnWindowClosing() {}
void BaseWindowController::OnWindowWillBeDestroyed() {}
void BaseWindowController::HideWindow() {}
void BaseWindowController::ShowWindow() {}

void BaseWindowController::HandleBackKeyPress() {
  if (!CloseWindowOnBackPress) return;
  if (ACustomReturnValue<>* value = ReturnValue.Get()) {
    CloseWindow(value->GetValue());
  } else {
    CloseWindow();
  }
}

void BaseWindowController::DeactivateWindow() { GetGameObject()->SetActive(false); }
void BaseWindowController::ActivateWindow() { GetGameObject()->SetActive(true); }

// ---- for the window manager ----

WindowDetailPtr BaseWindowController::GetOpenedWindowDetail() const {
  WindowManager* manager = AGame::Service<WindowManager>();
  return manager != nullptr ? manager->GetOpenedWindow(_uniqueWindowID) : nullptr;
}

// Starts a new opening: clearing _windowReady lets OnWindowReady run again for a reused window.
// The background picture is taken here, before the opening animation starts.
void BaseWindowController::WindowWillOpen(WindowHidingBehaviour hidingBehaviour) {
  _hasFocus = false;
  _windowReady = false;
  WindowManager* manager = AGame::Service<WindowManager>();
  WindowBackgroundBlur* blur = BlurredBackground.Get();
  if ((manager != nullptr && manager->TurnOffBlurredBackgrounds()) || blur == nullptr) return;
  float alpha = 0.0f;
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (hidingBehaviour == WindowHidingBehaviour::Hide && group != nullptr) {
    // The window must not be in its own picture.
    alpha = group->alpha();
    group->SetAlpha(0.0f);
  }
  const int ignored = manager != nullptr ? manager->BlurredBackgroundIgnoreLayers : 0;
  // The mask is inverted from ignored layers to drawn ones: 0 ignored gives all bits set, while an
  // ignore mask of 4 clears only bit 2.
  blur->CreateBackground(~ignored);
  // alpha is still 0 when the window was not hidden for the picture or was already transparent,
  // and then there is nothing to restore.
  if (alpha > 0.0f && group != nullptr) group->SetAlpha(alpha);
}

// Stores the callback before anything can finish, because an opening without an animation, or one
// with no segments, ends inside this call.
bool BaseWindowController::WindowOpeningHandler(FinishedCallback openingFinishedCallback) {
  _openFinishedInternalCallback = std::move(openingFinishedCallback);
  AWindowAnimationController* animation = AnimationController.Get();
  if (animation == nullptr) {
    OnWindowOpenAnimationFinished();
    return false;
  }
  // A finished close turned raycasts off, so a window opened again needs them back.
  if (engine::CanvasGroup* group = _canvasGroup.Get(); group != nullptr && !group->blocksRaycasts()) {
    group->SetBlocksRaycasts(true);
  }
  animation->StartOpenAnimation(nullptr);
  // Must follow the start: IsAnimating is now true and input stays off until the animation ends.
  // If it has already ended, input is switched on.
  UpdateInteractiveState();
  return true;
}

void BaseWindowController::WindowOpeningImmediatelyHandler(FinishedCallback openingFinishedCallback) {
  _openFinishedInternalCallback = std::move(openingFinishedCallback);
  if (AWindowAnimationController* animation = AnimationController.Get()) animation->SetToOpenedState();
  // The jump above starts no animation whose end could be awaited, so the end of the opening is
  // run directly.
  OnWindowOpenAnimationFinished();
}

// The common end of every opening, reached by the animation's signal or by a direct call. The
// order is input, hook, the window manager's callback, the public callback, then the ready check.
void BaseWindowController::OnWindowOpenAnimationFinished() {
  if (engine::CanvasGroup* group = _canvasGroup.Get(); group != nullptr && !group->blocksRaycasts()) {
    group->SetBlocksRaycasts(true);
  }
  UpdateInteractiveState();
  Guarded([this] { OnWindowOpened(); });
  // Taken, not kept: a stray later report of the animation must not end a later opening or
  // reopen a window that has been closed since.
  if (FinishedCallback internal = std::exchange(_openFinishedInternalCallback, nullptr)) internal();
  // Emptied before the call, so a callback that sets a new OpenFinishedCallback does not lose it.
  if (FinishedCallback callback = std::exchange(OpenFinishedCallback, nullptr)) callback();
  // Comes last, so a state set to Opened by the callbacks above is seen.
  CheckReadyState();
}

void BaseWindowController::WindowClosingHandler(FinishedCallback closingFinishedCallback) {
  AWindowAnimationController* animation = AnimationController.Get();
  if (animation == nullptr) {
    if (closingFinishedCallback) closingFinishedCallback();
    return;
  }
  // Switched off directly, because the animation has not started yet and UpdateInteractiveState
  // could still answer true. _explicitInteractive keeps its value for the next opening.
  if (engine::CanvasGroup* group = _canvasGroup.Get(); group != nullptr && group->interactable()) {
    group->SetInteractable(false);
  }
  animation->StartCloseAnimation(std::move(closingFinishedCallback));
}

void BaseWindowController::WindowClosingImmediatelyHandler(FinishedCallback closingFinishedCallback) {
  if (engine::CanvasGroup* group = _canvasGroup.Get(); group != nullptr && group->interactable()) {
    group->SetInteractable(false);
  }
  // Ends an animation still under way; no close animation is started on this path.
  if (AWindowAnimationController* animation = AnimationController.Get()) animation->FinishAnimation();
  if (closingFinishedCallback) closingFinishedCallback();
  // Called by hand because no close signal need come. If one did, raycasts are already off and
  // that step is skipped.
  OnWindowCloseAnimationFinished();
}

void BaseWindowController::OnWindowCloseAnimationFinished() {
  if (engine::CanvasGroup* group = _canvasGroup.Get(); group != nullptr && group->blocksRaycasts()) {
    group->SetBlocksRaycasts(false);
  }
  if (WindowBackgroundBlur* blur = BlurredBackground.Get()) blur->ReleaseBackground();
}

// Calls no callback itself: the one given to StartCloseAnimation stays with the animation
// controller. Without an animation, WindowClosingHandler has already run it.
void BaseWindowController::EndClosingInProgress() {
  if (AWindowAnimationController* animation = AnimationController.Get()) animation->FinishAnimation();
}

void BaseWindowController::HideWindowInternal() {
  HideWindow();
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    // Read before it is cleared below. Two hides in a row would save false, and the next show
    // would then leave raycasts off, so each hide needs its show.
    _previousBlocksRaycasts = group->blocksRaycasts();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
  }
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(false);
  OnHideView(this);
  UpdateInteractiveState();
}

void BaseWindowController::ShowWindowInternal() {
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    // Shows at full alpha, whatever the value was before the hide; only the raycast flag is
    // restored.
    group->SetAlpha(1.0f);
    group->SetBlocksRaycasts(_previousBlocksRaycasts);
  }
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(true);
  ShowWindow();
  OnShowView(this);
  UpdateInteractiveState();
}

void BaseWindowController::ChangeOcclusionState(bool newState) {
  _isOccluded = newState;
  // The hook runs before the action, so an override still finds the window in its previous look.
  OnWindowOccludedChange(newState);
  switch (ActionOnBeingOccluded) {
    case WindowOccludedAction::Hide:
      if (newState) {
        HideWindowInternal();
      } else {
        ShowWindowInternal();
      }
      break;
    case WindowOccludedAction::Deactivate:
      if (newState) {
        DeactivateWindow();
      } else {
        ActivateWindow();
      }
      break;
    case WindowOccludedAction::None:
      break;
  }
}

void BaseWindowController::CheckReadyState() {
  // Needs both Opened and focus, in either order. With focus gained during Opening this returns
  // early, and the check at the end of the opening gets through.
  if (_windowReady || _state != WindowDetail::WindowState::Opened || !_hasFocus) return;
  _windowReady = true;
  Guarded([this] { OnWindowReady(); });
}

void BaseWindowController::UpdateInteractiveState() {
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) return;
  const AWindowAnimationController* animation = AnimationController.Get();
  const bool animating = animation != nullptr && animation->IsAnimating();
  // All three must hold: a visible window with _explicitInteractive true gives false while
  // animating and true once it ends. SetInteractive(false) outlasts animations, as it is stored
  // apart from the group's flag.
  group->SetInteractable(_isViewVisible && _explicitInteractive && !animating);
}

// ---- window behaviours ----

void ABaseWindowBehaviour::CloseWindow(bool immediately, const std::any& result) {
  // Wraps the event by value, the form HandleGameEvent tries first.
  SendGameEvent_Internal(CloseWindowEvent::EventName, GameEventParam(CloseWindowEvent(immediately, result)));
}

void ABaseWindowBehaviour::CloseWindow(bool immediately) { CloseWindow(immediately, std::any()); }

void AWindowBehaviour::Awake() {
  // Other link types are left alone here and have to be linked by someone else.
  if (LinkType() == ViewBehaviourLinkType::Dynamic) FindAndLinkToParentBehaviour(ParentType());
}

void AWindowBehaviour::OnTransformParentChanged() {
  if (RelinkOnParentChange && LinkType() == ViewBehaviourLinkType::Dynamic) RelinkToParent(ParentType(), true);
}

}  // namespace zindle
