#pragma once
// Ball and character skins as definition assets. A skin is known everywhere (save file, rewards,
// analytics) by its asset name, its skin id; a skin kind by its definition class.
//
// The price names its currency by id: the currencies live above this layer, which answers
// whether the player can pay (ISkinCurrencyCheck).

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/mesh.h"
#include "view/loc/localizable_string.h"

namespace zindle {

enum class SkinUnlockType : int { Purchase = 0, UnlockedByDefault = 1, Gift = 2, Challenge = 3 };

// One bit per star rating.
enum class SkinQuality : int { Undefined = 0, Q1Star = 1, Q2Star = 2, Q3Star = 4, Q4Star = 8, Q5Star = 16 };

// A filter over qualities; Any has every bit set.
enum class SkinQualityFlags : int { Any = -1, Q1Star = 1, Q2Star = 2, Q3Star = 4, Q4Star = 8, Q5Star = 16 };

// Whether the quality's bit is set in the filter (an undefined quality has none).
constexpr bool SkinQualityMatches(SkinQualityFlags filter, SkinQuality quality) {
  return (static_cast<int>(filter) & static_cast<int>(quality)) != 0;
}

// The price of a skin bought with coins: a currency id and an amount.
struct SkinPrice {
  std::string Currency;
  double Value = 0.0;
};

class SkinDefinition : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  LocalizableString DisplayName;
  SkinUnlockType UnlockType = SkinUnlockType::Purchase;
  SkinPrice UnlockPrice;
  SkinQuality Quality = SkinQuality::Undefined;
  // Drawn as a black silhouette until owned, where a view allows it.
  bool IsSecret = false;
  bool OverrideThumbnailRotation = false;
  // Euler angles in degrees.
  glm::vec3 ThumbnailRotationOverride{0.0f};

  virtual engine::Mesh* GetThumbnailMesh() const = 0;
  virtual engine::Material* GetThumbnailMaterial() const = 0;
  virtual std::string_view SkinTypeIDForAnalytics() const = 0;
};

class BallSkinDefinition final : public SkinDefinition {
 public:
  using SkinDefinition::SkinDefinition;

  engine::Ref<engine::Mesh> Mesh;
  // Tint of the ball's blob shadow.
  glm::vec4 BleedColor{0.0f};
  std::vector<engine::Ref<engine::Material>> Materials;

  engine::Mesh* GetThumbnailMesh() const override { return Mesh.Get(); }
  // The first material; none for an empty list.
  engine::Material* GetThumbnailMaterial() const override;
  std::string_view SkinTypeIDForAnalytics() const override { return "ball"; }
};

class CharacterSkinDefinition final : public SkinDefinition {
 public:
  using SkinDefinition::SkinDefinition;

  engine::Ref<engine::Mesh> HeadMesh;
  engine::Ref<engine::Mesh> BodyMesh;
  engine::Ref<engine::Material> Material;

  engine::Mesh* GetThumbnailMesh() const override { return HeadMesh.Get(); }
  engine::Material* GetThumbnailMaterial() const override { return Material.Get(); }
  std::string_view SkinTypeIDForAnalytics() const override { return "character"; }
};

}  // namespace zindle
