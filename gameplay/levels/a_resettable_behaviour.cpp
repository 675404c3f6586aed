/*
 * Saves and restores local poses. Start takes the snapshot through the virtual SaveCurrentState,
 * and the reset event applies it through RestoreSavedState. Child snapshots are a separate store
 * that this pair neither fills nor applies.
 */
#include "gameplay/levels/a_resettable_behaviour.h"

#include "platform/engine/game_object.h"

namespace zindle {

TransformSnapshot TransformSnapshot::FromTransform(const engine::Transform& transform) {
  return TransformSnapshot{transform.localPosition(), transform.localRotation()};
}

void TransformSnapshot::ApplyTo(engine::Transform& transform) const {
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);
}

void AResettableBehaviour::OnEventTriggered(EventResetStage& evt) {
  (void)evt;
  RestoreSavedState();
}

void AResettableBehaviour::Start() { SaveCurrentState(); }

void AResettableBehaviour::SaveCurrentState() {
  engine::Transform* t = TransformToReset();
  if (t == nullptr) return;
  _savedState = TransformSnapshot::FromTransform(*t);
}

void AResettableBehaviour::RestoreSavedState() {
  engine::Transform* t = TransformToReset();
  // A reset that arrives before anything was saved changes nothing.
  if (!_savedState || t == nullptr) return;
  _savedState->ApplyTo(*t);
}

void AResettableBehaviour::SaveChildTransforms(int layerMask) {
  // A repeated call replaces the earlier snapshots instead of adding to them.
  if (_childSnapshots) {
    _childSnapshots->clear();
  } else {
    _childSnapshots.emplace();
  }
  CollectChildSnapshots(GetTransform(), layerMask);
}

void AResettableBehaviour::CollectChildSnapshots(engine::Transform* transform, int layerMask) {
  const int layer = transform->GetGameObject()->layer();
  // Bit n of the mask stands for layer n: mask 8 accepts only layer 3. A rejected root leaves the
  // list empty.
  if ((layerMask & (1 << layer)) == 0) return;
  _childSnapshots->emplace_back(engine::Ref<engine::Transform>(transform), TransformSnapshot::FromTransform(*transform));
  for (engine::Transform* child : transform->children()) CollectChildSnapshots(child, layerMask);
}

void AResettableBehaviour::RestoreChildTransforms() {
  if (!_childSnapshots) return;
  for (auto& [ref, snapshot] : *_childSnapshots) {
    if (engine::Transform* t = ref.Get()) snapshot.ApplyTo(*t);
  }
}

}  // namespace zindle
