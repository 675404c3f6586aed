#pragma once
// Scenes: each is made by a factory registered by name, which builds its objects. A loaded scene's
// objects wake only once the whole scene is built, so wiring done in the factory is seen by Awake.
//
// Asynchronous operations advance at the start of each frame (after the main-thread queue):
//   load:    progress 0.3, 0.6, 0.9 over the three frames after the request; in the frame it
//            reaches 0.9 with allowSceneActivation set (and every earlier load done), the scene
//            is built and woken, progress reads 1 and isDone true; without allowSceneActivation
//            it waits at 0.9
//   unload:  done in the first frame after the request: its objects are destroyed
//            (OnDisable, OnDestroy) and the scene is removed
// A single-mode load unloads every other scene (but the one that survives loads) when it
// activates. The synchronous LoadScene completes at once when called from outside the engine's
// hooks and frames, else at the end of the current frame (the start of the next one when asked
// from a hook outside a frame).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class GameObject;
class Transform;
class Player;

enum class LoadSceneMode { Single, Additive };

class Scene final : public Object {
 public:
  ~Scene() override;

  const std::string& name() const { return Name(); }
  // Built and woken, and not yet unloaded.
  bool isLoaded() const { return loaded_; }
  // Stays the same for the life of the scene; two loads of one name differ.
  int handle() const { return GetInstanceID(); }
  // The same number: what tells a reloaded scene from the one it replaced.
  int GetHashCode() const { return handle(); }
  // Loading or loaded (a scene whose unload was asked for counts until the unload is done). A
  // scene that is gone is freed, so keep a Ref<Scene> across frames: it reads empty then.
  bool IsValid() const { return loaded_ || (held_ && !unloading_); }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Player;
  friend class Transform;
  friend class GameObject;
  friend class SceneManager;
  explicit Scene(std::string name);

  std::vector<Transform*> roots_;
  bool loaded_ = false;
  // Being built: its objects do not wake until the factory is done.
  bool held_ = false;
  bool unloading_ = false;
  bool persistent_ = false;
};

// A scene load or unload, or a resource request, polled over frames.
class AsyncOperation {
 public:
  using Callback = std::function<void(AsyncOperation&)>;
  virtual ~AsyncOperation() = default;

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  // Called once when the operation is done (at once when it already is). Callbacks run on the
  // main thread in the order they were added; one that throws is logged.
  void OnCompleted(Callback callback);

 protected:
  AsyncOperation() = default;
  void Complete();

 private:
  friend class Player;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowSceneActivation_ = true;
  std::vector<Callback> callbacks_;
};

class SceneManager {
 public:
  using Factory = std::function<void(Scene&)>;

  // Throws std::invalid_argument for an empty name, an empty factory or a name already taken,
  // std::logic_error without a current player.
  static void RegisterScene(const std::string& name, Factory factory);
  static bool IsSceneRegistered(const std::string& name);

  // Loads at once (see above). An unregistered name is logged and changes nothing.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Nothing (logged) for an unregistered name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Nothing (logged) when the scene is not loaded, already unloading, or the last loaded scene.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  // The scene new objects go into.
  static Scene* GetActiveScene();
  // False (and nothing changes) for a scene that is not loaded.
  static bool SetActiveScene(Scene* scene);
  // The first scene of that name in load order, loading or loaded; nothing when none.
  static Scene* GetSceneByName(const std::string& name);
  // The scenes loaded or loading, in load order; the scene of objects that survive loads is not
  // among them.
  static int sceneCount();
  // Throws std::out_of_range for a bad index.
  static Scene* GetSceneAt(int index);
  // Moves a root object into another loaded scene. Throws std::invalid_argument for a child
  // object or a scene that is not loaded.
  static void MoveGameObjectToScene(GameObject* object, Scene* scene);
};

}  // namespace engine
