#include "gameplay/levels/level_data.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/layer_mask.h"

namespace zindle {

namespace {

constexpr const char* kSource = "[LevelLoader]";

void RequireFinite(const char* key, const glm::vec3& v) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(v[i])) throw engine::json::JsonError(kSource, std::string("'") + key + "' must be finite");
  }
}

void RequireFinite(const char* key, float value) {
  if (!std::isfinite(value)) throw engine::json::JsonError(kSource, std::string("'") + key + "' must be finite");
}

}  // namespace

void TransformData::OnDeserialized() const {
  RequireFinite("position", position);
  RequireFinite("rotation", rotation);
  RequireFinite("scale", scale);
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
    throw engine::json::JsonError(kSource, "'layer' must be within 0..31, not " + std::to_string(layer));
  }
}

engine::GameObject* StageObjectData::CreateObject(StageBuildContext& context) const {
  engine::GameObject* go = engine::GameObject::Create(name.empty() ? std::string("Object") : name, context.parent);
  transform.ApplyTo(*go->GetTransform());
  go->SetLayer(layer);
  if (!tag.empty()) go->SetTag(tag);
  return go;
}

engine::GameObject* StageObjectData::Build(StageBuildContext& context) const { return CreateObject(context); }

void StageData::OnDeserialized() const {
  RequireFinite("ExpectedShotAim", ExpectedShotAim);
  RequireFinite("ShotHeight", ShotHeight);
  for (std::size_t i = 0; i < Objects.size(); ++i) {
    if (Objects[i] == nullptr) {
      throw engine::json::JsonError(kSource, "'Objects[" + std::to_string(i) + "]' is null");
    }
  }
}

}  // namespace zindle
