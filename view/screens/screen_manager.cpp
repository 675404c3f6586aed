/*
 * Runs each screen change as a chain of coroutines that starts in BeginChange and ends in
 * EndChange. In between, BeginChangeSteps closes or reloads the old screen, one of two routines
 * loads the new one, and EndChangeSteps or FailChange settles the outcome. The _changingState flag
 * ties it together: it turns away a second change and makes the window handlers leave focus and
 * occlusion to the end of the running one. Preloading and unloading work on the same list of
 * records that GetScreenDetail searches, so a screen preloaded earlier is found there when a
 * change asks for it.
 */
#include "view/screens/screen_manager.h"

#include <exception>
#include <utility>

#include "core/game/a_game.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/input.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/i_screen_transition_manager.h"

namespace zindle {

// The list starts present but empty, which differs from absent: UnloadAllScreens runs its
// countdown for an empty list, but answers at once for an absent one.
ScreenManager::ScreenManager() : _screenDetails(std::vector<ScreenDetailPtr>{}) {}

ScreenManager::~ScreenManager() = default;

// ---- preferences ----

bool ScreenManager::PreloadUserTurnedOn() { return engine::PlayerPrefs::GetInt(Prefix + PreloadTurnedOnName, 1) == 1; }

void ScreenManager::SetPreloadUserTurnedOn(bool value) {
  engine::PlayerPrefs::SetInt(Prefix + PreloadTurnedOnName, value ? 1 : 0);
}

// ---- state ----

std::optional<std::string> ScreenManager::CurrentScreenID() const {
  if (!_activeScreen) return std::nullopt;
  return _activeScreen->ScreenName;
}

// Can be null even while a screen is active, since the record may have no controller at that
// moment. Callers check for it.
BaseScreenController* ScreenManager::ActiveSceneController() const {
  return _activeScreen ? _activeScreen->ScreenController() : nullptr;
}

// The signal exists only once someone has asked for it, so a listener that connects after
// preloading has finished gets no late call. Setting true twice emits twice.
void ScreenManager::SetPreloaded(bool value) {
  _preloaded = value;
  if (value && _preloadCompleteSignal) _preloadCompleteSignal->Emit();
}

// Code that emits tests the pointer instead of calling this, so no signal object is made when
// nobody listens. The reference is valid until Dispose, which destroys the signal.
ScreenManager::ScreenChangedSignal& ScreenManager::OnScreenChangedSignal() {
  if (!_screenChangedSignal) _screenChangedSignal = std::make_unique<ScreenChangedSignal>();
  return *_screenChangedSignal;
}

ScreenManager::ScreenStartChangingSignal& ScreenManager::OnScreenStartChangingSignal() {
  if (!_screenStartChangingSignal) _screenStartChangingSignal = std::make_unique<ScreenStartChangingSignal>();
  return *_screenStartChangingSignal;
}

ScreenManager::PreloadCompleteSignal& ScreenManager::OnPreloadCompleteSignal() {
  if (!_preloadCompleteSignal) _preloadCompleteSignal = std::make_unique<PreloadCompleteSignal>();
  return *_preloadCompleteSignal;
}

std::vector<ScreenDetailPtr>& ScreenManager::Details() {
  // Records made after everything was unloaded start a new list.
  if (!_screenDetails) _screenDetails.emplace();
  return *_screenDetails;
}

// The first match wins, which matters because PreloadRoutine appends its records without looking
// for an existing one. If a screen was opened before it was preloaded, the earlier UnloadOnExit
// record is the one found here.
ScreenDetailPtr ScreenManager::GetScreenDetail(const std::string& screenName) {
  std::vector<ScreenDetailPtr>& details = Details();
  for (const ScreenDetailPtr& d : details) {
    if (d->ScreenName == screenName) return d;
  }
  details.push_back(std::make_shared<ScreenDetail>(screenName, ScreenPreloadType::UnloadOnExit));
  return details.back();
}

// ---- changing the screen ----

bool ScreenManager::ChangeScreen(const std::string& sceneName, ScreenParams list) {
  return BeginChange(sceneName, false, std::move(list));
}

bool ScreenManager::ChangeScreenWaitForUnload(const std::string& sceneName, ScreenParams list) {
  return BeginChange(sceneName, true, std::move(list));
}

// The flag is set before the coroutine starts, so a step that runs inside StartCoroutine already
// sees a change in progress and cannot begin another.
bool ScreenManager::BeginChange(const std::string& sceneName, bool waitForUnload, ScreenParams list) {
  if (sceneName.empty() || _changingState) return false;
  _changingState = true;
  const engine::Coroutine change =
      StartCoroutine(ChangeScreenGuarded(sceneName, ScreenLoadToShowDelay, std::move(list), waitForUnload));
  // Without a running coroutine nothing would ever clear the flag, and every later change would be
  // refused, so it is undone here.
  if (!change) {
    EndChange();
    engine::Log::Error("[ScreenManager] ChangeScreen() - the manager is not active, so screen '" + sceneName +
                       "' cannot be opened");
    return false;
  }
  return true;
}

// Leaves _activeScreen and _oldScreen alone; whoever ends the change must have set them already.
void ScreenManager::EndChange() {
  _changingState = false;
  _nextScreenName.reset();
}

// Takes the routine by value, so this coroutine owns it while it is suspended. A routine whose
// first step already reports the end costs no frame.
engine::Routine ScreenManager::StepEachFrame(engine::Routine routine) {
  while (routine.Step()) co_await engine::NextFrame{};
}

// The name and parameters are taken by value because the coroutine outlives the call that started
// it; references to the caller's strings could dangle after the first suspension.
engine::Routine ScreenManager::ChangeScreenGuarded(std::string sceneName, int loadDelay, ScreenParams paramList,
                                                   bool waitForUnload) {
  // Whatever goes wrong in a screen's hooks, the manager must be able to change again.
  try {
    if (waitForUnload) {
      // The name is copied, not moved, because the error message below still needs it.
      co_await ChangeScreenWaitForUnloadRoutine(sceneName, loadDelay, std::move(paramList));
    } else {
      co_await ChangeScreenRoutine(sceneName, loadDelay, std::move(paramList));
    }
  } catch (const std::exception& e) {
    engine::Log::Error("[ScreenManager] ChangeScreen() - changing to screen '" + sceneName + "' failed: " + e.what());
    EndChange();
  }
}

// The results come back through references into the calling routine's frame, which stays alive
// while it awaits this one. Both callers pass their own locals and must not read them before the
// await is over.
engine::Routine ScreenManager::BeginChangeSteps(const std::string& sceneName,
                                                engine::Ref<IScreenTransitionManager>& transition,
                                                bool& transitionAvailable, bool& reloaded) {
  _nextScreenName = sceneName;
  transition = UseTransitionManager ? AGame::Service<IScreenTransitionManager>() : nullptr;

  // Comes before any record is looked up, so that GetScreenDetail finds the record with its
  // configured preload type instead of making an UnloadOnExit one. While the preference is off,
  // _preloaded stays false and this is tried again at the next change, ending at once.
  if (!_preloaded && PreloadTime == ScreensPreloadTime::OnFirstScreenChange) co_await PreloadRoutine({});

  // Only a screen that holds its scene is reloaded; one left without it (a failed reload) is
  // loaded afresh.
  const bool reload = _activeScreen && _activeScreen->ScreenName == sceneName && _activeScreen->IsLoaded();
  // The closing hooks run before the overlay and before anything is unloaded, so the controller
  // still has its scene. OnScreenClosing comes first, and OnScreenWillDestroy follows only if the
  // scene will really go.
  if (_activeScreen) {
    if (BaseScreenController* controller = _activeScreen->ScreenController()) {
      controller->OnScreenClosing();
      // A reload unloads the scene whatever the record's type.
      if (reload || _activeScreen->IsGoingToBeUnloaded(this)) controller->OnScreenWillDestroy();
    }
  }

  transitionAvailable = false;
  if (IScreenTransitionManager* t = transition.Get()) {
    // The transition may decline this pair of screens by answering false, and the change then runs
    // without it. At the first change the current name is absent.
    transitionAvailable = t->PrepareTransition(CurrentScreenID(), sceneName);
    if (transitionAvailable) {
      if (_activeScreen) co_await StepEachFrame(t->OnOldScreenClosing(_activeScreen.get()));
      // Fetched again because the transition manager may have been destroyed during the frames
      // just waited.
      if (IScreenTransitionManager* still = transition.Get()) {
        still->EnableTransitionOverlay();
      } else {
        transitionAvailable = false;
      }
    }
  }

  reloaded = false;
  if (reload) {
    // A separate pointer keeps the record alive during the reload, even if Dispose clears
    // _activeScreen meanwhile.
    const ScreenDetailPtr record = _activeScreen;
    co_await record->ReloadScene(this, ScreenDetail::ReloadMode::UnloadAsyncAndLoadWaitForBoth);
    // Says only that a reload was run, not that it worked; the callers test IsLoaded for that.
    reloaded = true;
  }
}

// A screen that is already loaded returns at once, without the delay frames. With a delay of 2, a
// fresh load is followed by two more frames before the caller goes on.
engine::Routine ScreenManager::LoadIfNeeded(ScreenDetailPtr screen, int loadDelay) {
  if (screen->IsLoaded()) co_return;
  if (engine::Application::backgroundLoadingPriority() != DefaultLoadThreadPriority) {
    engine::Application::SetBackgroundLoadingPriority(DefaultLoadThreadPriority);
  }
  // The wait ends on success or on an error, since a failed load would otherwise hold the change
  // forever. The caller tells the two apart with IsLoaded.
  screen->LoadScreen(this, false);
  while (!screen->IsLoaded() && !screen->LoadError()) co_await engine::NextFrame{};
  for (int i = 0; i < loadDelay; ++i) co_await engine::NextFrame{};
}

// Keeps the old screen whole until the new one has loaded. A failed load therefore needs no
// restoring of the old scene, at the cost of having both scenes loaded for a while.
engine::Routine ScreenManager::ChangeScreenRoutine(std::string sceneName, int loadDelay, ScreenParams paramList) {
  engine::Ref<IScreenTransitionManager> transition;
  bool transitionAvailable = false;
  bool reloaded = false;
  co_await BeginChangeSteps(sceneName, transition, transitionAvailable, reloaded);

  // Read after the opening steps. On a reload this is the same record as newScreen, and its
  // controller is the new one.
  const ScreenDetailPtr previous = _activeScreen;
  const ScreenDetailPtr newScreen = reloaded ? _activeScreen : GetScreenDetail(sceneName);
  if (!reloaded) co_await LoadIfNeeded(newScreen, loadDelay);

  // Null both when the load failed and when the loaded screen has no controller; either way the
  // change fails.
  const engine::Ref<BaseScreenController> next = newScreen->IsLoaded() ? newScreen->ScreenController() : nullptr;
  if (!next) {
    // Neither _activeScreen nor _oldScreen has been changed yet, and nothing was disposed of, so
    // no reactivation is asked for.
    FailChange(sceneName, previous, _oldScreen, false);
    co_return;
  }

  next->SetActive(true);
  if (previous) {
    if (BaseScreenController* old = previous->ScreenController()) old->SetFocus(false);
  }
  // On a reload both pointers end up on one record, and EndChangeSteps uses that equality to avoid
  // disposing of the screen just opened.
  _oldScreen = previous;
  _activeScreen = newScreen;

  if (_screenStartChangingSignal) {
    ScreenChangingData data;
    data.NewScreen = ScreenData{sceneName, next};
    // On a reload both halves are the reloaded screen with its new controller.
    if (previous) data.OldScreen = ScreenData{previous->ScreenName, previous->ScreenController()};
    _screenStartChangingSignal->Emit(data);
  }
  // Read again through the reference because a listener of the signal may have destroyed the
  // controller.
  if (BaseScreenController* c = next.Get()) c->PrepareScreen(paramList);

  co_await EndChangeSteps(sceneName, newScreen, next, transition, transitionAvailable, true);
}

// Makes the new screen active before it is loaded, so a failure has to roll back both pointers and
// bring the old screen back.
engine::Routine ScreenManager::ChangeScreenWaitForUnloadRoutine(std::string sceneName, int loadDelay,
                                                                ScreenParams paramList) {
  engine::Ref<IScreenTransitionManager> transition;
  bool transitionAvailable = false;
  bool reloaded = false;
  co_await BeginChangeSteps(sceneName, transition, transitionAvailable, reloaded);

  const ScreenDetailPtr previous = _activeScreen;
  // Saved because _oldScreen is overwritten below, before it is known whether the load succeeds.
  const ScreenDetailPtr previousOld = _oldScreen;
  // Filled before the old screen is disposed of, while its controller can still be read. On a
  // reload it stays empty, unlike in ChangeScreenRoutine, where the old half names the reloaded
  // screen.
  ScreenData oldData;
  ScreenDetailPtr newScreen = _activeScreen;
  if (!reloaded) {
    newScreen = GetScreenDetail(sceneName);
    if (_activeScreen) {
      BaseScreenController* old = _activeScreen->ScreenController();
      if (old != nullptr) old->SetFocus(false);
      oldData = ScreenData{_activeScreen->ScreenName, old};
    }
    _oldScreen = _activeScreen;
    _activeScreen = newScreen;
    // The two are equal when the active screen lost its scene and is opened again; disposing of it
    // here would work against the load that follows.
    if (_oldScreen && _oldScreen != newScreen) {
      // The window root leaves the old controller first, so it is not a child of a screen that is
      // going away.
      DetachWindowRoot(_oldScreen->ScreenController());
      // Not waited for: the new screen loads while the old one goes.
      _oldScreen->DisposeScreen(this, {}, false);
    }
    co_await LoadIfNeeded(newScreen, loadDelay);
  }

  const engine::Ref<BaseScreenController> next = newScreen->IsLoaded() ? newScreen->ScreenController() : nullptr;
  if (!next) {
    // Reactivation is needed only if this routine disposed of the old screen, which it does not do
    // on a reload.
    FailChange(sceneName, previous, previousOld, !reloaded);
    co_return;
  }

  next->SetActive(true);
  if (_screenStartChangingSignal) _screenStartChangingSignal->Emit(ScreenChangingData{ScreenData{sceneName, next}, oldData});
  if (BaseScreenController* c = next.Get()) c->PrepareScreen(paramList);

  co_await EndChangeSteps(sceneName, newScreen, next, transition, transitionAvailable, false);
}

// Takes its arguments by value, so the record and name last through the animation. The controller
// and the transition are weakly held and are fetched again after each wait or hook.
engine::Routine ScreenManager::EndChangeSteps(std::string sceneName, ScreenDetailPtr newScreen,
                                              engine::Ref<BaseScreenController> next,
                                              engine::Ref<IScreenTransitionManager> transition,
                                              bool transitionAvailable, bool disposeOldScreen) {
  if (transitionAvailable) {
    if (IScreenTransitionManager* t = transition.Get()) {
      co_await StepEachFrame(t->OnNewScreenLoaded(newScreen.get()));
      t = transition.Get();
      // Animates here, with the old screen still present, if the transition wants it that way,
      // then clears the flag so that the later block does not animate again. If
      // DisposeOldScreenBeforeAnimation is true, this block is skipped and the animation runs
      // after the disposal.
      if (t != nullptr && !t->DisposeOldScreenBeforeAnimation()) {
        co_await t->Animate(true);
        transitionAvailable = false;
      }
    } else {
      transitionAvailable = false;
    }
  }

  // Skips the first change, where there is no old screen, and a reload, where old and active are
  // the same record.
  if (disposeOldScreen && _oldScreen && _oldScreen != _activeScreen) {
    DetachWindowRoot(_oldScreen->ScreenController());
    _oldScreen->DisposeScreen(this, {}, false);
  }
  _activeScreen->SetAsActiveScreen();
  AttachWindowRoot(next.Get());

  if (transitionAvailable) {
    IScreenTransitionManager* t = transition.Get();
    if (t != nullptr && t->DisposeOldScreenBeforeAnimation()) co_await t->Animate(true);
  }

  // Ends the change before the hooks run, so that OnScreenOpened or a listener can start the next
  // change; BeginChange would refuse it otherwise.
  EndChange();
  if (BaseScreenController* c = next.Get()) c->OnScreenOpened();
  // Focus is given only when no window is open. If one is, the AllClosed event gives it later.
  if (BaseScreenController* c = next.Get()) {
    zindle::WindowManager* windows = WindowManager.Get();
    if (windows == nullptr || windows->OpenedWindows.empty()) c->SetFocus(true);
  }
  // Applies the last occlusion reported, including one that arrived during the change and was only
  // stored.
  if (BaseScreenController* c = next.Get()) c->SetOccluded(_occluded);
  if (_screenChangedSignal) _screenChangedSignal->Emit(sceneName);
}

// Restores the pointers before ending the change, so that the manager is never idle with the
// failed screen as its active one.
void ScreenManager::FailChange(const std::string& sceneName, const ScreenDetailPtr& previous,
                               const ScreenDetailPtr& previousOld, bool reactivate) {
  const std::string stays = previous ? "'" + previous->ScreenName + "' stays the active screen" : "no screen is active";
  engine::Log::Error("[ScreenManager] ChangeScreen() - screen '" + sceneName + "' could not be loaded; " + stays);
  _activeScreen = previous;
  _oldScreen = previousOld;
  EndChange();
  BaseScreenController* controller = previous ? previous->ScreenController() : nullptr;
  // Nothing is left to restore when there was no screen before, or when its scene is gone, as
  // after a failed reload.
  if (controller == nullptr) return;
  if (reactivate) {
    // Disposed already but kept: it comes back as it was.
    controller->SetActive(true);
    previous->SetAsActiveScreen();
    AttachWindowRoot(controller);
  }
  // What windows did meanwhile was held back for the end of the change.
  zindle::WindowManager* windows = WindowManager.Get();
  // Passes false as well as true, because a window may have opened during the change while its
  // event was not applied to the focus.
  controller->SetFocus(windows == nullptr || windows->OpenedWindows.empty());
  controller->SetOccluded(_occluded);
}

// Does nothing without a window manager, controller or root, so callers need no checks. Each
// detach is paired with AttachWindowRoot on the screen that ends up active.
void ScreenManager::DetachWindowRoot(BaseScreenController* controller) {
  zindle::WindowManager* windows = WindowManager.Get();
  if (windows == nullptr || controller == nullptr) return;
  if (EventBehaviour* root = windows->RootViewEventBehaviour()) controller->RemoveChildBehaviour(root);
}

void ScreenManager::AttachWindowRoot(BaseScreenController* controller) {
  zindle::WindowManager* windows = WindowManager.Get();
  if (windows == nullptr || controller == nullptr) return;
  if (EventBehaviour* root = windows->RootViewEventBehaviour()) controller->AddChildBehaviour(root);
}

// ---- preloading ----

void ScreenManager::PreloadScreens(PreloadResultCallback onPreloadResult) {
  // With Manual the answer comes when preloading ends; a missing callback is allowed in both
  // branches.
  if (PreloadTime == ScreensPreloadTime::Manual) {
    StartCoroutine(PreloadRoutine(std::move(onPreloadResult)));
  } else if (onPreloadResult) {
    onPreloadResult(false);
  }
}

engine::Routine ScreenManager::LoadingCoroutine() {
  if (PreloadTime != ScreensPreloadTime::InLoadingCoroutine) co_return;
  co_await PreloadRoutine({});
}

// The other modes report 1, so a loading screen that reads this is not held back by work that
// happens elsewhere.
float ScreenManager::GetLoadingProgress() const {
  return PreloadTime == ScreensPreloadTime::InLoadingCoroutine ? _preloadProgress : 1.0f;
}

// The callback gets false when preloading is turned off or already done, so false does not always
// mean that a screen failed.
engine::Routine ScreenManager::PreloadRoutine(PreloadResultCallback onPreloadResult) {
  if (!PreloadUserTurnedOn() || _preloaded) {
    if (onPreloadResult) onPreloadResult(false);
    co_return;
  }
  // An empty list counts as success. Returning here also keeps the division by the number of
  // settings below from dividing by zero.
  if (ScreenPreloadSetting.empty()) {
    SetPreloaded(true);
    if (onPreloadResult) onPreloadResult(true);
    co_return;
  }
  // A copy, so that edits to the public list during the frames waited below cannot change the
  // divisor of the progress.
  const std::vector<ScreenPreloadSettings> settings = ScreenPreloadSetting;
  for (const ScreenPreloadSettings& setting : settings) {
    auto record = std::make_shared<ScreenDetail>(setting.ID, setting.PreloadType);
    // Every setting gets a record, even one that is not loaded now, so that a later change finds
    // the screen with its configured type.
    Details().push_back(record);
    if (setting.PreloadType == ScreenPreloadType::Preload) record->PreloadScene(this);
  }

  for (int frames = 0;; ++frames) {
    bool allLoaded = true;
    bool anyFailed = false;
    std::string waitingFor;
    float sum = 0.0f;
    const std::vector<ScreenDetailPtr> records = Details();
    for (const ScreenDetailPtr& record : records) {
      // The sum stops at the first screen still loading. With four settings, two records at 1 and
      // a third at 0.5, it is 2.5 and the progress 0.625; the fourth adds nothing until the third
      // is done.
      sum += record->LoadProgress();
      if (record->PreloadSetting != ScreenPreloadType::Preload || record->IsLoaded()) continue;
      // A preload makes one attempt: a screen whose attempt failed will not load, so it holds
      // nothing up.
      if (record->LoadError() && !record->IsLoading()) {
        anyFailed = true;
        continue;
      }
      allLoaded = false;
      waitingFor = record->ScreenName;
      break;
    }
    _preloadProgress = sum / static_cast<float>(settings.size());
    // The frame is waited even when all screens are loaded, so preloading completes one frame
    // after that was seen.
    co_await engine::NextFrame{};
    if (allLoaded) {
      // A failed screen does not keep preloading from counting as done: _preloaded becomes true
      // and only the callback reports the failure.
      if (anyFailed) engine::Log::Error("[ScreenManager] PreloadScreens() - a screen failed to preload");
      _preloadProgress = 1.0f;
      SetPreloaded(true);
      if (onPreloadResult) onPreloadResult(!anyFailed);
      co_return;
    }
    // A screen that never finishes loading must not hold the loading screen or the first change
    // for good.
    if (frames + 1 >= PreloadTimeoutFrames) {
      engine::Log::Error("[ScreenManager] PreloadScreens() - screen '" + waitingFor + "' did not preload within " +
                         std::to_string(PreloadTimeoutFrames) + " frames; preloading goes on without it");
      _preloadProgress = 1.0f;
      SetPreloaded(true);
      if (onPreloadResult) onPreloadResult(false);
      co_return;
    }
  }
}

// ---- unloading ----

void ScreenManager::UnloadManager(UnloadCallback callbackOnComplete) { UnloadAllScreens(std::move(callbackOnComplete)); }

void ScreenManager::UnloadAllScreens(UnloadCallback callbackOnComplete) {
  if (!_screenDetails) {
    if (callbackOnComplete) callbackOnComplete();
    return;
  }
  // The guard keeps the count above 0 until every dispose has been asked for.
  UnloadTasksToComplete = 1;
  // With three records that all finish at once, the count goes from 1 to 2 and back three times,
  // and the last DecrementUnloadTasks brings it to 0. Without the extra 1, the first record would
  // already end the unload.
  UnloadTasksCallback = std::move(callbackOnComplete);
  // A copy, because a hook called in the loop may add a record, and growing the list would
  // invalidate the iteration.
  const std::vector<ScreenDetailPtr> records = *_screenDetails;
  for (const ScreenDetailPtr& record : records) {
    ++UnloadTasksToComplete;
    if (BaseScreenController* controller = record->ScreenController()) controller->OnScreenWillDestroy();
    // The callback holds a plain pointer to the manager, so the manager must outlive every pending
    // disposal.
    record->DisposeScreen(this, [this](ScreenDetail* done) { OnScreenUnloaded(done); }, true);
  }
  DecrementUnloadTasks();
}

// A null record still counts as finished, so the countdown cannot stall on it.
void ScreenManager::OnScreenUnloaded(ScreenDetail* screenDetail) {
  if (screenDetail != nullptr) screenDetail->Destroy();
  DecrementUnloadTasks();
}

void ScreenManager::DecrementUnloadTasks() {
  if (--UnloadTasksToComplete != 0) return;
  // Moved to a local and cleared first, so that a callback which starts another unload can store
  // its own without overwriting the one running.
  UnloadCallback callback = std::move(UnloadTasksCallback);
  UnloadTasksCallback = nullptr;
  // Cleared before the callback, so that records the callback makes are kept.
  _screenDetails.reset();
  if (callback) callback();
}

// Dispose comes first, so no listener hears of the unloading. It leaves the record list in place,
// which UnloadAllScreens needs to find the scenes.
void ScreenManager::DestroyManager(UnloadCallback callbackOnComplete) {
  Dispose();
  UnloadAllScreens([this, callbackOnComplete = std::move(callbackOnComplete)] {
    _screenDetails.reset();
    if (callbackOnComplete) callbackOnComplete();
  });
}

void ScreenManager::Dispose() {
  UnsubscribeFromWindowManager();
  _preloaded = false;
  WindowManager.Reset();
  _activeScreen.reset();
  _oldScreen.reset();
  _nextScreenName.reset();
  // Listeners are dropped before the signal is destroyed. A later call to OnScreenChangedSignal
  // makes a new, empty one, so earlier listeners must connect again.
  if (_screenChangedSignal) _screenChangedSignal->Clear();
  _screenChangedSignal.reset();
  if (_preloadCompleteSignal) _preloadCompleteSignal->Clear();
  _preloadCompleteSignal.reset();
  if (_screenStartChangingSignal) _screenStartChangingSignal->Clear();
  _screenStartChangingSignal.reset();
}

// ---- windows ----

void ScreenManager::SubscribeToWindowManager() {
  zindle::WindowManager* windows = WindowManager.Get();
  if (windows == nullptr) return;
  if (auto* events = windows->OnWindowEventSignal()) events->Connect(this, &ScreenManager::OnWindowEvent);
  if (auto* occlusion = windows->OnViewOcclusionChangeSignal()) {
    occlusion->Connect(this, &ScreenManager::OnViewOcclusionChange);
  }
  // Remembered separately because WindowManager is a public field that may be pointed elsewhere;
  // disconnecting must reach the manager that was connected.
  _subscribedWindowManager = windows;
}

void ScreenManager::UnsubscribeFromWindowManager() {
  // The reference is cleared at once, so a second call does nothing. Both Dispose and OnDestroy
  // call this.
  zindle::WindowManager* windows = _subscribedWindowManager.Get();
  _subscribedWindowManager.Reset();
  if (windows == nullptr) return;
  if (auto* events = windows->OnWindowEventSignal()) events->Disconnect(this, &ScreenManager::OnWindowEvent);
  if (auto* occlusion = windows->OnViewOcclusionChangeSignal()) {
    occlusion->Disconnect(this, &ScreenManager::OnViewOcclusionChange);
  }
}

void ScreenManager::OnWindowEvent(WindowEventType eventType, WindowDetailPtr windowDetail) {
  // Held as a reference because the listener below may destroy the controller, which is why it is
  // tested again afterwards.
  const engine::Ref<BaseScreenController> controller = ActiveSceneController();
  if (!controller) return;
  // A controller opts in by also implementing the interface. It gets events during a change too;
  // only the focus is held back.
  if (auto* listener = dynamic_cast<IWindowManagerUpdateCallback*>(controller.Get())) {
    listener->OnWindowManagerUpdate(eventType, windowDetail);
  }
  // During a change the end of the change sets the focus.
  if (_changingState || !controller) return;
  // With two windows open, closing one leaves the focus off; it returns only with AllClosed.
  if (eventType == WindowEventType::Opening) controller->SetFocus(false);
  if (eventType == WindowEventType::AllClosed) controller->SetFocus(true);
}

void ScreenManager::OnViewOcclusionChange(bool occluded) {
  if (occluded == _occluded) return;
  // Stored before the check for a running change, because the end of the change reads it from
  // here.
  _occluded = occluded;
  if (_changingState) return;
  if (BaseScreenController* controller = ActiveSceneController()) controller->SetOccluded(occluded);
}

// ---- engine hooks ----

void ScreenManager::Awake() {
  AServiceManager<ScreenManager>::Awake();
  // PreloadTime selects a single starting point for preloading: here, Start, the loading
  // coroutine, the first change or a manual call.
  if (PreloadTime == ScreensPreloadTime::OnAwake) StartCoroutine(PreloadRoutine({}));
  SubscribeToWindowManager();
}

void ScreenManager::Start() {
  if (PreloadTime == ScreensPreloadTime::OnStart) StartCoroutine(PreloadRoutine({}));
}

void ScreenManager::Update() {
  // Reacts to the release of the key, and each release goes to one receiver at most. Without an
  // active controller it is dropped, even if a window is open.
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  BaseScreenController* controller = ActiveSceneController();
  if (controller == nullptr) return;
  // The screen has focus only while no window is open.
  if (controller->HasFocus()) {
    controller->HandleBackKeyPress();
    return;
  }
  zindle::WindowManager* windows = WindowManager.Get();
  if (windows != nullptr && windows->WindowDetailInFocus()) windows->HandleBackKeyPress();
}

void ScreenManager::OnDestroy() {
  // The signals would otherwise go on calling a destroyed manager when the window manager outlives
  // it.
  UnsubscribeFromWindowManager();
  AServiceManager<ScreenManager>::OnDestroy();
}

}  // namespace zindle
