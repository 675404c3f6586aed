#pragma once
// Components: what a GameObject is made of. Component is the base of everything attached to an
// object (its Transform among them); Behaviour adds the enabled flag, the lifecycle hooks and
// routines. Components are made only through GameObject::AddComponent<T>() and destroyed only by
// the engine (Destroy / DestroyImmediate or with their object).
//
// Lifecycle of a Behaviour (the engine's player calls these; all are no-ops here):
//   Awake      once, when its object is first active in the hierarchy (inside AddComponent for a
//              component added to an active object); also for a behaviour that is not enabled
//   OnEnable   each time it becomes enabled and active in the hierarchy (after Awake)
//   Start      once, before its first FixedUpdate or Update, when enabled and active
//   FixedUpdate / Update / LateUpdate   each fixed step / frame while enabled and active
//   OnDisable  each time it stops being enabled and active, and before OnDestroy when it was
//   OnDestroy  once, when destroyed, for a behaviour that woke
//   OnApplicationPause / OnApplicationQuit  to woken behaviours of active objects (the enabled
//              flag does not matter for these)
//   OnTransformParentChanged  to woken behaviours of active objects whose transform (or an
//              ancestor's) got a new parent

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Player;
class Scene;
// Defined by the physics module.
class Collision;
class Collider;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* GetGameObject() const { return gameObject_; }
  Transform* GetTransform() const;

  // A component's name is its object's name.
  const std::string& Name() const override;
  void SetName(std::string name) override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  bool CompareTag(const std::string& tag) const;

 protected:
  // Only GameObject::AddComponent may construct a component; anywhere else this throws
  // std::logic_error.
  Component();

 private:
  friend class GameObject;
  friend class Player;
  GameObject* gameObject_ = nullptr;
  // Asked to be destroyed at the end of the frame.
  bool destroyRequested_ = false;
  // Its OnDisable/OnDestroy have run (or are running); it is about to be freed.
  bool dying_ = false;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Runs the routine's first step now and hands it to the player. Fails (error logged, empty
  // handle) when the behaviour is not active and enabled or the routine is empty.
  Coroutine StartCoroutine(Routine routine);
  // Stops a routine this behaviour started; other handles are ignored.
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();
  // Routines of this behaviour still running.
  int RunningCoroutineCount() const { return runningRoutines_; }

  // Lifecycle hooks. The frame hooks (FixedUpdate, Update, LateUpdate) left as they are here
  // tell the player so, and it stops calling them: an override never calls these.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}
  virtual void OnTransformParentChanged() {}
  // Physics callbacks, raised by the physics module during fixed steps.
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }

  // Lifecycle state, for tools and tests.
  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class Player;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  // OnEnable ran and OnDisable has not yet.
  bool on_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  int runningRoutines_ = 0;
  // Position in the player's list of behaviours (creation order).
  std::size_t slot_ = 0;
};

namespace detail {

// A hook call in progress, which learns whether its behaviour was destroyed while it ran without
// holding the behaviour's token (a copy per call per phase costs more than the call). Calls in
// progress nest, innermost first, on the calling thread.
class HookCall {
 public:
  explicit HookCall(const Behaviour* b);
  ~HookCall();
  HookCall(const HookCall&) = delete;
  HookCall& operator=(const HookCall&) = delete;

  bool destroyed() const { return destroyed_; }
  // Marks the calls in progress on b; from its destructor.
  static void Destroyed(const Behaviour* b);

 private:
  const Behaviour* behaviour_;
  HookCall* outer_;
  bool destroyed_ = false;
};

}  // namespace detail

}  // namespace engine

#include "platform/engine/game_object.h"
