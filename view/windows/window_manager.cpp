/*
 * Opens, closes, pools and tears down windows, and keeps focus and occlusion in step with them. An
 * opening reuses a pooled record or loads one, hooks it under a parent and takes it through
 * Opening to Opened; a close goes through Closing to a cleanup that pools or destroys the
 * instance. The list of opened windows, in opening order, and the records' states tie the methods
 * together. Hooks and listeners may close windows from inside these calls, so ids and states are
 * checked again after calling out. Start has to run first, as it builds the pool and the storage.
 */
#include "view/windows/window_manager.h"

#include <algorithm>
#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "core/util/component_helpers.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/event_behaviour.h"
#include "view/windows/base_window_controller.h"

namespace zindle {

using WindowState = WindowDetail::WindowState;

bool WindowManager::RethrowErrorInWindows = false;

namespace {
const bool kResetWindowManager =
    DomainReloadHandler::RegisterClearOnReload("WindowManager", [] { WindowManager::ResetClassState(); });

// A starting stock, not a limit: an empty pool makes new records, and returned ones can push it
// past 5.
constexpr int kRecordPoolSize = 5;

// A missing definition counts as not kept, so its window is destroyed at the close.
bool Keeps(const WindowDefinition* definition) {
  return definition != nullptr && (definition->PreloadSetting == WindowPreloadSetting::Preload ||
                                   definition->PreloadSetting == WindowPreloadSetting::LoadAndStore);
}

// An exception_ptr can't be read directly, so it is thrown again and caught here. It must not be
// null; DispatchException rules that out before it calls.
std::string Describe(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}
}  // namespace

WindowManager::WindowManager()
    : _windowEventSignal(std::make_unique<WindowEventSignal>()),
      _onViewOcclusionChangeSignal(std::make_unique<ViewOcclusionChangeSignal>()) {
  OpenedWindows.reserve(4);
}

WindowManager::~WindowManager() {
  // The close-request signal is process-wide; it must never call a manager that is gone.
  WindowDetail::WindowCloseRequest.DisconnectAll(this);
}

// ---- process-wide ----

WindowManager::WindowErrorSignal& WindowManager::OnWindowError() {
  // Built at the first call, so it is ready even for code that runs during static initialisation.
  static WindowErrorSignal signal;
  return signal;
}

void WindowManager::ResetClassState() {
  (void)kResetWindowManager;
  RethrowErrorInWindows = false;
  OnWindowError().Clear();
}

// True means that a listener received the error. Without a listener it is logged, then either
// thrown again or answered with false, so callers must be ready for an exception from here.
bool WindowManager::DispatchException(std::exception_ptr exception) {
  if (!exception) return false;
  WindowErrorSignal& signal = OnWindowError();
  if (signal.Count() > 0) {
    signal.Emit(exception);
    return true;
  }
  // Nobody listens: never lose it silently.
  engine::Log::Error("[WindowManager] DispatchException() - Unhandled window error: " + Describe(exception));
  if (RethrowErrorInWindows) std::rethrow_exception(exception);
  return false;
}

bool WindowManager::PreloadUserTurnedOn() {
  // A preference never stored reads as 1, so preloading is on until it is turned off. The answer
  // also decides whether a closed window is kept.
  return engine::PlayerPrefs::GetInt(Prefix + PreloadTurnedOnName, 1) == 1;
}

void WindowManager::SetPreloadUserTurnedOn(bool value) {
  engine::PlayerPrefs::SetInt(Prefix + PreloadTurnedOnName, value ? 1 : 0);
}

WindowDetailPtr WindowManager::GetParentWindowDetail(const engine::GameObject* gameObject) {
  if (gameObject == nullptr) return nullptr;
  BaseWindowController* controller =
      GameObjectExtensions::GetComponentInParents<BaseWindowController>(gameObject->GetTransform());
  return controller != nullptr ? controller->GetOpenedWindowDetail() : nullptr;
}

// ---- properties ----

engine::Camera* WindowManager::RootCamera() const { return _rootCamera.Get(); }
EventBehaviour* WindowManager::RootViewEventBehaviour() const { return _rootLayerViewEvents.Get(); }

// ---- engine hooks ----

void WindowManager::Start() {
  _windowDetailPool = std::make_unique<WindowDetailPool>();
  _windowDetailPool->InitWindowDetailsPool(kRecordPoolSize);
  _allWindows = std::make_unique<WindowsStorage>();

  BaseParentViewBehaviour* top =
      TopUI ? BehaviourExtensions::GetOrAddComponent<BaseParentViewBehaviour>(TopUI.Get()) : nullptr;
  EventBehaviour* main =
      MainUI ? BehaviourExtensions::GetOrAddComponent<EventBehaviour>(MainUI.Get()) : nullptr;
  // The view tree is root, then top, then main: the main layer hangs under the top one, and the
  // top one under the manager's own object.
  if (top != nullptr) top->AddChildBehaviour(main);
  EventBehaviour* root = BehaviourExtensions::GetOrAddComponent<EventBehaviour>(this);
  if (root != nullptr) root->AddChildBehaviour(top);
  _topLayerParentView = top;
  _mainLayerViewEvents = main;
  _rootLayerViewEvents = root;
  // Shown once the tree is joined up, with the main layer already its child.
  if (top != nullptr) top->OnShowView(nullptr);

  // A layer without a canvas gets one. A layer that is not set gives null here and in rectOf, so
  // the fields for it stay empty.
  auto canvasOf = [](engine::RectTransform* layer) -> engine::Canvas* {
    return layer != nullptr ? BehaviourExtensions::GetOrAddComponent<engine::Canvas>(layer) : nullptr;
  };
  auto rectOf = [](engine::Canvas* canvas) -> engine::RectTransform* {
    return canvas != nullptr ? engine::RectTransform::Ensure(canvas->GetGameObject()) : nullptr;
  };
  _topCanvas = canvasOf(TopUI.Get());
  _mainCanvas = canvasOf(MainUI.Get());
  _bottomCanvas = canvasOf(BottomUI.Get());
  _topCanvasTransform = rectOf(_topCanvas.Get());
  _mainCanvasTransform = rectOf(_mainCanvas.Get());
  _bottomCanvasTransform = rectOf(_bottomCanvas.Get());
  _rootCamera = GetComponent<engine::Camera>();

  // Connected twice, the manager would handle each close request twice. OnDestroy and
  // DestroyManager clear the flag when they disconnect.
  if (!_listeningToCloseRequests) {
    WindowDetail::WindowCloseRequest.Connect(this, &WindowManager::OnWindowCloseRequest);
    _listeningToCloseRequests = true;
  }
  // Sent when layers, storage and the close listener are ready, so a listener can open windows
  // straight away. Preloading has not begun at this point.
  OnManagerInitializedSignal.Emit();
  if (PreloadWindowsOnStart) {
    if (PreloadInCoroutine) {
      PreloadWindowsAsync();
    } else {
      PreloadWindows();
    }
  }
}

void WindowManager::OnDestroy() {
  WindowDetail::WindowCloseRequest.DisconnectAll(this);
  _listeningToCloseRequests = false;
  AServiceManager<WindowManager>::OnDestroy();
}

// ---- opening ----

WindowDetailPtr WindowManager::OpenWindowOnRoot(WindowDefinition* windowDefinition, const std::any& context,
                                                ClosedCallback onClosedCallback,
                                                OpenedCallback onOpenedCallback) {
  if (windowDefinition == nullptr) return nullptr;
  return OpenWindowInternal(windowDefinition, nullptr, context, std::move(onClosedCallback),
                            std::move(onOpenedCallback));
}

WindowDetailPtr WindowManager::OpenWindowOnRoot(const std::string& ID, const std::any& context,
                                                ClosedCallback onClosedCallback,
                                                OpenedCallback onOpenedCallback) {
  // An unknown ID gives a null definition, which the other overload answers with null.
  return OpenWindowOnRoot(GetWindowDefinitionFromID(ID), context, std::move(onClosedCallback),
                          std::move(onOpenedCallback));
}

WindowDetailPtr WindowManager::OpenWindow(WindowDefinition* windowDefinition, BaseWindowController* parent,
                                          const std::any& context, ClosedCallback onClosedCallback,
                                          OpenedCallback onOpenedCallback) {
  // The parent is looked up by id among the opened windows. One that is not open gives null, and
  // the new window then goes onto the main layer by itself.
  const WindowDetailPtr parentDetail =
      parent != nullptr ? GetOpenedWindow(parent->UniqueWindowID()) : nullptr;
  return OpenWindow(windowDefinition, parentDetail, context, std::move(onClosedCallback),
                    std::move(onOpenedCallback));
}

WindowDetailPtr WindowManager::OpenWindow(const std::string& ID, BaseWindowController* parent,
                                          const std::any& context, ClosedCallback onClosedCallback,
                                          OpenedCallback onOpenedCallback) {
  return OpenWindow(GetWindowDefinitionFromID(ID), parent, context, std::move(onClosedCallback),
                    std::move(onOpenedCallback));
}

WindowDetailPtr WindowManager::OpenWindow(const std::string& ID, const WindowDetailPtr& parent,
                                          const std::any& context, ClosedCallback onClosedCallback,
                                          OpenedCallback onOpenedCallback) {
  return OpenWindow(GetWindowDefinitionFromID(ID), parent, context, std::move(onClosedCallback),
                    std::move(onOpenedCallback));
}

WindowDetailPtr WindowManager::OpenWindow(WindowDefinition* windowDefinition, const WindowDetailPtr& parent,
                                          const std::any& context, ClosedCallback onClosedCallback,
                                          OpenedCallback onOpenedCallback) {
  if (windowDefinition == nullptr) return nullptr;
  // A parent record that is no longer open (closed, or recycled for another window) has no
  // controller to hang the child under.
  const WindowDetailPtr openParent = IsWindowOpened(parent) ? parent : nullptr;
  return OpenWindowInternal(windowDefinition, openParent, context, std::move(onClosedCallback),
                            std::move(onOpenedCallback));
}

// Null means that the opening did not go through: no definition, a failed load, or a hook that
// failed or closed the window on the way. A returned record may still be Opening, as the
// controller may report the end later. Errors from preparing go to the window error handling;
// those from later steps are passed on to the caller after the window is cleared.
WindowDetailPtr WindowManager::OpenWindowInternal(WindowDefinition* windowDefinition,
                                                  const WindowDetailPtr& parent, const std::any& context,
                                                  ClosedCallback onClosedCallback,
                                                  OpenedCallback onOpenedCallback) {
  if (!Started() || windowDefinition == nullptr) return nullptr;

  WindowDetailPtr record = _allWindows->GetWindowDetail(windowDefinition, WindowState::Pooled);
  bool fromPool = record != nullptr;
  if (record != nullptr && (record->WindowController() == nullptr || !record->RootGameObject)) {
    // Its object went away behind the manager's back (an unloaded scene): forget it, load anew.
    _allWindows->RemoveWindowDetail(record);
    // Has to follow the removal from the storage, which finds the record by the definition that
    // recycling resets.
    AddWindowDetailToPool(record);
    record = nullptr;
    fromPool = false;
  }
  if (record == nullptr) record = LoadWindow(windowDefinition);
  if (record == nullptr) return nullptr;

  // Queued before the first hook runs, because a close from within a hook runs OnClosed before
  // this method returns.
  if (onOpenedCallback) record->OnOpened.push_back(std::move(onOpenedCallback));
  if (onClosedCallback) record->OnClosed.push_back(std::move(onClosedCallback));
  const int uniqueID = record->UniqueID();
  BaseWindowController* controller = record->WindowController();

  // Whether the record still belongs to this opening: hooks and listeners may close the window
  // (a close runs to its end inside the call), and a closed record may already be recycled.
  auto stillOurs = [&](WindowState expected) {
    return record->UniqueID() == uniqueID && record->State() == expected && IsWindowOpened(record) &&
           record->WindowController() != nullptr;
  };

  controller->WindowWillOpen(windowDefinition->PoolingBehaviour);
  AddWindowToParentView(record, parent);
  // Listed before the controller prepares: a close from inside PrepareToOpenWindow is accepted
  // only for a listed window, and stillOurs looks here too.
  OpenedWindows.push_back(record);

  // Undefined for a fresh load, Pooled for a reused window; stillOurs expects this state until
  // Opening is set.
  const WindowState before = record->State();
  try {
    controller->PrepareToOpenWindow(context);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (stillOurs(before)) ClearWindow(record, fromPool);
    // Comes after the clearing, because DispatchException may throw and would leave the window
    // half open.
    DispatchException(error);
    return nullptr;
  }
  // The controller asked for its own close while preparing: that close has run to its end.
  if (!stillOurs(before)) return nullptr;

  try {
    record->SetState(WindowState::Opening);
    controller->OnWindowOpening();
    Dispatch(WindowEventType::Opening, record);
    // Needs the Opening state set above, as UpdateFocus passes over windows that are neither
    // Opening nor Opened.
    UpdateFocus();
    // A window that covers the view only once opened is left out here; OnWindowOpened updates the
    // occlusion for it.
    if (controller->WindowOccludesView == WindowOccludingView::SinceOpening) UpdateOcclusionStates();
  } catch (...) {
    // No window may stay Opening for good.
    if (stillOurs(WindowState::Opening)) ClearWindow(record, fromPool);
    throw;
  }
  if (!stillOurs(WindowState::Opening)) return nullptr;

  try {
    // OpenBehavior passes its errors to DispatchException, so the handler below is for the case
    // where that throws again.
    record->OpenBehavior();
  } catch (...) {
    if (stillOurs(WindowState::Opening)) ClearWindow(record, fromPool);
    throw;
  }
  if (!stillOurs(WindowState::Opening)) return nullptr;

  // The report may come after the manager has been destroyed; a plain pointer in the callback
  // would then dangle.
  const engine::Ref<WindowManager> self(this);
  controller->WindowOpeningHandler([self, record, uniqueID] {
    // Only the opening that set it up may end it: not one closed meanwhile, nor a recycled record.
    WindowManager* manager = self.Get();
    if (manager == nullptr || record->UniqueID() != uniqueID || record->State() != WindowState::Opening)
      return;
    manager->OnWindowOpened(record);
  });
  return record;
}

void WindowManager::OnWindowOpened(const WindowDetailPtr& windowDetail) {
  windowDetail->SetState(WindowState::Opened);
  Dispatch(WindowEventType::Open, windowDetail);
  // Read after the state change and the event, because an OnOpened callback or a listener may have
  // closed the window and dropped its controller.
  BaseWindowController* controller = windowDetail->WindowController();
  if (controller != nullptr && controller->WindowOccludesView == WindowOccludingView::SinceOpened) {
    UpdateOcclusionStates();
  }
}

void WindowManager::AddWindowToParentView(const WindowDetailPtr& windowDetail,
                                          const WindowDetailPtr& parent) {
  BaseWindowController* controller = windowDetail->WindowController();
  engine::Transform* rootTransform =
      windowDetail->RootGameObject ? windowDetail->RootGameObject->GetTransform() : nullptr;
  BaseWindowController* parentController = parent != nullptr ? parent->WindowController() : nullptr;
  if (parentController != nullptr) {
    parentController->AddChildBehaviour(controller);
    engine::Transform* parentTransform =
        parent->RootGameObject ? parent->RootGameObject->GetTransform() : nullptr;
    if (rootTransform != nullptr && parentTransform != nullptr) {
      // Puts the window directly above its parent. With the parent at 3, a window at 5 goes to 4;
      // a window at 1 goes to 3, since taking it out moves the parent down to 2.
      const int parentIndex = parentTransform->GetSiblingIndex();
      // Moving a window from below its parent shifts the parent down by one.
      const int index = rootTransform->GetSiblingIndex() < parentIndex ? parentIndex : parentIndex + 1;
      rootTransform->SetSiblingIndex(index);
    }
    // A window with a parent is reached through that parent, so it is not added to the main layer
    // as well.
    return;
  }
  if (EventBehaviour* main = _mainLayerViewEvents.Get()) main->AddChildBehaviour(controller);
  // The last sibling comes first in the walks of UpdateFocus and GetTopWindow.
  if (rootTransform != nullptr) rootTransform->SetAsLastSibling();
}

void WindowManager::RemoveWindowFromParentView(const WindowDetailPtr& windowDetail) {
  if (BaseWindowController* controller = windowDetail->WindowController()) controller->RemoveFromParent();
}

// Undoes an opening that failed. A reused instance goes back to the pool, a freshly loaded one is
// destroyed. No Closed event is sent, and the callbacks of the opening are dropped without a call.
void WindowManager::ClearWindow(const WindowDetailPtr& windowDetail, bool fromPool) {
  BaseWindowController* controller = windowDetail->WindowController();
  if (controller != nullptr) controller->RemoveFromParent();
  // Off the list before focus and occlusion are worked out below, so the failed window counts for
  // neither.
  std::erase(OpenedWindows, windowDetail);
  // The callbacks given to the failed opening never run.
  windowDetail->OnOpened.clear();
  windowDetail->OnClosed.clear();
  windowDetail->OnClosing.clear();
  windowDetail->WindowReturnData.reset();
  engine::GameObject* root = windowDetail->RootGameObject.Get();
  // A reused window is kept only while both its controller and its object still exist; otherwise
  // it is destroyed like a new one.
  const bool keep = fromPool && controller != nullptr && root != nullptr;
  if (controller != nullptr) {
    // It stops blocking input and hands its blurred background back.
    controller->OnWindowCloseAnimationFinished();
  }
  if (keep) {
    // The pooled instance goes back to the pool, put away as a close would leave it.
    windowDetail->SetHasFocus(false);
    if (_windowDetailInFocus == windowDetail) _windowDetailInFocus = nullptr;
    try {
      windowDetail->ClosedBehavior(false);
    } catch (...) {
      // A failing put-away is reported, and unless the report throws, the window still goes on to
      // the pool.
      DispatchException(std::current_exception());
    }
    // After a failure in PrepareToOpenWindow the state is still Pooled and this does nothing;
    // after a later failure it ends Opening.
    windowDetail->SetState(WindowState::Pooled);
    UpdateFocus();
    UpdateOcclusionStates();
    return;
  }
  _allWindows->RemoveWindowDetail(windowDetail);
  // Dropped by hand, because UpdateFocus returns early when the main layer is missing or has no
  // children, and the focus would stay on a record about to be recycled.
  if (_windowDetailInFocus == windowDetail) {
    windowDetail->SetHasFocus(false);
    _windowDetailInFocus = nullptr;
  }
  if (root != nullptr) {
    // Hidden now, gone at the end of the frame: never a visible window that blocks input.
    root->SetActive(false);
    engine::Destroy(root);
  }
  UpdateFocus();
  UpdateOcclusionStates();
  // Comes last: recycling resets the definition that the removal from the storage needed, and the
  // record can be handed out again from here on.
  AddWindowDetailToPool(windowDetail);
}

// ---- closing ----

WindowDetailPtr WindowManager::FirstOpened(const std::function<bool(const WindowDetail&)>& match) const {
  // Goes in opening order, so of two open windows with the same definition the one opened first is
  // found.
  for (const auto& d : OpenedWindows) {
    if (d != nullptr && match(*d)) return d;
  }
  return nullptr;
}

bool WindowManager::CloseWindow(const std::string& windowID, const std::any& result) {
  const WindowDetailPtr record = GetOpenedWindow(windowID);
  return record != nullptr && CloseWindow(record, result);
}

bool WindowManager::CloseWindow(WindowDefinition* windowDefinition, const std::any& result) {
  const WindowDetailPtr record = GetOpenedWindow(static_cast<const WindowDefinition*>(windowDefinition));
  return record != nullptr && CloseWindow(record, result);
}

bool WindowManager::CloseWindow(const WindowDetailPtr& windowDetail, const std::any& result) {
  if (!IsWindowOpened(windowDetail)) return false;
  // An empty result is passed on as null, so a plain close leaves a result set earlier on the
  // record in place.
  return CloseWindowInternal(windowDetail, result.has_value() ? &result : nullptr);
}

bool WindowManager::CloseWindowByUniqueID(int windowUniqueID, const std::any& result) {
  const WindowDetailPtr record = GetOpenedWindow(windowUniqueID);
  return record != nullptr && CloseWindow(record, result);
}

bool WindowManager::CloseWindowImmediately(const std::string& windowID) {
  const WindowDetailPtr record = GetOpenedWindow(windowID);
  return record != nullptr && CloseWindowImmediately(record);
}

bool WindowManager::CloseWindowImmediately(WindowDefinition* windowDefinition) {
  const WindowDetailPtr record = GetOpenedWindow(static_cast<const WindowDefinition*>(windowDefinition));
  return record != nullptr && CloseWindowImmediately(record);
}

bool WindowManager::CloseWindowImmediately(const WindowDetailPtr& windowDetail) {
  if (!IsWindowOpened(windowDetail)) return false;
  CloseWindowImmediatelyInternal(windowDetail);
  return true;
}

bool WindowManager::CloseWindowImmediatelyByUniqueID(int windowUniqueID) {
  const WindowDetailPtr record = GetOpenedWindow(windowUniqueID);
  return record != nullptr && CloseWindowImmediately(record);
}

// Newest first, over a copy, because a cleanup can take windows off the list during the loop. Each
// is looked up again, as closing one may have closed others. Windows that are still Opening refuse
// and stay open.
void WindowManager::CloseAllWindows() {
  const std::vector<WindowDetailPtr> copy = OpenedWindows;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    if (IsWindowOpened(*it)) CloseWindowInternal(*it, nullptr);
  }
}

// Reaches windows that are still Opening or already Closing too, which CloseAllWindows leaves as
// they are.
void WindowManager::CloseAllWindowsImmediately() {
  const std::vector<WindowDetailPtr> copy = OpenedWindows;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) CloseWindowImmediately(*it);
}

// The signal is process-wide, so a request can concern a record that this manager does not list;
// such a record is ignored on both paths.
void WindowManager::OnWindowCloseRequest(WindowDetailPtr windowDetail, bool closeImmediately) {
  if (closeImmediately) {
    CloseWindowImmediately(windowDetail);
  } else if (IsWindowOpened(windowDetail)) {
    // No result is passed, because the request has parked its own on the record, where
    // AcceptRequestedResult picks it up.
    CloseWindowInternal(windowDetail, nullptr);
  }
}

// False means refused, true means accepted, though the closing animation may still be running on
// return.
bool WindowManager::CloseWindowInternal(const WindowDetailPtr& windowDetail, const std::any* result) {
  const WindowState state = windowDetail->State();
  // A window that is still Opening can only be closed by the immediate variant, which skips this
  // test.
  if (state == WindowState::Closing || state == WindowState::Opening) return false;
  // Only an accepted close changes what the window hands back.
  if (result != nullptr) windowDetail->SetWindowResult(*result);
  // Runs second, so a result parked by a close request replaces the one passed in. With no request
  // pending it changes nothing.
  windowDetail->AcceptRequestedResult();

  const int uniqueID = windowDetail->UniqueID();
  // The result has to be set by now, because this state change runs the OnClosing callbacks and
  // hands it to them.
  windowDetail->SetState(WindowState::Closing);
  // Read only now, since those callbacks may have finished the close and dropped the controller.
  BaseWindowController* controller = windowDetail->WindowController();
  if (controller != nullptr) controller->OnWindowClosing();
  Dispatch(WindowEventType::Closing, windowDetail);
  // A listener may have closed it at once meanwhile.
  if (windowDetail->UniqueID() != uniqueID || windowDetail->State() != WindowState::Closing) return true;
  // A Closing window no longer covers what lies below, so the windows under it are uncovered while
  // the animation still runs.
  UpdateOcclusionStates();
  const engine::Ref<WindowManager> self(this);
  auto finished = [self, windowDetail, uniqueID] {
    WindowManager* manager = self.Get();
    // One cleanup per close, whatever reports the end of the animation.
    if (manager == nullptr || windowDetail->UniqueID() != uniqueID ||
        windowDetail->State() != WindowState::Closing) {
      return;
    }
    manager->CleanupClosedWindow(windowDetail);
  };
  controller = windowDetail->WindowController();
  // Without a controller no animation can report its end, so the close is finished here.
  if (controller == nullptr) {
    finished();
  } else {
    controller->WindowClosingHandler(finished);
  }
  return true;
}

// Child windows are closed before their parent, so none stays open under a window that has gone.
// Unlike CloseWindowInternal, this takes a window in whatever state it is.
bool WindowManager::CloseWindowImmediatelyInternal(const WindowDetailPtr& windowDetail) {
  const int uniqueID = windowDetail->UniqueID();
  if (BaseWindowController* controller = windowDetail->WindowController()) {
    if (const auto& children = controller->ChildEventBehaviors()) {
      // A copy: each child leaves the list at its cleanup.
      const std::vector<engine::Ref<EventBehaviour>> copy = *children;
      for (const auto& child : copy) {
        if (auto* childWindow = dynamic_cast<BaseWindowController*>(child.Get()))
          childWindow->CloseWindowImmediately();
      }
    }
  }
  // A child's close may have closed this window too.
  if (windowDetail->UniqueID() != uniqueID || !IsWindowOpened(windowDetail)) return true;
  // Also taken when the window is already Closing: OnClosing has run with the earlier data by
  // then, but OnClosed receives the newer result.
  windowDetail->AcceptRequestedResult();

  auto finished = [this, windowDetail, uniqueID] {
    if (windowDetail->UniqueID() != uniqueID || windowDetail->State() != WindowState::Closing) return;
    CleanupClosedWindow(windowDetail);
  };

  // An ordinary close is already under way. It is hurried to its end instead of started again, so
  // the controller's OnWindowClosing and the Closing event are not repeated.
  if (windowDetail->State() == WindowState::Closing) {
    BaseWindowController* controller = windowDetail->WindowController();
    if (controller != nullptr) controller->EndClosingInProgress();
    // An animation that jumps to its end without reporting it must not leave the window closing
    // for good: the close is finished here as its report would have done.
    if (windowDetail->UniqueID() == uniqueID && windowDetail->State() == WindowState::Closing) {
      controller = windowDetail->WindowController();
      if (controller != nullptr) controller->OnWindowCloseAnimationFinished();
      finished();
    }
    return true;
  }

  // Taking the window out of Opening also disarms the opening's callback: a late report finds
  // another state and is ignored.
  windowDetail->SetState(WindowState::Closing);
  BaseWindowController* controller = windowDetail->WindowController();
  if (controller != nullptr) controller->OnWindowClosing();
  Dispatch(WindowEventType::Closing, windowDetail);
  if (windowDetail->UniqueID() != uniqueID || windowDetail->State() != WindowState::Closing) return true;
  // Listeners of the occlusion change run in here, which is why the controller is read once more
  // afterwards.
  UpdateOcclusionStates();
  controller = windowDetail->WindowController();
  if (controller == nullptr) {
    finished();
  } else {
    controller->WindowClosingImmediatelyHandler(finished);
  }
  return true;
}

// The end of both kinds of close. The window is put away first, then taken off the list, then
// pooled or destroyed, and only after that are listeners and the opener's callbacks told.
void WindowManager::CleanupClosedWindow(const WindowDetailPtr& windowDetail) {
  BaseWindowController* controller = windowDetail->WindowController();
  windowDetail->ClosedBehavior(false);
  RemoveWindowFromParentView(windowDetail);
  // Done before the Closed event, so a listener that asks whether the window is open gets no.
  std::erase(OpenedWindows, windowDetail);
  UpdateFocus();
  // All three must hold. A LoadAndStore window, for example, is destroyed at its close once the
  // user has turned preloading off.
  const bool keep = Keeps(windowDetail->WindowDefinition.Get()) && PreloadEnabled && PreloadUserTurnedOn();
  windowDetail->SetState(keep ? WindowState::Pooled : WindowState::Closed);
  UpdateOcclusionStates();
  const bool destroyed = !keep;
  if (destroyed) {
    if (controller != nullptr && controller->IsAlive()) controller->OnWindowWillBeDestroyed();
    // The storage can be gone when a window is closed during or after teardown.
    if (_allWindows) _allWindows->RemoveWindowDetail(windowDetail);
    if (engine::GameObject* root = windowDetail->RootGameObject.Get()) engine::Destroy(root);
    // Drops the object and controller but keeps id, definition and callbacks, which the Closed
    // event and DispatchOnClosed below still use.
    windowDetail->Clear();
  }
  Dispatch(WindowEventType::Closed, windowDetail);
  // Checked after the Closed event: when a listener opens another window in response, AllClosed is
  // not sent.
  if (OpenedWindows.empty()) Dispatch(WindowEventType::AllClosed, nullptr);
  windowDetail->DispatchOnClosed();
  // Last, so the record can't be handed out for another window while its own callbacks are
  // running.
  if (destroyed) AddWindowDetailToPool(windowDetail);
}

void WindowManager::AddWindowDetailToPool(const WindowDetailPtr& windowDetail) {
  if (_windowDetailPool) {
    _windowDetailPool->AddWindowDetailToPool(windowDetail);
  } else {
    // There is no pool before Start or after DestroyManager; the record is then wiped and left to
    // its remaining owners.
    windowDetail->Recycle();
  }
}

// True means that the focused window was given the key, not that it closed; what happens next is
// up to its controller.
bool WindowManager::HandleBackKeyPress() {
  if (_windowDetailInFocus == nullptr) return false;
  BaseWindowController* controller = _windowDetailInFocus->WindowController();
  if (controller == nullptr) return false;
  controller->HandleBackKeyPress();
  return true;
}

// ---- queries ----

WindowDefinition* WindowManager::GetWindowDefinitionFromID(const std::string& ID) const {
  for (const auto& definition : WindowDefinitions) {
    if (definition && definition->ID == ID) return definition.Get();
  }
  return nullptr;
}

WindowDetailPtr WindowManager::GetOpenedWindow(int windowUniqueID) const {
  return FirstOpened([windowUniqueID](const WindowDetail& d) { return d.UniqueID() == windowUniqueID; });
}

WindowDetailPtr WindowManager::GetOpenedWindow(const WindowDefinition* windowDefinition) const {
  if (windowDefinition == nullptr) return nullptr;
  return FirstOpened(
      [windowDefinition](const WindowDetail& d) { return d.WindowDefinition.Get() == windowDefinition; });
}

WindowDetailPtr WindowManager::GetOpenedWindow(const std::string& windowID) const {
  return FirstOpened([&windowID](const WindowDetail& d) {
    return d.WindowDefinition && d.WindowDefinition->ID == windowID;
  });
}

bool WindowManager::IsWindowOpened(const WindowDetailPtr& windowDetail) const {
  return windowDetail != nullptr &&
         std::find(OpenedWindows.begin(), OpenedWindows.end(), windowDetail) != OpenedWindows.end();
}

bool WindowManager::IsWindowOpened(const WindowDefinition* windowDefinition) const {
  return GetOpenedWindow(windowDefinition) != nullptr;
}

WindowDetailPtr WindowManager::GetTopWindow(const std::vector<std::string>& windowsToIgnore) const {
  // The order of the objects under the main layer decides, not the order of opening: a window
  // opened under a parent sits just above that parent and may lie below windows opened before it.
  engine::RectTransform* main = MainUI.Get();
  if (main == nullptr) return nullptr;
  const std::vector<engine::Transform*> children = main->GetTransform()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::GameObject* child = (*it)->GetGameObject();
    if (!child->activeInHierarchy()) continue;
    BaseWindowController* controller = child->GetComponent<BaseWindowController>();
    if (controller == nullptr) continue;
    WindowDetailPtr record = GetOpenedWindow(controller->UniqueWindowID());
    if (record == nullptr) continue;
    const std::string id = record->WindowDefinition ? record->WindowDefinition->ID : std::string();
    if (std::find(windowsToIgnore.begin(), windowsToIgnore.end(), id) != windowsToIgnore.end()) continue;
    return record;
  }
  return nullptr;
}

bool WindowManager::IsWindowPreloaded(const WindowDefinition* windowDefinition) const {
  return GetPreloadedWindow(windowDefinition) != nullptr;
}

WindowDetailPtr WindowManager::GetPreloadedWindow(const WindowDefinition* windowDefinition) const {
  // The storage is missing before Start and after DestroyManager, and the answer is then null.
  if (!_allWindows || windowDefinition == nullptr) return nullptr;
  return _allWindows->GetWindowDetail(windowDefinition, WindowState::Pooled);
}

// ---- loading and preloading ----

WindowDetailPtr WindowManager::LoadWindow(WindowDefinition* windowDefinition) {
  if (!Started() || windowDefinition == nullptr) return nullptr;
  WindowDetailPtr record = _windowDetailPool->GetWindowDetailFromPool();
  bool loaded = false;
  try {
    loaded = record->LoadWindow(windowDefinition, MainUI ? MainUI->GetTransform() : nullptr);
  } catch (...) {
    // The record goes back to the pool on failure too, wiped of whatever the load had set.
    AddWindowDetailToPool(record);
    throw;
  }
  if (!loaded) {
    AddWindowDetailToPool(record);
    return nullptr;
  }
  // Only a loaded record enters the storage. Its state is still Undefined, and the caller moves it
  // on to Opening or Pooled.
  _allWindows->AddWindowDetail(record);
  return record;
}

// Each call loads a further instance, so several windows of one definition can wait in the pool.
// PreloadWindowOnce returns a waiting one instead.
WindowDetailPtr WindowManager::PreloadWindow(WindowDefinition* windowDefinition) {
  WindowDetailPtr record = LoadWindow(windowDefinition);
  if (record == nullptr) return nullptr;
  // Set before the put-away, so the controller's OnWindowClosed already runs in the Pooled state.
  // In a real close the put-away comes first.
  record->SetState(WindowState::Pooled);
  record->ClosedBehavior(true);
  return record;
}

WindowDetailPtr WindowManager::PreloadWindowOnce(WindowDefinition* windowDefinition) {
  if (WindowDetailPtr pooled = GetPreloadedWindow(windowDefinition)) return pooled;
  return PreloadWindow(windowDefinition);
}

void WindowManager::PreloadWindows() {
  // A finished pass is not repeated: a second call loads nothing and sends no signal.
  if (!PreloadEnabled || !PreloadUserTurnedOn() || _windowsPreloadDone) return;
  // Copied, because loading wakes windows whose code may change the manager's list during the
  // loop.
  const std::vector<engine::Ref<WindowDefinition>> definitions = WindowDefinitions;
  // A load that throws ends the pass here with the flag unset; the routine below logs such an
  // error and goes on.
  for (const auto& definition : definitions) {
    if (definition && definition->PreloadSetting == WindowPreloadSetting::Preload)
      PreloadWindow(definition.Get());
  }
  _windowsPreloadDone = true;
  OnWindowsPreloadedSignal.Emit();
}

void WindowManager::PreloadWindowsAsync(FinishedCallback onFinishedCallback,
                                        ProgressCallback onProgressCallback) {
  // With preloading off, the finished callback runs at once, so code that waits for the pass can
  // carry on. The preloaded signal is not sent.
  if (!PreloadEnabled || !PreloadUserTurnedOn()) {
    if (onFinishedCallback) onFinishedCallback();
    return;
  }
  if (_windowsPreloadDone) return;
  StartCoroutine(PreloadWindowsRoutine(std::move(onFinishedCallback), std::move(onProgressCallback)));
}

// The callbacks are taken by value, since the routine lives on over many frames after the caller's
// own copies are gone.
engine::Routine WindowManager::PreloadWindowsRoutine(FinishedCallback onFinishedCallback,
                                                     ProgressCallback onProgressCallback) {
  co_await engine::NextFrame{};
  const std::vector<engine::Ref<WindowDefinition>> definitions = WindowDefinitions;
  // Counted beforehand, so the progress has a fixed divisor.
  float total = 0.0f;
  for (const auto& definition : definitions) {
    if (definition && definition->PreloadSetting == WindowPreloadSetting::Preload) total += 1.0f;
  }
  float preloaded = 0.0f;
  for (const auto& definition : definitions) {
    if (!definition || definition->PreloadSetting != WindowPreloadSetting::Preload) continue;
    try {
      co_await LoadWindowAsync(definition.Get(), true);
    } catch (const std::exception& e) {
      // One broken window must not keep the pass from finishing.
      engine::Log::Error(std::string("[WindowManager] PreloadWindowsAsync() - ") + e.what());
    }
    // Counted after a failed load as well: with four windows the progress runs 0.25, 0.5, 0.75, 1
    // even if one of them is broken.
    preloaded += 1.0f;
    if (onProgressCallback) onProgressCallback(preloaded / total);
    co_await engine::NextFrame{};
  }
  _windowsPreloadDone = true;
  OnWindowsPreloadedSignal.Emit();
  if (onFinishedCallback) onFinishedCallback();
}

engine::Routine WindowManager::LoadWindowAsync(WindowDefinition* windowDefinition, bool isPreload) {
  if (!Started() || windowDefinition == nullptr) co_return;
  const WindowDetailPtr record = _windowDetailPool->GetWindowDetailFromPool();
  // Carried out of the handler, so the record is given back first and the error thrown again
  // afterwards.
  std::exception_ptr failure;
  try {
    co_await record->LoadWindowAsync(windowDefinition, MainUI ? MainUI->GetTransform() : nullptr);
  } catch (...) {
    failure = std::current_exception();
  }
  // Started is asked once more because the manager may have been torn down during the wait, and
  // its storage with it.
  if (failure || record->WindowController() == nullptr || !Started()) {
    AddWindowDetailToPool(record);
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  _allWindows->AddWindowDetail(record);
  if (isPreload) {
    // The same two steps as in PreloadWindow; without isPreload the record stays Undefined.
    record->SetState(WindowState::Pooled);
    record->ClosedBehavior(true);
  }
}

// ---- focus and occlusion ----

void WindowManager::UpdateFocus() {
  engine::RectTransform* main = MainUI.Get();
  // Returns with the focus unchanged, which is why ClearWindow resets the focus itself.
  if (main == nullptr || main->GetTransform()->ChildCount() == 0) return;
  const std::vector<engine::Transform*> children = main->GetTransform()->children();
  // The topmost active window that is Opening or Opened gets the focus. With B closing above an
  // opened A, the walk passes over B and takes A.
  WindowDetailPtr candidate;
  for (auto it = children.rbegin(); it != children.rend() && candidate == nullptr; ++it) {
    engine::GameObject* child = (*it)->GetGameObject();
    if (!child->activeInHierarchy()) continue;
    BaseWindowController* controller = child->GetComponent<BaseWindowController>();
    if (controller == nullptr) continue;
    WindowDetailPtr record = GetOpenedWindow(controller->UniqueWindowID());
    if (record == nullptr) continue;
    if (record->State() != WindowState::Opening && record->State() != WindowState::Opened) continue;
    candidate = std::move(record);
  }
  // Having no candidate does not end here: the window that held the focus must still be told that
  // it lost it.
  if (candidate != nullptr && candidate == _windowDetailInFocus) return;
  // The field is changed before either window is told, so code reacting to the change already
  // finds the new holder. The old one hears of its loss before the new one of its gain.
  const WindowDetailPtr previous = std::exchange(_windowDetailInFocus, candidate);
  if (previous != nullptr) previous->SetHasFocus(false);
  if (candidate != nullptr) candidate->SetHasFocus(true);
}

void WindowManager::UpdateOcclusionStates() {
  engine::RectTransform* main = MainUI.Get();
  if (main == nullptr || main->GetTransform()->ChildCount() == 0) return;
  // Goes from the newest window to the oldest; the first that covers the view occludes those
  // opened before it. With A, B and C opened in that order, C never covering and B opened and
  // covering, B and C stay visible, A is occluded and the view counts as covered.
  bool covered = false;
  // Copied, because the controllers' reactions may open or close windows during the walk.
  const std::vector<WindowDetailPtr> windows = OpenedWindows;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    BaseWindowController* controller = (*it)->WindowController();
    if (controller == nullptr) continue;
    if (covered) {
      controller->SetIsOccluded(true);
      continue;
    }
    if (controller->IsOccluded()) controller->SetIsOccluded(false);
    const WindowState state = (*it)->State();
    // Only the state counts: a window that is still preparing or already closing covers nothing,
    // whatever its setting.
    switch (controller->WindowOccludesView) {
      case WindowOccludingView::SinceOpening:
        covered = state == WindowState::Opening || state == WindowState::Opened;
        break;
      case WindowOccludingView::SinceOpened:
        covered = state == WindowState::Opened;
        break;
      case WindowOccludingView::Never:
        break;
    }
  }
  SetViewOccluded(covered);
  if (HideBottomUIWhenOccluded) {
    if (engine::Canvas* bottom = _bottomCanvas.Get()) bottom->SetEnabled(!covered);
  }
}

void WindowManager::SetViewOccluded(bool value) {
  // Keeps the signal to real changes, although the occlusion is worked out again at each step of
  // an opening or close.
  if (value == _viewOccluded) return;
  _viewOccluded = value;
  if (_onViewOcclusionChangeSignal) _onViewOcclusionChangeSignal->Emit(value);
}

void WindowManager::Dispatch(WindowEventType eventType, const WindowDetailPtr& windowDetail) {
  // The signal is freed by DestroyManager; a late call then sends nothing.
  if (_windowEventSignal) _windowEventSignal->Emit(eventType, windowDetail);
}

// ---- the top layer ----

void WindowManager::AddViewToTopUI(engine::Transform* rootTransform, EventBehaviour* rootBehaviour) {
  if (rootTransform == nullptr) return;
  // Without a top layer the object keeps its present parent and is only moved to the end of its
  // siblings.
  if (TopUI) rootTransform->SetParent(TopUI->GetTransform(), false);
  if (BaseParentViewBehaviour* top = _topLayerParentView.Get()) top->AddChildBehaviour(rootBehaviour);
  rootTransform->SetAsLastSibling();
}

void WindowManager::RemoveViewFromTopUI(EventBehaviour* rootBehaviour) {
  if (rootBehaviour == nullptr) return;
  // Takes the behaviour out of the tree only; the object stays under the top layer until its owner
  // moves or destroys it.
  if (BaseParentViewBehaviour* top = _topLayerParentView.Get()) top->RemoveChildBehaviour(rootBehaviour);
}

// ---- teardown ----

void WindowManager::DestroyWindow(const WindowDetailPtr& windowDetail) {
  // A recycled record reads Undefined, so one that has already been closed during the same walk is
  // passed over.
  if (windowDetail->State() == WindowState::Undefined) return;
  if (windowDetail->State() == WindowState::Opened) {
    if (BaseWindowController* controller = windowDetail->WindowController())
      controller->CloseWindowImmediately();
  }
  // Read after the close above, which may have destroyed the object and cleared the record. A
  // pooled window comes here directly and still has its object.
  if (engine::GameObject* root = windowDetail->RootGameObject.Get()) engine::Destroy(root);
  windowDetail->Recycle();
}

// Windows go first, while layers, signals, pool and close listener still exist, because closing
// them may run the full cleanup. The rest is taken apart afterwards.
void WindowManager::DestroyManager() {
  if (_allWindows) {
    _allWindows->RunOnAllWindowDetails([this](const WindowDetailPtr& d) { DestroyWindow(d); });
    _allWindows->Clear();
  }
  // From here on, lookups of preloaded windows give null and a cleanup skips the storage.
  _allWindows.reset();
  WindowDetail::WindowCloseRequest.DisconnectAll(this);
  _listeningToCloseRequests = false;
  OpenedWindows.clear();
  _windowDetailInFocus = nullptr;
  WindowDefinitions.clear();

  if (EventBehaviour* root = _rootLayerViewEvents.Get()) root->RemoveFromParent();
  if (BaseParentViewBehaviour* top = _topLayerParentView.Get()) top->RemoveFromParent();
  if (EventBehaviour* main = _mainLayerViewEvents.Get()) main->RemoveFromParent();
  _rootLayerViewEvents.Reset();
  _topLayerParentView.Reset();
  _mainLayerViewEvents.Reset();

  if (_windowEventSignal) _windowEventSignal->Clear();
  if (_onViewOcclusionChangeSignal) _onViewOcclusionChangeSignal->Clear();
  // Freed as well as cleared; the senders test these pointers and fall silent.
  _windowEventSignal.reset();
  _onViewOcclusionChangeSignal.reset();
  _rootCamera.Reset();
  _topCanvas.Reset();
  _mainCanvas.Reset();
  _bottomCanvas.Reset();
  _topCanvasTransform.Reset();
  _mainCanvasTransform.Reset();
  _bottomCanvasTransform.Reset();
  TopUI.Reset();
  MainUI.Reset();
  BottomUI.Reset();
  // Closing windows above may still give records back, so the pool goes last. A load that ends
  // later finds it gone, and its record is only wiped.
  _windowDetailPool.reset();
}

}  // namespace zindle
