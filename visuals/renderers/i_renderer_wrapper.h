#pragma once
// What the dynamic looks need of a renderer, whichever kind it is (interface image, raw image,
// text, world sprite renderer): colour, material, the atlas rectangle, and a change key that
// tells its users the renderer changed (another sprite, material, colour or kind).

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/rendering/material.h"

namespace zindle::visuals {

// Compared with ==; only self-consistency matters, so it holds ids rather than built text.
struct RendererChangeKey {
  std::string sprite;
  int textureId = 0;
  int materialId = 0;
  std::uint32_t rgba = 0;
  unsigned kinds = 0;
  int firstComponentId = 0;
  int pairs = 0;
  friend bool operator==(const RendererChangeKey&, const RendererChangeKey&) = default;
  std::string ToString() const;
};

class IRendererWrapper {
 public:
  virtual ~IRendererWrapper() = default;
  virtual void SetGameObject(engine::GameObject* gameObject) = 0;
  virtual RendererChangeKey GetHasCodeWraper() const = 0;
  virtual glm::vec4 GetTextureCoords() const = 0;
  virtual void SetColor(const glm::vec4& color) = 0;
  virtual glm::vec4 GetColor() const = 0;
  virtual void SetMaterial(engine::Material* material) = 0;
  virtual engine::Material* GetMaterial() const = 0;
  virtual void SetMaterialDefault() = 0;
};

}  // namespace zindle::visuals
