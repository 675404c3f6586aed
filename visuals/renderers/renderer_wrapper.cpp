/*
 * Inicialize finds one renderer on the object and keeps a reference to it; the other methods test
 * the references and forward to the one that is set. GetHasCodeWraper reads the state back through
 * those same methods, so a user can compare two keys to learn whether the renderer changed. The
 * text form of that key is defined here too.
 */
#include "visuals/renderers/renderer_wrapper.h"

#include <cstdio>

#include "platform/engine/rendering/color_utility.h"
#include "platform/engine/rendering/sprite.h"
#include "visuals/renderers/texture_helper.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

std::string RendererChangeKey::ToString() const {
  // Large enough for the longest values: six colons, four ints of up to 11 characters, 10 digits
  // for kinds and 8 hex digits make 68, plus the terminator.
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, ":%d:%d:%08X:%u:%d:%d", textureId, materialId, static_cast<unsigned>(rgba),
                kinds, firstComponentId, pairs);
  return (sprite.empty() ? std::string("null") : sprite) + numbers;
}

void RendererWrapper::SetGameObject(engine::GameObject* gameObject) {
  m_GameObject = gameObject;
  Inicialize();
}

bool RendererWrapper::Inicialize() {
  // A renderer that is still alive ends the search here, so the object is searched again only once
  // that renderer is gone.
  if (IsRendererSupport()) return true;
  m_Image.Reset();
  m_SpriteRenderer.Reset();
  m_RawImage.Reset();
  engine::GameObject* go = m_GameObject.Get();
  if (go == nullptr) return false;
  // The chain sets at most one reference. Methods below that test the kinds in a different order
  // therefore still reach the same renderer.
  if (auto* image = go->GetComponent<engine::Image>()) {
    m_Image = image;
  } else if (auto* sprite = go->GetComponent<engine::SpriteRenderer>()) {
    m_SpriteRenderer = sprite;
  } else if (auto* raw = go->GetComponent<engine::RawImage>()) {
    m_RawImage = raw;
  }
  return !IsEmpty();
}

bool RendererWrapper::IsRendererSupport() const { return !IsEmpty(); }

glm::vec4 RendererWrapper::GetColor() const {
  if (m_Image) return m_Image->color();
  if (m_SpriteRenderer) return m_SpriteRenderer->color();
  if (m_RawImage) return m_RawImage->color();
  return glm::vec4(1.0f);
}

void RendererWrapper::SetColor(const glm::vec4& color) {
  if (m_Image) {
    m_Image->SetColor(color);
  } else if (m_SpriteRenderer) {
    m_SpriteRenderer->SetColor(color);
  } else if (m_RawImage) {
    m_RawImage->SetColor(color);
  }
}

// Alpha looks at the sprite renderer first, as the original does; an object holds one kind anyway.
float RendererWrapper::GetAlpha() const {
  if (m_SpriteRenderer) return m_SpriteRenderer->color().a;
  if (m_Image) return m_Image->color().a;
  if (m_RawImage) return m_RawImage->color().a;
  return 0.0f;
}

void RendererWrapper::SetAlpha(float alpha) {
  // Works on a copy of the current colour and replaces only alpha, so red, green and blue survive
  // a fade.
  auto with = [alpha](glm::vec4 c) {
    c.a = alpha;
    return c;
  };
  if (m_SpriteRenderer) {
    m_SpriteRenderer->SetColor(with(m_SpriteRenderer->color()));
  } else if (m_Image) {
    m_Image->SetColor(with(m_Image->color()));
  } else if (m_RawImage) {
    m_RawImage->SetColor(with(m_RawImage->color()));
  }
}

void RendererWrapper::SetMaterial(engine::Material* material) {
  if (m_Image) {
    m_Image->SetMaterial(material);
  } else if (m_SpriteRenderer) {
    // Assigned as the shared material, which is also what GetMaterial reads for this kind, so
    // materialId in the change key follows the material set here.
    m_SpriteRenderer->SetSharedMaterial(material);
  } else if (m_RawImage) {
    m_RawImage->SetMaterial(material);
  }
}

engine::Material* RendererWrapper::GetMaterial() const {
  if (m_Image) return m_Image->material();
  if (m_SpriteRenderer) return m_SpriteRenderer->sharedMaterial();
  if (m_RawImage) return m_RawImage->material();
  return nullptr;
}

void RendererWrapper::SetMaterialDefault() {
  if (m_Image) {
    m_Image->SetMaterial(nullptr);
  } else if (m_SpriteRenderer) {
    // The renderer gets a plain pointer; ownership of ALPHA stays with SharedMaterial.
    m_SpriteRenderer->SetSharedMaterial(SharedMaterial::Instance().ALPHA.get());
  } else if (m_RawImage) {
    m_RawImage->SetMaterial(nullptr);
  }
}

std::string RendererWrapper::GetSprite() const {
  if (m_Image) return m_Image->sprite();
  if (m_SpriteRenderer) return m_SpriteRenderer->sprite();
  return {};
}

void RendererWrapper::SetSprite(const std::string& sprite) {
  if (m_Image) {
    m_Image->SetSprite(sprite);
  } else if (m_SpriteRenderer) {
    m_SpriteRenderer->SetSprite(sprite);
  } else if (m_RawImage) {
    // A raw image shows a texture rather than a sprite, so the id is resolved to the sprite's
    // texture first. An unknown id passes an empty texture name.
    const engine::Sprite* asset = engine::Sprite::Find(sprite);
    m_RawImage->SetTexture(asset != nullptr ? asset->texture() : std::string());
  }
}

bool RendererWrapper::IsSubtexture() const {
  if (m_Image) return TextureHelper::IsSubTexture(m_Image.Get());
  if (m_SpriteRenderer) return TextureHelper::IsSubTexture(m_SpriteRenderer.Get());
  return false;
}

glm::vec4 RendererWrapper::GetTextureCoords() const {
  // Raw images and an empty wrapper leave here with the full rectangle. Past this line either the
  // image or the sprite renderer is set, so the last return needs no test.
  if (!IsSubtexture()) return {0, 0, 1, 1};
  if (m_Image) return TextureHelper::GetUvInAtlasVector4(m_Image.Get());
  return TextureHelper::GetUvInAtlasVector4(m_SpriteRenderer.Get());
}

RendererChangeKey RendererWrapper::GetHasCodeWraper() const {
  RendererChangeKey key;
  key.sprite = GetSprite();
  // The texture id is looked up as well as the sprite name, so the key also changes when the same
  // sprite id resolves to another texture. It stays 0 when no sprite or texture is found.
  if (const engine::Sprite* sprite = engine::Sprite::Find(key.sprite)) {
    if (const engine::Texture2D* texture = sprite->textureAsset()) key.textureId = texture->GetInstanceID();
  }
  if (const engine::Material* material = GetMaterial()) key.materialId = material->GetInstanceID();
  // Colour is packed into 8 bits a channel, so a change smaller than one step can leave the key
  // equal.
  key.rgba = engine::ToRgba32(GetColor());
  // One bit for each kind: 1 image, 2 sprite renderer, 4 raw image, and 0 when there is none.
  // firstComponentId and pairs keep their zeros, as they are filled for groups.
  key.kinds = (IsImage() ? 1u : 0u) | (IsSpriteRenderer() ? 2u : 0u) | (IsRawImage() ? 4u : 0u);
  return key;
}

}  // namespace zindle::visuals
