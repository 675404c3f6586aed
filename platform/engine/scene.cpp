/*
 * Runs completion callbacks of asynchronous operations and gives static access to the scenes of
 * the current player. The factories, the scene list and the active scene live in Player;
 * SceneManager looks the player up on each call, checks the arguments, then edits that state or
 * hands the work to QueueLoad and QueueUnload. Changes ask for the player through RequireCurrent,
 * while lookups use Current() and mostly answer false, null or zero without one. A root object is
 * recorded twice, in its scene's roots_ and in its own scene_, and the two must agree.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace engine {

Scene::Scene(std::string name) : Object(std::move(name)) {}

Scene::~Scene() = default;

// Returns a fresh list in root order, so a caller may move or reparent objects while walking it
// without disturbing roots_.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->GetGameObject());
  return out;
}

// A callback added after completion runs inside this call and is not stored, since Complete() will
// not go through the list again. An empty callback is dropped here, so the list holds callable
// ones only.
void AsyncOperation::OnCompleted(Callback callback) {
  if (!callback) return;
  if (done_) {
    try {
      callback(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("[AsyncOperation] a completion callback threw: ") + e.what());
    }
    return;
  }
  callbacks_.push_back(std::move(callback));
}

// Later calls return at once, which keeps each callback to a single run.
void AsyncOperation::Complete() {
  if (done_) return;
  // Progress and the done flag are set before any callback runs, so callbacks read a finished
  // operation.
  progress_ = 1.0f;
  done_ = true;
  // The list is taken out before the loop. A callback that calls OnCompleted() finds done_ set and
  // has its new callback run at once, so nothing is appended to the vector being walked.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) {
    try {
      cb(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("[AsyncOperation] a completion callback threw: ") + e.what());
    }
  }
}

void SceneManager::RegisterScene(const std::string& name, Factory factory) {
  Player& p = Player::RequireCurrent("SceneManager", "RegisterScene()");
  if (name.empty()) throw std::invalid_argument("[SceneManager] RegisterScene() - a scene needs a name");
  if (!factory) throw std::invalid_argument("[SceneManager] RegisterScene() - scene '" + name + "' has no factory");
  // emplace does not replace an existing entry, so a duplicate name leaves the first factory in
  // place and only reports false in second.
  if (!p.sceneFactories_.emplace(name, std::move(factory)).second) {
    throw std::invalid_argument("[SceneManager] RegisterScene() - scene '" + name + "' is already registered");
  }
}

bool SceneManager::IsSceneRegistered(const std::string& name) {
  Player* p = Player::Current();
  return p != nullptr && p->sceneFactories_.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  // The last argument tells the synchronous load (true) from the polled one (false); the operation
  // QueueLoad returns is dropped here.
  Player::RequireCurrent("SceneManager", "LoadScene()").QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return Player::RequireCurrent("SceneManager", "LoadSceneAsync()").QueueLoad(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  Player& p = Player::RequireCurrent("SceneManager", "UnloadSceneAsync()");
  for (const auto& s : p.scenes_) {
    // Scenes still loading or already unloading are passed over. With two loaded scenes of one
    // name, a first call picks the earlier one and a second call, once that one is marked as
    // unloading, picks the later.
    if (s->name() == name && s->loaded_ && !s->unloading_) return p.QueueUnload(s.get());
  }
  Log::Error("[SceneManager] UnloadSceneAsync() - scene '" + name + "' is not loaded");
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  return Player::RequireCurrent("SceneManager", "UnloadSceneAsync()").QueueUnload(scene);
}

Scene* SceneManager::GetActiveScene() {
  Player* p = Player::Current();
  return p != nullptr ? p->activeScene_ : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  Player* p = Player::Current();
  // The persistent scene is refused by name of its pointer, apart from the loaded check, so it
  // cannot become the target for new objects.
  if (p == nullptr || scene == nullptr || scene == p->persistent_.get() || !p->IsLoadedScene(scene)) return false;
  p->activeScene_ = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  Player* p = Player::Current();
  if (p == nullptr) return nullptr;
  for (const auto& s : p->scenes_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

int SceneManager::sceneCount() {
  Player* p = Player::Current();
  return p != nullptr ? static_cast<int>(p->scenes_.size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
  Player* p = Player::Current();
  // The sign is tested before the cast to size_t below, where -1 would turn into a huge index.
  // Having no player counts as out of range too.
  if (p == nullptr || index < 0 || index >= static_cast<int>(p->scenes_.size())) {
    throw std::out_of_range("[SceneManager] GetSceneAt() - index " + std::to_string(index) + " is out of range");
  }
  return p->scenes_[static_cast<std::size_t>(index)].get();
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
  Player& p = Player::RequireCurrent("SceneManager", "MoveGameObjectToScene()");
  if (object == nullptr || !object->IsAlive()) {
    throw std::invalid_argument("[SceneManager] MoveGameObjectToScene() - the object is null");
  }
  if (object->GetTransform()->parent() != nullptr) {
    throw std::invalid_argument("[SceneManager] MoveGameObjectToScene() - '" + object->Name() + "' is not a root object");
  }
  // A scene whose factory is still running is accepted as well, so a factory can move objects into
  // the scene it builds.
  const bool building = scene != nullptr && scene->held_ && !scene->unloading_;
  if (scene == nullptr || (!p.IsLoadedScene(scene) && !building)) {
    throw std::invalid_argument("[SceneManager] MoveGameObjectToScene() - the scene is not loaded");
  }
  // Returning here keeps the object's place among the roots; going on would move it to the end.
  if (object->scene_ == scene) return;
  // Read before the move, because the answer is compared with the one under the new scene to
  // decide whether the subtree needs a refresh.
  const bool was = object->activeInHierarchy();
  if (object->scene_ != nullptr) {
    auto& roots = object->scene_->roots_;
    // Must happen while scene_ still names the old scene, or its roots_ would keep a stale entry.
    roots.erase(std::remove(roots.begin(), roots.end(), object->GetTransform()), roots.end());
  }
  object->scene_ = scene;
  scene->roots_.push_back(object->GetTransform());
  if (was != object->activeInHierarchy()) p.RefreshSubtree(object);
}

}  // namespace engine
