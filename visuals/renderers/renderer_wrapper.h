#pragma once
// Adapts the first supported renderer of one object: an interface image, else a world sprite
// renderer, else an interface raw image. With none, colour reads white, alpha 0, and writes do
// nothing.

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/image.h"
#include "visuals/renderers/i_renderer_wrapper.h"

namespace zindle::visuals {

class RendererWrapper : public IRendererWrapper {
 public:
  void SetGameObject(engine::GameObject* gameObject) override;
  RendererChangeKey GetHasCodeWraper() const override;
  glm::vec4 GetTextureCoords() const override;
  void SetColor(const glm::vec4& color) override;
  glm::vec4 GetColor() const override;
  void SetMaterial(engine::Material* material) override;
  engine::Material* GetMaterial() const override;
  // Image or raw image: no material (the interface's default); sprite renderer: the shared ALPHA.
  void SetMaterialDefault() override;

  // Keeps a live renderer found before, else looks again; true when one is found.
  virtual bool Inicialize();
  // The sprite id; empty for none or for a raw image.
  virtual std::string GetSprite() const;
  virtual void SetSprite(const std::string& sprite);
  virtual bool IsRendererSupport() const;

  bool IsEmpty() const { return !m_Image && !m_SpriteRenderer && !m_RawImage; }
  float GetAlpha() const;
  void SetAlpha(float alpha);
  bool IsSubtexture() const;
  bool IsImage() const { return static_cast<bool>(m_Image); }
  bool IsSpriteRenderer() const { return static_cast<bool>(m_SpriteRenderer); }
  bool IsRawImage() const { return static_cast<bool>(m_RawImage); }
  engine::GameObject* gameObject() const { return m_GameObject.Get(); }

 private:
  engine::Ref<engine::Image> m_Image;
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  engine::Ref<engine::RawImage> m_RawImage;
  engine::Ref<engine::GameObject> m_GameObject;
};

}  // namespace zindle::visuals
