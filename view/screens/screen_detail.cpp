/*
 * Runs a screen's scene through loading, set-up, reload and unloading as coroutines that advance
 * frame by frame. The loading and unloading flags act as a lock: a step that finds either one set
 * backs out. A load fills LoadedScene first, then SetupScreen finds or makes the controller, and
 * only afterwards does the calling routine mark the record loaded and dispatch the result. Since
 * the routines hold a shared pointer to the record, it must be owned by a shared_ptr before any of
 * them is started.
 */
#include "view/screens/screen_detail.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_manager.h"

namespace zindle {

namespace {

// The scene can be missing, invalid or not fully loaded even after its operation has ended, so all
// three are checked, null first.
bool Usable(const engine::Scene* scene) { return scene != nullptr && scene->IsValid() && scene->isLoaded(); }

}  // namespace

ScreenDetail::ScreenDetail(std::string screenName, ScreenPreloadType preloadSetting)
    : ScreenName(std::move(screenName)),
      PreloadSetting(preloadSetting),
      _onScreenLoadResultSignal(std::make_unique<LoadResultSignal>()) {}

ScreenDetail::~ScreenDetail() = default;

// A call during a running load starts nothing new; the caller learns the outcome from the
// load-result signal.
bool ScreenDetail::LoadScreen(ScreenManager* screenManager, bool hideLoadedScreen) {
  if (_isLoaded) return true;
  if (screenManager == nullptr) throw std::invalid_argument("[ScreenDetail] LoadScreen() - the screen manager is null");
  if (!_isLoading) _loadingCoroutine = screenManager->StartCoroutine(LoadRoutine(shared_from_this(), hideLoadedScreen));
  return false;
}

void ScreenDetail::PreloadScene(ScreenManager* screenManager) {
  if (screenManager == nullptr) throw std::invalid_argument("[ScreenDetail] PreloadScene() - the screen manager is null");
  _loadingCoroutine = screenManager->StartCoroutine(PreloadRoutine(shared_from_this()));
}

// Starts no coroutine on the manager, unlike LoadScreen: the caller receives the routine and has
// to run it.
engine::Routine ScreenDetail::ReloadScene(ScreenManager* screenManager, ReloadMode mode) {
  (void)screenManager;
  (void)mode;
  return ReloadRoutine(shared_from_this());
}

void ScreenDetail::DisposeScreen(ScreenManager* screenManager, DisposeCallback callback, bool forceUnload) {
  if (_isLoaded && (forceUnload || IsGoingToBeUnloaded(screenManager))) {
    if (screenManager == nullptr) {
      throw std::invalid_argument("[ScreenDetail] DisposeScreen() - the screen manager is null");
    }
    // Deactivation comes before the unload so the hide and active-change hooks run while the
    // controller still exists.
    if (BaseScreenController* controller = ScreenController()) controller->SetActive(false);
    screenManager->StartCoroutine(UnloadRoutine(shared_from_this(), std::move(callback)));
    return;
  }
  if (_isLoaded) {
    if (BaseScreenController* controller = ScreenController()) controller->SetActive(false);
  }
  if (callback) callback(this);
}

// All three conditions are needed to keep a screen. A kept type with PreloadTime Disabled is still
// unloaded, and so is any screen when the manager is null.
bool ScreenDetail::IsGoingToBeUnloaded(const ScreenManager* screenManager) const {
  const bool kept = PreloadSetting != ScreenPreloadType::UnloadOnExit && screenManager != nullptr &&
                    screenManager->PreloadTime != ScreensPreloadTime::Disabled && ScreenManager::PreloadUserTurnedOn();
  return !kept;
}

bool ScreenDetail::SetAsActiveScreen() {
  engine::Scene* scene = LoadedScene.Get();
  if (scene == nullptr) return false;
  engine::SceneManager::SetActiveScene(scene);
  return true;
}

float ScreenDetail::LoadOperationProgress() const {
  if (_loadOperation) return _loadOperation->progress();
  // The operation is dropped once it is done, so this flag carries the 1 from then on.
  return _isLoadOperationFinished ? 1.0f : 0.0f;
}

float ScreenDetail::LoadProgress() const {
  if (_isLoaded) return 1.0f;
  // With the scene loaded (1.0) and set-up at 0.4 this gives (1.0 + 0.4) * 0.5 = 0.7; with the
  // load half done and no set-up yet, 0.25.
  return (LoadOperationProgress() + _sceneSetupProgress) * 0.5f;
}

// A second call does nothing, and a routine still running afterwards finds no signal and skips its
// dispatch.
void ScreenDetail::Destroy() {
  if (!_onScreenLoadResultSignal) return;
  _onScreenLoadResultSignal->Clear();
  _onScreenLoadResultSignal.reset();
}

void ScreenDetail::DispatchLoadResult() {
  if (_onScreenLoadResultSignal) _onScreenLoadResultSignal->Emit(this);
}

void ScreenDetail::ClearSceneState() {
  LoadedScene.Reset();
  _isLoaded = false;
  _rootGameObjects.clear();
  _screenController.Reset();
}

// ---- loading ----

engine::Routine ScreenDetail::LoadRoutine(std::shared_ptr<ScreenDetail> self, bool hideLoadedScreen) {
  // self keeps the record alive while its routine runs.
  (void)self;
  while (!_isLoaded) {
    co_await DoLoadScreen(ScreenName, hideLoadedScreen);
    if (LoadedScene) _isLoaded = true;
    DispatchLoadResult();
    // A failed attempt ends the loop after its dispatch; a new LoadScreen call is needed to try
    // again.
    if (_loadError) co_return;
    // Still loading or unloading (the attempt did nothing): try again next frame.
    if (!_isLoaded) co_await engine::NextFrame{};
  }
}

engine::Routine ScreenDetail::PreloadRoutine(std::shared_ptr<ScreenDetail> self) {
  (void)self;
  co_await DoLoadScreen(ScreenName, true);
  if (LoadedScene) _isLoaded = true;
  DispatchLoadResult();
}

// The name is taken by value because callers pass ScreenName itself, which is overwritten below.
engine::Routine ScreenDetail::DoLoadScreen(std::string sceneName, bool hideLoadedScreen) {
  if (_isLoading || _isUnloading) {
    _loadingCoroutine = engine::Coroutine();
    co_return;
  }
  _loadError = false;
  _isLoading = true;
  ScreenName = std::move(sceneName);
  // An unregistered name gives no operation: the load cannot start.
  _loadOperation = engine::SceneManager::LoadSceneAsync(ScreenName, engine::LoadSceneMode::Additive);
  // Remembered because the operation is reset before the check. Without it, a load that never
  // started could pick up a loaded scene of the same name.
  const bool started = _loadOperation != nullptr;
  while (_loadOperation && !_loadOperation->isDone()) co_await engine::NextFrame{};

  _isLoadOperationFinished = true;
  _loadOperation.reset();
  engine::Scene* scene = started ? engine::SceneManager::GetSceneByName(ScreenName) : nullptr;
  if (!Usable(scene)) {
    LoadedScene.Reset();
    _isLoaded = false;
    _isLoading = false;
    _loadError = true;
    _loadingCoroutine = engine::Coroutine();
    co_return;
  }
  LoadedScene = scene;
  engine::Routine setup = SetupScreen(scene, hideLoadedScreen);
  while (setup.Step()) co_await engine::NextFrame{};
  _loadingCoroutine = engine::Coroutine();
}

engine::Routine ScreenDetail::SetupScreen(engine::Scene* loadedScene, bool hideLoadedScreen) {
  const engine::Ref<engine::Scene> scene(loadedScene);
  _rootGameObjects.clear();
  _screenController.Reset();
  if (loadedScene != nullptr) {
    for (engine::GameObject* root : loadedScene->GetRootGameObjects()) _rootGameObjects.emplace_back(root);
  }
  // Only root objects are searched, and the first one with a controller wins.
  for (const auto& root : _rootGameObjects) {
    engine::GameObject* go = root.Get();
    if (go == nullptr) continue;
    if (auto* controller = go->GetComponent<BaseScreenController>()) {
      _screenController = controller;
      break;
    }
  }
  _sceneSetupProgress = 0.4f;

  if (!_screenController && scene) {
    // Every loaded screen has a controller, so the manager never has to ask.
    engine::GameObject* go = engine::GameObject::Create(ScreenControllerGameObjName);
    engine::SceneManager::MoveGameObjectToScene(go, scene.Get());
    _screenController = go->AddComponent<BaseScreenController>();
    _sceneSetupProgress = 1.0f;
    co_await engine::NextFrame{};
  }

  _isLoading = false;
  if (BaseScreenController* controller = ScreenController()) {
    // Hiding precedes the first step of InitializeScreen. Either flag is enough, so passing false
    // still hides a screen whose HideScreenOnLoad is set.
    if (hideLoadedScreen || controller->HideScreenOnLoad) controller->HideScreenAfterLoad();
    engine::Routine init = controller->InitializeScreen();
    // The routine belongs to the controller: it is not stepped once the controller is gone.
    while (_screenController && init.Step()) co_await engine::NextFrame{};
  }
  _sceneSetupProgress = 1.0f;
}

// ---- reloading ----

engine::Routine ScreenDetail::ReloadRoutine(std::shared_ptr<ScreenDetail> self) {
  (void)self;
  if (_isLoading || _isUnloading || !LoadedScene) co_return;

  engine::Scene* oldScene = LoadedScene.Get();
  // Read before the unload starts, since ClearSceneState drops the reference and the search below
  // needs the old hash.
  const int oldHash = oldScene->GetHashCode();
  _unloadOperation = engine::SceneManager::UnloadSceneAsync(oldScene);
  _isUnloading = true;
  ClearSceneState();
  _isLoading = true;
  _loadError = false;
  _loadOperation = engine::SceneManager::LoadSceneAsync(ScreenName, engine::LoadSceneMode::Additive);

  // One wait covers both operations: if the load takes three frames and the unload five, this goes
  // on after five, not eight.
  while ((_loadOperation && !_loadOperation->isDone()) || (_unloadOperation && !_unloadOperation->isDone())) {
    co_await engine::NextFrame{};
  }
  _loadOperation.reset();
  _unloadOperation.reset();
  _isUnloading = false;

  // The new scene has the same name as the old one; its hash tells it apart.
  engine::Scene* found = nullptr;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    engine::Scene* candidate = engine::SceneManager::GetSceneAt(i);
    if (candidate->name() == ScreenName && candidate->GetHashCode() != oldHash) {
      found = candidate;
      break;
    }
  }
  if (!Usable(found)) {
    LoadedScene.Reset();
    _isLoading = false;
    _isLoaded = false;
    co_return;
  }
  LoadedScene = found;
  // SetupScreen clears the loading flag itself, so only the loaded flag is left to set here.
  co_await SetupScreen(found, false);
  _isLoaded = true;
  DispatchLoadResult();
}

// ---- unloading ----

engine::Routine ScreenDetail::UnloadRoutine(std::shared_ptr<ScreenDetail> self, DisposeCallback callback) {
  (void)self;
  co_await DoUnloadScene(std::move(callback));
}

engine::Routine ScreenDetail::DoUnloadScene(DisposeCallback callback) {
  if (_isLoading || _isUnloading || !LoadedScene) {
    // The callback runs even when there is nothing to unload, so a caller waiting on it is not
    // left hanging.
    if (callback) callback(this);
    co_return;
  }
  _isUnloading = true;
  _unloadOperation = engine::SceneManager::UnloadSceneAsync(LoadedScene.Get());
  // The record reads as not loaded from here on, though the engine may need more frames to finish
  // the unload.
  ClearSceneState();
  while (_unloadOperation && !_unloadOperation->isDone()) co_await engine::NextFrame{};
  _isUnloading = false;
  _unloadOperation.reset();
  // Called last, with the unloading flag already cleared, so the callback can start a new load of
  // this record.
  if (callback) callback(this);
}

}  // namespace zindle
