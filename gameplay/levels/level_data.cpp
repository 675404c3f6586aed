/*
 * Bounds the numbers of a level's records once they are read, and turns object records into engine
 * objects. The OnDeserialized checks throw through Refuse, so a bad value stops the read before
 * anything is built. Building comes later: Build makes an object under the context's parent and
 * gives it the record's pose, layer and tag.
 */
#include "gameplay/levels/level_data.h"

#include <cmath>
#include <string>
#include <utility>

#include "gameplay/levels/level_file_checks.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/layer_mask.h"

namespace zindle {

using namespace level_file_checks;

void TransformData::OnDeserialized() const {
  RequireFinite("position", position);
  RequireFinite("rotation", rotation);
  RequireScale("scale", scale);
}

void TransformData::ApplyTo(engine::Transform& t) const {
  t.SetLocalPosition(position);
  t.SetLocalRotation(engine::Euler(rotation));
  t.SetLocalScale(scale);
}

void BoundingVolumeData::OnDeserialized() const {
  RequireFinite("center", center);
  RequireFinite("size", size);
}

void StageObjectData::OnDeserialized() const {
  if (layer < 0 || layer >= engine::LayerMask::kLayerCount) {
    Refuse("'layer' must be within 0..31, not " + std::to_string(layer));
  }
}

engine::GameObject* StageObjectData::CreateObject(StageBuildContext& context) const {
  engine::GameObject* go = engine::GameObject::Create(name.empty() ? std::string("Object") : name, context.parent);
  transform.ApplyTo(*go->GetTransform());
  go->SetLayer(layer);
  // An empty tag leaves the one the new object came with.
  if (!tag.empty()) go->SetTag(tag);
  return go;
}

engine::GameObject* StageObjectData::Build(StageBuildContext& context) const { return CreateObject(context); }

void StageData::OnDeserialized() const {
  RequireFinite("ExpectedShotAim", ExpectedShotAim);
  RequireFinite("ShotHeight", ShotHeight);
  // Each point is bounded in its stage; the stage's own pose must not carry the shot far away.
  const std::pair<const char*, const TransformData*> aimPoints[] = {
      {"BallOrigin", &BallOrigin}, {"LeftTarget", &LeftTarget}, {"RightTarget", &RightTarget}};
  for (const auto& [key, point] : aimPoints) {
    // Scale, then rotate, then move, as a child's position is resolved under its parent. With the
    // stage at x = 900, scale 2 and no rotation, a point at x = 60 lands at 900 + 120 = 1020 and
    // is refused, though both positions are within 1000 on their own.
    const glm::vec3 inLevel =
        transform.position + engine::Euler(transform.rotation) * (transform.scale * point->position);
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(inLevel[axis]) > kMaxMagnitude) {
        Refuse("'" + std::string(key) + "' lies farther than " + std::to_string(static_cast<int>(kMaxMagnitude)) +
               " from the level's origin along " + "xyz"[axis] + " (at " +
               std::to_string(static_cast<long long>(inLevel[axis])) + ")");
      }
    }
  }
  RequireAtMost("Objects", Objects.size(), kMaxObjectsPerStage);
  for (std::size_t i = 0; i < Objects.size(); ++i) {
    // Objects are held by pointer, so a null entry survives the read and can be named here by its
    // index.
    if (Objects[i] == nullptr) {
      Refuse("'Objects[" + std::to_string(i) + "]' is null");
    }
  }
}

}  // namespace zindle
