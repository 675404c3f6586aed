#pragma once
// Puts a world skin on the scenery's shared materials, so every object using them changes at
// once. What a skin lacks (or everything, when no skin is given) comes from the default skin;
// the ground tiling is always the given skin's own, also when its texture fell back.

#include "gameplay/skins/world_skin.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/shader.h"

namespace zindle {

class WorldSkinSwitcher final : public engine::ScriptableObject {
 public:
  static constexpr int MainTexID = engine::Shader::PropertyToID("_MainTex");

  using engine::ScriptableObject::ScriptableObject;

  engine::Ref<engine::Material> ObstaclesMaterial;
  engine::Ref<engine::Material> GroundMaterial;
  engine::Ref<engine::Material> FieldLinesMaterial;
  engine::Ref<WorldSkin> DefaultSkin;

  // A material that is missing is skipped.
  void ApplySkin(const WorldSkin* skin);

  // For inspection: the skin the scenery wears since the last ApplySkin (the default after one
  // without a skin); null before the first.
  const WorldSkin* AppliedSkin() const { return _applied.Get(); }

 private:
  engine::Ref<const WorldSkin> _applied;
};

}  // namespace zindle
