#pragma once
// The record of one screen: it loads, reloads and unloads the screen's scene (additively, through
// the engine's asynchronous scene operations) and finds or makes the scene's controller. Records
// are made and owned by the screen manager, and their routines run on it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/signals/signal.h"
#include "view/screens/screen_types.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace zindle {

class BaseScreenController;
class ScreenManager;

class ScreenDetail : public std::enable_shared_from_this<ScreenDetail> {
 public:
  enum class ReloadMode : int {
    UnloadFullyBeforeLoad = 0,
    UnloadAsyncAndLoadWaitForBoth = 1,
    LoadThenUnloadAsync = 2,
    LoadThenWaitForUnloadAsync = 3,
  };

  using LoadResultSignal = engine::Signal<ScreenDetail*>;
  using DisposeCallback = std::function<void(ScreenDetail*)>;

  static inline const std::string ScreenControllerGameObjName = "ScreenController";

  ScreenDetail(std::string screenName, ScreenPreloadType preloadSetting);
  ~ScreenDetail();
  ScreenDetail(const ScreenDetail&) = delete;
  ScreenDetail& operator=(const ScreenDetail&) = delete;

  // The scene's name and the screen's id.
  std::string ScreenName;
  ScreenPreloadType PreloadSetting;
  // The scene the record holds; empty while it holds none.
  engine::Ref<engine::Scene> LoadedScene;

  // Loaded and set up.
  bool IsLoaded() const { return _isLoaded; }
  bool IsLoading() const { return _isLoading; }
  bool IsUnloading() const { return _isUnloading; }
  // The last load attempt failed.
  bool LoadError() const { return _loadError; }
  BaseScreenController* ScreenController() const { return _screenController.Get(); }
  // Dispatched with the record after each load attempt and after a reload that succeeded; absent
  // after Destroy().
  LoadResultSignal* OnScreenLoadResultSignal() const { return _onScreenLoadResultSignal.get(); }
  const std::vector<engine::Ref<engine::GameObject>>& RootGameObjects() const { return _rootGameObjects; }

  // True when already loaded. Otherwise starts the load routine on the manager unless a load is
  // running, and answers false. The routine's first step (which clears LoadError and starts the
  // engine load) runs before this returns, so no stale LoadError is seen right afterwards.
  bool LoadScreen(ScreenManager* screenManager, bool hideLoadedScreen);
  // One load attempt, the screen starting hidden.
  void PreloadScene(ScreenManager* screenManager);
  // Only UnloadAsyncAndLoadWaitForBoth is used; every mode reloads that way.
  engine::Routine ReloadScene(ScreenManager* screenManager, ReloadMode mode);
  // Deactivates the screen, then unloads its scene (forced, or when the screen is not kept) or
  // keeps it; the callback comes when that is done.
  void DisposeScreen(ScreenManager* screenManager, DisposeCallback callback, bool forceUnload);
  // False only for a kept type while the manager preloads and the preload preference is on.
  bool IsGoingToBeUnloaded(const ScreenManager* screenManager) const;
  // False when no scene is held.
  bool SetAsActiveScreen();

  // 1 when loaded; otherwise the mean of the load operation's and the set-up's progress.
  float LoadProgress() const;
  float LoadOperationProgress() const;

  // Drops the load-result signal with its listeners.
  void Destroy();

  // The steps, for subclasses and tools.
  engine::Routine DoLoadScreen(std::string sceneName, bool hideLoadedScreen);
  engine::Routine SetupScreen(engine::Scene* loadedScene, bool hideLoadedScreen);
  engine::Routine DoUnloadScene(DisposeCallback callback);

 private:
  engine::Routine LoadRoutine(std::shared_ptr<ScreenDetail> self, bool hideLoadedScreen);
  engine::Routine PreloadRoutine(std::shared_ptr<ScreenDetail> self);
  engine::Routine ReloadRoutine(std::shared_ptr<ScreenDetail> self);
  engine::Routine UnloadRoutine(std::shared_ptr<ScreenDetail> self, DisposeCallback callback);
  void DispatchLoadResult();
  void ClearSceneState();

  bool _isLoaded = false;
  bool _isLoadOperationFinished = false;
  bool _isLoading = false;
  bool _isUnloading = false;
  bool _loadError = false;
  std::shared_ptr<engine::AsyncOperation> _loadOperation;
  std::shared_ptr<engine::AsyncOperation> _unloadOperation;
  std::vector<engine::Ref<engine::GameObject>> _rootGameObjects;
  engine::Ref<BaseScreenController> _screenController;
  engine::Coroutine _loadingCoroutine;
  std::unique_ptr<LoadResultSignal> _onScreenLoadResultSignal;
  float _sceneSetupProgress = 0.0f;
};

using ScreenDetailPtr = std::shared_ptr<ScreenDetail>;

}  // namespace zindle
