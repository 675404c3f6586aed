#pragma once
// Where a renderer's sprite lies in its texture: whether it is cut from a larger texture (packed
// in an atlas, or a rectangle smaller than the texture) and its rectangle in texture coordinates.

#include <glm/vec4.hpp>

#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/image.h"

namespace zindle::visuals {

class TextureHelper {
 public:
  static bool IsSubTexture(const engine::SpriteRenderer* renderer);
  static bool IsSubTexture(const engine::Image* image);
  static bool IsSubTexture(const engine::RawImage*) { return false; }
  // (x, y, width, height) of the sprite's rectangle divided by its texture's size; the whole
  // texture (0, 0, 1, 1) when the sprite or its texture is unknown.
  static glm::vec4 GetUVInAtlas(const engine::SpriteRenderer* renderer);
  static glm::vec4 GetUVInAtlas(const engine::Image* image);
  static glm::vec4 GetUvInAtlasVector4(const engine::SpriteRenderer* renderer) { return GetUVInAtlas(renderer); }
  static glm::vec4 GetUvInAtlasVector4(const engine::Image* image) { return GetUVInAtlas(image); }
  static glm::vec4 GetUvInAtlasVector4(const engine::RawImage*) { return {0, 0, 1, 1}; }

  // The same by sprite id.
  static bool IsSubTexture(const std::string& sprite);
  static glm::vec4 GetUVInAtlas(const std::string& sprite);
};

}  // namespace zindle::visuals
