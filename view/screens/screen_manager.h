#pragma once
// The screen manager: exactly one screen (a scene loaded next to the permanent ones, holding one
// screen controller) is active at a time, and this service changes it. A change loads or reloads
// the new screen's scene through its record, lets an optional transition close the old screen and
// animate, activates and prepares the new screen, disposes of the old one (unloading its scene or
// keeping it), and tells the listeners. The manager also preloads screens, sends the back key to
// the focused screen or window, and keeps the active screen's focus and occlusion in step with
// the windows.
//
// A change that fails to load its screen ends the change: the error is logged, the manager is idle
// again and the screen that was active stays active (with its focus and occlusion brought up to
// date). Focus and occlusion reports that arrive during a change are applied at its end.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/loader/i_has_loading_coroutine.h"
#include "platform/engine/application.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/signals/signal.h"
#include "view/screens/screen_detail.h"
#include "view/screens/screen_types.h"
#include "view/windows/window_manager.h"

namespace zindle {

class BaseScreenController;
class IScreenTransitionManager;

// A screen controller that wants every window event.
class IWindowManagerUpdateCallback {
 public:
  virtual ~IWindowManagerUpdateCallback() = default;
  virtual void OnWindowManagerUpdate(WindowEventType eventType, WindowDetailPtr windowDetail) = 0;
};

class ScreenManager : public AServiceManager<ScreenManager>, public IHasLoadingCoroutine {
 public:
  using ScreenChangedSignal = engine::Signal<const std::string&>;
  using PreloadCompleteSignal = engine::Signal<>;
  using ScreenStartChangingSignal = engine::Signal<const ScreenChangingData&>;
  using PreloadResultCallback = std::function<void(bool)>;
  using UnloadCallback = std::function<void()>;

  static inline const std::string Prefix = "Vexa_Screen_";
  static inline const std::string PreloadTurnedOnName = "PreloadTurnedOn";

  ScreenManager();
  ~ScreenManager() override;

  // ---- editor data ----
  // Fetch the transition service for each change.
  bool UseTransitionManager = true;
  engine::Ref<zindle::WindowManager> WindowManager;
  engine::ThreadPriority DefaultLoadThreadPriority = engine::ThreadPriority::High;
  // Frames waited after a fresh load before the new screen is activated.
  int ScreenLoadToShowDelay = 0;
  ScreensPreloadTime PreloadTime = ScreensPreloadTime::OnFirstScreenChange;
  std::vector<ScreenPreloadSettings> ScreenPreloadSetting;
  // Frames a preload waits for its Preload screens before it gives up on the ones still loading.
  int PreloadTimeoutFrames = 600;

  // ---- countdown of UnloadAllScreens ----
  int UnloadTasksToComplete = 0;
  UnloadCallback UnloadTasksCallback;

  // The preference "Vexa_Screen_PreloadTurnedOn": on only when it holds exactly 1 (default 1).
  static bool PreloadUserTurnedOn();
  static void SetPreloadUserTurnedOn(bool value);

  // The active screen's name; absent before the first change.
  std::optional<std::string> CurrentScreenID() const;
  BaseScreenController* ActiveSceneController() const;
  // The target of the running change; absent while idle.
  const std::optional<std::string>& NextScreenName() const { return _nextScreenName; }
  bool IsChangingScreen() const { return _changingState; }
  const ScreenDetailPtr& ActiveScreen() const { return _activeScreen; }
  const ScreenDetailPtr& OldScreen() const { return _oldScreen; }
  // Every record in creation order; absent once everything was unloaded.
  const std::optional<std::vector<ScreenDetailPtr>>& ScreenDetails() const { return _screenDetails; }

  bool Preloaded() const { return _preloaded; }
  // Setting true also dispatches the preload-complete signal when it exists.
  void SetPreloaded(bool value);

  // Each signal is made at its first read.
  ScreenChangedSignal& OnScreenChangedSignal();
  ScreenStartChangingSignal& OnScreenStartChangingSignal();
  PreloadCompleteSignal& OnPreloadCompleteSignal();
  bool HasScreenChangedSignal() const { return _screenChangedSignal != nullptr; }

  // False, and nothing happens, for an empty name or while a change runs.
  bool ChangeScreen(const std::string& sceneName, ScreenParams list = {});
  // The same, disposing of the old screen before the new one loads.
  bool ChangeScreenWaitForUnload(const std::string& sceneName, ScreenParams list = {});

  // Manual preloading; any other PreloadTime answers false at once.
  void PreloadScreens(PreloadResultCallback onPreloadResult);
  engine::Routine LoadingCoroutine() override;
  float GetLoadingProgress() const override;

  // The first record of that name, made (UnloadOnExit) when there is none.
  ScreenDetailPtr GetScreenDetail(const std::string& screenName);

  void UnloadManager(UnloadCallback callbackOnComplete);
  // Unloads every screen; the callback comes once, after the last unload.
  void UnloadAllScreens(UnloadCallback callbackOnComplete);
  void DestroyManager(UnloadCallback callbackOnComplete);
  void Dispose();

  // ---- engine hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void OnWindowEvent(WindowEventType eventType, WindowDetailPtr windowDetail);
  void OnViewOcclusionChange(bool occluded);
  void OnScreenUnloaded(ScreenDetail* screenDetail);

 private:
  bool BeginChange(const std::string& sceneName, bool waitForUnload, ScreenParams list);
  engine::Routine ChangeScreenGuarded(std::string sceneName, int loadDelay, ScreenParams paramList, bool waitForUnload);
  engine::Routine ChangeScreenRoutine(std::string sceneName, int loadDelay, ScreenParams paramList);
  engine::Routine ChangeScreenWaitForUnloadRoutine(std::string sceneName, int loadDelay, ScreenParams paramList);
  // Steps 1 to 5 of a change, shared by both routines: answers whether the active screen was
  // reloaded and whether a transition is prepared.
  engine::Routine BeginChangeSteps(const std::string& sceneName, engine::Ref<IScreenTransitionManager>& transition,
                                   bool& transitionAvailable, bool& reloaded);
  // The steps after the new screen is active, shared by both routines: the transition's new-screen
  // half and animation, the old screen disposed (unless the caller has, as the routine that waits
  // for the unload does), the window root moved, then the opening hooks and the changed signal.
  engine::Routine EndChangeSteps(std::string sceneName, ScreenDetailPtr newScreen,
                                 engine::Ref<BaseScreenController> next,
                                 engine::Ref<IScreenTransitionManager> transition, bool transitionAvailable,
                                 bool disposeOldScreen);
  engine::Routine LoadIfNeeded(ScreenDetailPtr screen, int loadDelay);
  engine::Routine PreloadRoutine(PreloadResultCallback onPreloadResult);
  static engine::Routine StepEachFrame(engine::Routine routine);
  void EndChange();
  // A failed load: logs and leaves the manager idle with previous as the active screen.
  void FailChange(const std::string& sceneName, const ScreenDetailPtr& previous, const ScreenDetailPtr& previousOld,
                  bool reactivate);
  void ApplyFocusAndOcclusion(BaseScreenController* controller);
  void DetachWindowRoot(BaseScreenController* controller);
  void AttachWindowRoot(BaseScreenController* controller);
  void SubscribeToWindowManager();
  void UnsubscribeFromWindowManager();
  void DecrementUnloadTasks();
  std::vector<ScreenDetailPtr>& Details();

  bool _preloaded = false;
  ScreenDetailPtr _activeScreen;
  ScreenDetailPtr _oldScreen;
  std::optional<std::string> _nextScreenName;
  std::optional<std::vector<ScreenDetailPtr>> _screenDetails;
  float _preloadProgress = 0.0f;
  bool _changingState = false;
  bool _occluded = false;
  // The window manager whose signals this manager listens to.
  engine::Ref<zindle::WindowManager> _subscribedWindowManager;
  std::unique_ptr<ScreenChangedSignal> _screenChangedSignal;
  std::unique_ptr<PreloadCompleteSignal> _preloadCompleteSignal;
  std::unique_ptr<ScreenStartChangingSignal> _screenStartChangingSignal;
};

}  // namespace zindle
