/*
 * Clamps texture sizes, stores sprite data and resolves asset ids through Resources, answering
 * null for an empty id without asking the registry.
 */
#include "platform/engine/rendering/sprite.h"

#include <algorithm>

#include "platform/engine/resources.h"

namespace engine {

// A 0 by 64 request gives a 1 by 64 texture.
Texture2D::Texture2D(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

Texture2D* Texture2D::Find(const std::string& id) { return id.empty() ? nullptr : Resources::Load<Texture2D>(id); }

Sprite::Sprite(std::string texture, const Rect& textureRect, bool packed)
    : texture_(std::move(texture)), textureRect_(textureRect), packed_(packed) {}

Sprite* Sprite::Find(const std::string& id) { return id.empty() ? nullptr : Resources::Load<Sprite>(id); }

}  // namespace engine
