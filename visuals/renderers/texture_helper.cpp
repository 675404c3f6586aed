/*
 * Looks a sprite up by id to tell whether it covers only part of its texture, and which part as
 * fractions of the texture's size. The renderer and image overloads just fetch the id and forward
 * it. Null pointers, unknown ids and missing textures all count as a whole texture: false, or the
 * full rectangle 0, 0, 1, 1.
 */
#include "visuals/renderers/texture_helper.h"

#include "platform/engine/rendering/sprite.h"

namespace zindle::visuals {

bool TextureHelper::IsSubTexture(const std::string& spriteId) {
  const engine::Sprite* sprite = engine::Sprite::Find(spriteId);
  if (sprite == nullptr) return false;
  const engine::Texture2D* texture = sprite->textureAsset();
  if (texture == nullptr) return false;
  if (sprite->packed()) return true;
  // Comparing sizes is enough: 64 by 64 on a 256 by 256 texture is a part, while a full-size
  // rectangle leaves no room for an offset.
  return sprite->rect().width != static_cast<float>(texture->width()) ||
         sprite->rect().height != static_cast<float>(texture->height());
}

glm::vec4 TextureHelper::GetUVInAtlas(const std::string& spriteId) {
  const engine::Sprite* sprite = engine::Sprite::Find(spriteId);
  const engine::Texture2D* texture = sprite != nullptr ? sprite->textureAsset() : nullptr;
  if (texture == nullptr) return {0, 0, 1, 1};
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  // A texture was found, so sprite is not null here. The result is offset and size, not two
  // corners: 128, 64, 64, 32 on 256 by 256 gives 0.5, 0.25, 0.25, 0.125.
  const engine::Rect& r = sprite->textureRect();
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

bool TextureHelper::IsSubTexture(const engine::SpriteRenderer* renderer) {
  return renderer != nullptr && IsSubTexture(renderer->sprite());
}

bool TextureHelper::IsSubTexture(const engine::Image* image) { return image != nullptr && IsSubTexture(image->sprite()); }

glm::vec4 TextureHelper::GetUVInAtlas(const engine::SpriteRenderer* renderer) {
  return renderer != nullptr ? GetUVInAtlas(renderer->sprite()) : glm::vec4(0, 0, 1, 1);
}

glm::vec4 TextureHelper::GetUVInAtlas(const engine::Image* image) {
  return image != nullptr ? GetUVInAtlas(image->sprite()) : glm::vec4(0, 0, 1, 1);
}

}  // namespace zindle::visuals
