#pragma once
// Textures and sprites as assets: a texture is a size and a wrap mode; a sprite is a rectangle of
// a texture, in pixels, perhaps packed into an atlas with others. Renderers and images name their
// sprite by asset id (the name it is registered under); these look the data up by that id.

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/rect.h"

namespace engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture2D final : public ScriptableObject {
 public:
  // A size below 1 is taken as 1.
  Texture2D(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

  // The texture asset registered under the id; nothing for an empty or unknown id.
  static Texture2D* Find(const std::string& id);

 private:
  int width_;
  int height_;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
};

class Sprite final : public ScriptableObject {
 public:
  // texture: the id of its texture asset. textureRect: where it lies in that texture, in pixels.
  Sprite(std::string texture, const Rect& textureRect, bool packed = false);

  const std::string& texture() const { return texture_; }
  // The texture asset, nothing when it is not registered.
  Texture2D* textureAsset() const { return Texture2D::Find(texture_); }
  const Rect& textureRect() const { return textureRect_; }
  // The sprite's own rectangle; the same as the texture rectangle (nothing is trimmed here).
  const Rect& rect() const { return textureRect_; }
  bool packed() const { return packed_; }

  // The sprite asset registered under the id; nothing for an empty or unknown id.
  static Sprite* Find(const std::string& id);

 private:
  std::string texture_;
  Rect textureRect_;
  bool packed_;
};

}  // namespace engine
