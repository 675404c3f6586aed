/*
 * Resolves each texture on its own, the given skin first and the default second, and writes it to
 * the shared material it belongs to. The skin counted as worn is recorded last, even if some
 * materials were missing.
 */
#include "gameplay/skins/world_skin_switcher.h"

#include <string>

#include <glm/vec2.hpp>

namespace zindle {

namespace {

// The skin's texture, or the default skin's when the skin or its texture is missing.
std::string WorldTextureOr(const WorldSkin* skin, const WorldSkin* fallback, std::string WorldSkin::*texture) {
  if (skin != nullptr && !(skin->*texture).empty()) return skin->*texture;
  // May be empty, and is still set, replacing the material's earlier texture.
  return fallback != nullptr ? fallback->*texture : std::string();
}

}  // namespace

void WorldSkinSwitcher::ApplySkin(const WorldSkin* skin) {
  const WorldSkin* fallback = DefaultSkin.Get();
  if (engine::Material* m = ObstaclesMaterial.Get())
    m->SetTexture(MainTexID, WorldTextureOr(skin, fallback, &WorldSkin::ObstaclesTexture));
  if (engine::Material* m = GroundMaterial.Get()) {
    m->SetTexture(MainTexID, WorldTextureOr(skin, fallback, &WorldSkin::GroundTexture));
    const WorldSkin* tilingOf = skin != nullptr ? skin : fallback;
    // With neither skin there is no tiling to take, so the material keeps its present scale.
    if (tilingOf != nullptr) {
      const float t = static_cast<float>(tilingOf->GroundTiling);
      m->SetTextureScale(MainTexID, glm::vec2(t, t));
    }
  }
  if (engine::Material* m = FieldLinesMaterial.Get())
    m->SetTexture(MainTexID, WorldTextureOr(skin, fallback, &WorldSkin::FieldLinesTexture));
  _applied = skin != nullptr ? skin : fallback;
}

}  // namespace zindle
