#pragma once
// Things the ball picks up in flight (the kinds: Coin, GiftCollectable).
//
// The ball collects an item by entering its trigger. A collected item leaves its spawner's list
// at once, plays its collect animation and goes back to its pool when the animation's end event
// calls OnCollectAnimFinished().

#include <functional>

#include "core/pools/i_pooled_object.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

namespace zindle {

enum class CollectableState : int { Collectable = 0, Collected = 1 };

class CollectableItem : public engine::Behaviour, public IPooledObject {
 public:
  using ObjectCallback = std::function<void(engine::GameObject*)>;

  // ---- editor data ----
  engine::Ref<engine::Animator> Animator;

  CollectableState State = CollectableState::Collectable;

  void OnTakenOut() override;
  void OnWillRecycle() override {}
  virtual void Initialize(ObjectCallback onCollect, ObjectCallback despawn);
  // Its spawner has just put it in place.
  virtual void OnPlaced() {}

  void OnTriggerEnter(engine::Collider* other) override;

  void Collect();
  // Back to the spawner's pool, or destroyed without a spawner.
  void Despawn();
  // The end event of the collect animation.
  void OnCollectAnimFinished();

  static int ResetTriggerHash();
  static int CollectTriggerHash();

 protected:
  virtual void OnCollect() {}

 private:
  ObjectCallback _onCollectCallback;
  ObjectCallback _despawnRequestCallback;
};

}  // namespace zindle
