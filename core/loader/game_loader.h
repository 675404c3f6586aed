#pragma once
// The boot scene's loader: brings the game up from the boot scene. It loads the optional loader
// scene (the one with the progress display), then every scene of the list additively, one after
// another, lets root objects of those scenes run their loading routines, runs the game's
// initialisation, opens the first screen and unloads the loader and boot scenes.
//
// Progress is one weighted fraction over all of that: each taking-part scene weighs its
// LoadPercentageWeight (half for the load and half for its loading routines when it runs them),
// the initialisation InitializePercentageWeight.
//
// The game derives from it and supplies InitializeGame (which must raise InitializationProgress to
// 1) and OpenFirstScreen (waited for before the boot scenes go).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/i_has_loading_coroutine.h"
#include "core/loader/loader_display.h"
#include "core/loader/scene_load_list.h"
#include "core/loader/scene_setup.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace zindle {

class GameLoader : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // Whether the application keeps running in the background once loading is over (it always
  // does while loading).
  bool ApplicationRunInBackground = false;
  // Unload the boot scene (the scene of this component) at the end.
  bool UnloadSelf = true;
  // The background-loading priority set before each scene load, respectively unload.
  engine::ThreadPriority LoadThreadPriority = engine::ThreadPriority::Low;
  engine::ThreadPriority UnloadThreadPriority = engine::ThreadPriority::Low;
  float InitializePercentageWeight = 1.0f;
  // The scene holding the progress display; empty means none.
  std::string LoaderScreenName;
  // The scene list; when unset, LegacySceneLoadList is used.
  engine::Ref<SceneLoadList> SceneLoadListObject;
  std::vector<SceneSetup> LegacySceneLoadList;

  // 0 to 1; InitializeGame raises it, and loading goes on once it reaches 1.
  float InitializationProgress = 0.0f;

  const std::vector<SceneSetup>& SceneSetups() const;

  // Keeps the application running in the background and the screen awake, and starts LoadScenes.
  void Start() override;
  // Stops the loading routines of scene objects that were destroyed meanwhile, before they could
  // resume on a dead object.
  void Update() override;

  // Load a scene additively, respectively unload it, and call the callback (may be empty) once the
  // operation is done. A scene that cannot be loaded or unloaded is logged and counts as done.
  engine::Routine LoadAsync(std::string sceneName, Action callback = nullptr);
  engine::Routine UnloadAsync(std::string sceneName, Action callback = nullptr);

  // Set the background-loading priority and start the engine's operation (kept as the current
  // one) without waiting.
  void StartLoadOperationAdditive(const std::string& sceneName);
  void StartLoadOperationSingle(const std::string& sceneName);
  void StartLoadOperation(const std::string& sceneName, engine::LoadSceneMode mode);
  void StartUnloadOperation(const std::string& sceneName);

  // Passes a fraction to the display, when there is one.
  void OnProgressChange(float progress, bool isDone);

  // The loader's main routine (running from the first frame until the first screen is open).
  const engine::Coroutine& LoadScenesCoroutine() const { return _loadScenesCoroutine; }

 protected:
  // The base has nothing to initialise: it sets InitializationProgress to 1 and ends.
  virtual engine::Routine InitializeGame();
  // The base has no first screen: it waits one frame.
  virtual engine::Routine OpenFirstScreen();

  engine::Routine LoadScenes();

 private:
  struct LoadingObject {
    engine::Ref<IHasLoadingCoroutine> target;
    engine::Coroutine routine;
  };

  // Shows p when it differs from the fraction shown last.
  void ShowPercentage(float p);
  // The share of the whole that weight w stands for (0 when nothing weighs anything).
  float Share(float weight) const;
  void StopDeadLoadingRoutines();

  std::shared_ptr<engine::AsyncOperation> _operation;
  engine::Ref<LoaderDisplay> _loaderDisplay;
  bool _isLoaderDisplayNotNull = false;
  float _totalWeight = 0.0f;
  float _currentWeight = 0.0f;
  float _currentPercentage = 0.0f;
  engine::Coroutine _loadScenesCoroutine;
  std::vector<LoadingObject> _loadingObjects;
};

}  // namespace zindle
