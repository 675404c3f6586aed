/*
 * Walks and changes the object tree: an object owns its components, reaches its parent through its
 * Transform, and has its activity, scene and pending destruction worked out by climbing to the
 * root. Creation, waking, routines and destruction are handed to the current Player; without one,
 * creating an object throws, while destroy requests do nothing. A new component is constructed
 * with its owner in a thread-local slot, then attached, then registered and refreshed by the
 * player. State changes are stored before the player is told of them.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"

namespace engine {

namespace detail {

// The slot through which AddComponent hands the owner to the Component constructor, which takes no
// argument for it. One per thread, and null outside a construction.
GameObject*& ConstructingOwner() {
  static thread_local GameObject* owner = nullptr;
  return owner;
}

// Answers a separate list, so objects made while a caller walks it do not disturb the walk.
// Entries of the player's list can be null and are passed over.
std::vector<GameObject*> AllObjectsInLoadedScenes() {
  std::vector<GameObject*> out;
  Player* player = Player::Current();
  if (player == nullptr) return out;
  out.reserve(player->objects_.size());
  for (const auto& go : player->objects_) {
    if (!go || go->dying_) continue;
    const Scene* scene = go->scene();
    if (scene == nullptr || !scene->isLoaded()) continue;
    out.push_back(go.get());
  }
  return out;
}

void KnownComponents::Remove(Component* c) {
  const auto it = std::find(known_.begin(), known_.end(), c);
  if (it != known_.end()) known_.erase(it);
}

// The known components stand in the order they were made, which is not the find order: a component
// added late to an old object must still come early. Each one is therefore keyed by its object's
// slot and its index there. Keys (4,1), (2,3), (4,0) come out as (2,3), (4,0), (4,1).
std::vector<Component*> KnownComponents::InFindOrder(bool includeInactive) const {
  struct Found {
    std::size_t slot;
    std::size_t index;
    Component* component;
  };
  std::vector<Found> found;
  Player* player = Player::Current();
  if (player == nullptr) return {};
  for (Component* c : known_) {
    GameObject* go = c->GetGameObject();
    // The same tests as AllObjectsInLoadedScenes, and of this player's objects only.
    if (go == nullptr || go->dying_ || go->slot_ >= player->objects_.size() || player->objects_[go->slot_].get() != go) continue;
    const Scene* scene = go->scene();
    if (scene == nullptr || !scene->isLoaded()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    // If the component is no longer in its object's list, the index ends at the list's size, which
    // sorts it after the object's other components.
    std::size_t index = 0;
    while (index < go->components_.size() && go->components_[index].get() != c) ++index;
    found.push_back({go->slot_, index, c});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.slot != b.slot ? a.slot < b.slot : a.index < b.index; });
  std::vector<Component*> out;
  out.reserve(found.size());
  for (const Found& f : found) out.push_back(f.component);
  return out;
}

}  // namespace detail

// ---- Component ----

Component::Component() : gameObject_(detail::ConstructingOwner()) {
  // Refusing a null owner here lets the other methods use gameObject_ without checking it.
  if (gameObject_ == nullptr) {
    throw std::logic_error("[Component] components are made with GameObject::AddComponent<T>() only");
  }
  // A component's own constructor may add components elsewhere; they take their own owner.
  detail::ConstructingOwner() = nullptr;
}

Component::~Component() = default;

Transform* Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

// ---- Behaviour ----

Behaviour::~Behaviour() { detail::HookCall::Destroyed(this); }

// This base version runs when a class does not override the hook, or calls it explicitly; it
// reports that to the player. Update and LateUpdate do the same under their own flags.
void Behaviour::FixedUpdate() {
  if (Player* p = Player::Current()) p->NoteQuietHook(this, Player::kQuietFixedUpdate);
}
void Behaviour::Update() {
  if (Player* p = Player::Current()) p->NoteQuietHook(this, Player::kQuietUpdate);
}
void Behaviour::LateUpdate() {
  if (Player* p = Player::Current()) p->NoteQuietHook(this, Player::kQuietLateUpdate);
}

namespace {
// Head of this thread's chain of hook calls in progress, linked from the innermost outwards
// through outer_.
thread_local detail::HookCall* innermostHookCall = nullptr;
}  // namespace

detail::HookCall::HookCall(const Behaviour* b) : behaviour_(b), outer_(innermostHookCall) { innermostHookCall = this; }

// Restoring the outer call is right only when calls end in the reverse order of their start, so a
// HookCall must live as a scoped local.
detail::HookCall::~HookCall() { innermostHookCall = outer_; }

// Goes through the whole chain without stopping at a match, because one behaviour can have several
// nested calls in progress and each must learn that it is gone.
void detail::HookCall::Destroyed(const Behaviour* b) {
  for (HookCall* c = innermostHookCall; c != nullptr; c = c->outer_) {
    if (c->behaviour_ == b) c->destroyed_ = true;
  }
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Player* player = Player::Current()) player->Refresh(this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && GetGameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
  Player* player = Player::Current();
  if (player == nullptr) return Coroutine();
  return player->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
  const auto& state = coroutine.State();
  // A behaviour stops only routines it owns; an empty, finished or foreign handle is ignored.
  if (!state || !state->Running() || state->owner != this) return;
  if (Player* player = Player::Current()) player->StopState(*state);
}

void Behaviour::StopAllCoroutines() {
  if (Player* player = Player::Current()) player->StopRoutinesOf(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

namespace {
// Only a difference between two readings means anything; the size of the step does not. Destroying
// an object adds one however many components it had.
std::uint64_t hierarchyVersion = 0;
}  // namespace

std::uint64_t detail::HierarchyVersion() { return hierarchyVersion; }
void detail::NoteHierarchyChange() { ++hierarchyVersion; }

GameObject::~GameObject() {
  detail::NoteHierarchyChange();
  // Newest first, so that the Transform (always first) outlives the components that use it.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  Player* player = Player::Current();
  if (player == nullptr) throw std::logic_error("[GameObject] Create() - there is no engine player");
  return player->NewObject(std::move(name), player->TargetSceneForNewObjects());
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = Create(std::move(name));
  // The object is first made as a root of the target scene and then moved; false keeps its local
  // pose instead of its world pose.
  if (parent != nullptr) go->GetTransform()->SetParent(parent, false);
  return go;
}

// Only the root's scene_ counts, so moving a root to another scene carries its whole subtree
// without touching the children.
Scene* GameObject::scene() const {
  const Transform* t = transform_;
  while (t->parent() != nullptr) t = t->parent();
  return t->GetGameObject()->scene_;
}

// One inactive or held object on the way up settles the answer; at the root the scene itself may
// also be held. A root without a scene counts as not held.
bool GameObject::activeInHierarchy() const {
  const GameObject* o = this;
  while (true) {
    if (!o->activeSelf_ || o->held_) return false;
    const Transform* p = o->transform_->parent();
    if (p == nullptr) return !(o->scene_ != nullptr && o->scene_->held_);
    o = p->GetGameObject();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Compared before and after the change, because the flag may alter nothing in effect: switching
  // a child on under an inactive parent gives false both times, so the subtree is not refreshed.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  if (was == activeInHierarchy()) return;
  if (Player* player = Player::Current()) player->RefreshSubtree(this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw std::out_of_range("[GameObject] SetLayer() - layer " + std::to_string(layer) + " is not in 0..31");
  }
  layer_ = layer;
}

std::vector<Component*> GameObject::GetAllComponents() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

// The component is in the list before the player hears of it, so its own hooks can already find it
// on the object. Refresh may wake the behaviour, and that may destroy it, so nothing touches it
// afterwards; AddComponent checks its token instead.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  components_.push_back(std::move(component));
  detail::NoteHierarchyChange();
  auto* b = dynamic_cast<Behaviour*>(raw);
  if (b == nullptr) return;
  Player* player = Player::Current();
  if (player == nullptr) return;
  player->RegisterBehaviour(b);
  player->Refresh(b);
}

// The request is flagged only on the object it was made for, so descendants find it by climbing.
bool GameObject::DestroyPendingInHierarchy() const {
  for (const GameObject* o = this; o != nullptr;) {
    if (o->destroyRequested_) return true;
    const Transform* p = o->transform_->parent();
    o = p != nullptr ? p->GetGameObject() : nullptr;
  }
  return false;
}

bool GameObject::DyingInHierarchy() const {
  for (const GameObject* o = this; o != nullptr;) {
    if (o->dying_) return true;
    const Transform* p = o->transform_->parent();
    o = p != nullptr ? p->GetGameObject() : nullptr;
  }
  return false;
}

// A parent always comes before its children, and siblings keep their order.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) const {
  out.push_back(const_cast<GameObject*>(this));
  for (Transform* child : transform_->children()) child->GetGameObject()->CollectSubtree(out);
}

// ---- free functions ----

void Destroy(Object* object) {
  Player* player = Player::Current();
  if (player == nullptr || object == nullptr || !object->IsAlive()) return;
  player->RequestDestroy(object);
}

void DestroyImmediate(Object* object) {
  Player* player = Player::Current();
  if (player == nullptr || object == nullptr || !object->IsAlive()) return;
  player->DestroyNow(object);
}

void DontDestroyOnLoad(Object* object) {
  Player* player = Player::Current();
  if (player == nullptr || object == nullptr || !object->IsAlive()) return;
  GameObject* go = dynamic_cast<GameObject*>(object);
  // A component stands for the object it sits on, not for that object's root, so one on a child
  // object is turned down below.
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
  }
  if (go == nullptr) {
    Log::Warning("[Object] DontDestroyOnLoad() - '" + object->Name() + "' is not a scene object");
    return;
  }
  if (go->GetTransform()->parent() != nullptr) {
    Log::Warning("[Object] DontDestroyOnLoad() only works for root objects; '" + go->Name() + "' has a parent");
    return;
  }
  player->MakePersistent(go);
}

}  // namespace engine
