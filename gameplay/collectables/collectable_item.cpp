/*
 * Takes an item through one life: leaving the pool makes it collectable, the ball's touch collects
 * it, and despawning returns it through the spawner's callback or destroys it. State lets only the
 * first touch count. The callbacks from Initialize serve a single life, so an item taken out again
 * needs Initialize again.
 */
#include "gameplay/collectables/collectable_item.h"

#include "gameplay/obstacles/ball_link.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/physics/physics.h"

namespace zindle {

int CollectableItem::ResetTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Reset");
  return hash;
}

int CollectableItem::CollectTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Collect");
  return hash;
}

void CollectableItem::OnTakenOut() {
  State = CollectableState::Collectable;
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(ResetTriggerHash());
}

void CollectableItem::Initialize(ObjectCallback onCollect, ObjectCallback despawn) {
  _onCollectCallback = std::move(onCollect);
  _despawnRequestCallback = std::move(despawn);
}

void CollectableItem::OnTriggerEnter(engine::Collider* other) {
  if (State != CollectableState::Collectable || other == nullptr) return;
  if (!detail::IsBallCollider(other)) return;
  Collect();
}

void CollectableItem::Collect() {
  OnCollect();
  if (_onCollectCallback) _onCollectCallback(GetGameObject());
  State = CollectableState::Collected;
  if (engine::Animator* animator = Animator.Get()) {
    animator->SetTrigger(CollectTriggerHash());
  } else {
    // No animation will end to send it back: it goes now rather than stay out of its pool.
    Despawn();
  }
}

void CollectableItem::Despawn() {
  if (_despawnRequestCallback) {
    // Both callbacks leave the item before the call, since the call may hand it to a pool, from
    // where its next spawner sets its own.
    ObjectCallback despawn = std::move(_despawnRequestCallback);
    _despawnRequestCallback = nullptr;
    _onCollectCallback = nullptr;
    despawn(GetGameObject());
  } else {
    engine::Destroy(GetGameObject());
  }
}

void CollectableItem::OnCollectAnimFinished() { Despawn(); }

}  // namespace zindle
