#include "core/loader/game_loader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace zindle {

namespace {

// Equal within float rounding, the way the engine's maths compares fractions.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The most recent loaded scene of that name: the one a load has just brought in, also when the
// list names a scene twice.
engine::Scene* LatestLoadedScene(const std::string& name) {
  for (int i = engine::SceneManager::sceneCount(); i-- > 0;) {
    engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
    if (scene != nullptr && scene->isLoaded() && scene->name() == name) return scene;
  }
  return nullptr;
}

}  // namespace

const std::vector<SceneSetup>& GameLoader::SceneSetups() const {
  if (const SceneLoadList* list = SceneLoadListObject.Get()) return list->ScenesToLoad;
  return LegacySceneLoadList;
}

void GameLoader::Start() {
  // Loading keeps going while the player looks away, and the screen must not dim on a long load.
  engine::Application::SetRunInBackground(true);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  _loadScenesCoroutine = StartCoroutine(LoadScenes());
}

void GameLoader::Update() { StopDeadLoadingRoutines(); }

void GameLoader::StopDeadLoadingRoutines() {
  // Runs before routines resume in a frame, and objects die at the end of a frame, so a routine
  // of a destroyed object is stopped before it could touch it.
  for (LoadingObject& entry : _loadingObjects) {
    if (entry.routine.IsRunning() && !entry.target) StopCoroutine(entry.routine);
  }
  std::erase_if(_loadingObjects, [](const LoadingObject& entry) { return !entry.routine.IsRunning(); });
}

float GameLoader::Share(float weight) const { return _totalWeight > 0.0f ? weight / _totalWeight : 0.0f; }

void GameLoader::ShowPercentage(float p) {
  if (Approximately(p, _currentPercentage)) return;
  _currentPercentage = p;
  OnProgressChange(p, false);
}

void GameLoader::OnProgressChange(float progress, bool isDone) {
  (void)isDone;
  if (!_isLoaderDisplayNotNull) return;
  if (LoaderDisplay* display = _loaderDisplay.Get()) display->SetPercentage(progress);
}

void GameLoader::StartLoadOperationAdditive(const std::string& sceneName) {
  StartLoadOperation(sceneName, engine::LoadSceneMode::Additive);
}

void GameLoader::StartLoadOperationSingle(const std::string& sceneName) {
  StartLoadOperation(sceneName, engine::LoadSceneMode::Single);
}

void GameLoader::StartLoadOperation(const std::string& sceneName, engine::LoadSceneMode mode) {
  engine::Application::SetBackgroundLoadingPriority(LoadThreadPriority);
  _operation = engine::SceneManager::LoadSceneAsync(sceneName, mode);
}

void GameLoader::StartUnloadOperation(const std::string& sceneName) {
  engine::Application::SetBackgroundLoadingPriority(UnloadThreadPriority);
  _operation = engine::SceneManager::UnloadSceneAsync(sceneName);
}

engine::Routine GameLoader::LoadAsync(std::string sceneName, Action callback) {
  co_await engine::NextFrame{};
  StartLoadOperationAdditive(sceneName);
  // Held here: an unload started meanwhile replaces the current operation.
  const std::shared_ptr<engine::AsyncOperation> operation = _operation;
  if (!operation) {
    engine::Log::Error("[GameLoader] LoadAsync - scene '" + sceneName + "' could not be loaded; going on without it");
  } else {
    bool shown = false;
    float lastShown = 0.0f;
    while (!operation->isDone()) {
      const float p = _currentPercentage + operation->progress() * Share(_currentWeight);
      if (!shown || !Approximately(p, lastShown)) {
        OnProgressChange(p, false);
        lastShown = p;
        shown = true;
      }
      co_await engine::NextFrame{};
    }
  }
  _currentPercentage += Share(_currentWeight);
  if (callback) callback();
}

engine::Routine GameLoader::UnloadAsync(std::string sceneName, Action callback) {
  co_await engine::NextFrame{};
  StartUnloadOperation(sceneName);
  const std::shared_ptr<engine::AsyncOperation> operation = _operation;
  if (!operation) {
    engine::Log::Error("[GameLoader] UnloadAsync - scene '" + sceneName + "' could not be unloaded");
  } else {
    while (!operation->isDone()) co_await engine::NextFrame{};
  }
  if (callback) callback();
}

engine::Routine GameLoader::InitializeGame() {
  InitializationProgress = 1.0f;
  co_return;
}

engine::Routine GameLoader::OpenFirstScreen() { co_await engine::NextFrame{}; }

engine::Routine GameLoader::LoadScenes() {
  if (!LoaderScreenName.empty()) {
    co_await LoadAsync(LoaderScreenName);
    if (engine::Scene* loaderScene = LatestLoadedScene(LoaderScreenName)) {
      engine::SceneManager::SetActiveScene(loaderScene);
      for (engine::GameObject* root : loaderScene->GetRootGameObjects()) {
        if (LoaderDisplay* display = root->GetComponent<LoaderDisplay>()) {
          _loaderDisplay = display;
          _isLoaderDisplayNotNull = true;
          break;
        }
      }
    }
  }

  // A copy: the list asset may change or go while scenes load.
  const std::vector<SceneSetup> setups = SceneSetups();
  _currentPercentage = 0.0f;
  _totalWeight = InitializePercentageWeight;
  for (const SceneSetup& setup : setups) {
    if (setup.TakesPart()) _totalWeight += setup.LoadPercentageWeight;
  }

  for (const SceneSetup& setup : setups) {
    if (!setup.TakesPart()) continue;
    _currentWeight = setup.LoadPercentageWeight;
    const float percentageAfterScene = _currentPercentage + Share(_currentWeight);
    // The load fills half of the scene's share, its loading routines the other half.
    if (setup.RunLoadingCoroutines) _currentWeight /= 2.0f;

    co_await LoadAsync(setup.SceneName);

    if (setup.RunLoadingCoroutines) {
      std::vector<engine::Ref<IHasLoadingCoroutine>> loaders;
      if (engine::Scene* scene = LatestLoadedScene(setup.SceneName)) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
          IHasLoadingCoroutine* loader = root->GetComponent<IHasLoadingCoroutine>();
          if (loader == nullptr) continue;
          loaders.emplace_back(loader);
          engine::Coroutine routine = StartCoroutine(loader->LoadingCoroutine());
          if (routine.IsRunning()) _loadingObjects.push_back({engine::Ref<IHasLoadingCoroutine>(loader), routine});
        }
      }
      if (!loaders.empty()) {
        const float percentageAfterLoad = _currentPercentage;
        const auto count = static_cast<float>(loaders.size());
        float sum = 0.0f;
        do {
          sum = 0.0f;
          // One destroyed on the way has nothing left to do.
          for (const auto& loader : loaders) sum += loader ? loader->GetLoadingProgress() : 1.0f;
          ShowPercentage(Lerp(percentageAfterLoad, percentageAfterScene, sum / count));
          co_await engine::NextFrame{};
        } while (sum < count);
      }
    }

    _currentPercentage = percentageAfterScene;
    OnProgressChange(_currentPercentage, true);
    co_await engine::NextFrame{};

    if (setup.SetActiveOnLoad) {
      if (engine::Scene* scene = LatestLoadedScene(setup.SceneName)) engine::SceneManager::SetActiveScene(scene);
    }
    if (setup.UnloadAfterActivation) {
      const engine::Coroutine unload = StartCoroutine(UnloadAsync(setup.SceneName));
      if (setup.WaitForUnloadToComplete) co_await unload;
    }
  }

  const float previousPercentage = _currentPercentage;
  InitializationProgress = 0.0f;
  StartCoroutine(InitializeGame());
  do {
    ShowPercentage(previousPercentage + InitializationProgress * Share(InitializePercentageWeight));
    co_await engine::NextFrame{};
  } while (InitializationProgress < 1.0f);
  // The progress usually reaches 1 during the wait: the bar is full before the first screen opens.
  ShowPercentage(previousPercentage + InitializationProgress * Share(InitializePercentageWeight));

  engine::Application::SetRunInBackground(ApplicationRunInBackground);

  co_await OpenFirstScreen();

  // Neither is waited for: the boot scene takes this loader with it.
  if (!LoaderScreenName.empty()) StartCoroutine(UnloadAsync(LoaderScreenName));
  if (UnloadSelf) {
    if (engine::Scene* boot = GetGameObject()->scene()) StartCoroutine(UnloadAsync(boot->name()));
  }
}

}  // namespace zindle
