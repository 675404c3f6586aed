#pragma once
// Adapts every renderer under an object at once (texts, images, raw images, sprite renderers of
// the object and its active descendants), one pair per renderer, the object's own renderer first
// so that colour and material read from it. Texts take colours but keep their material.
//
// Renderers sitting directly on an ignored object are left out and left alone: nothing has been
// applied to them at build time, so there is nothing to undo (their own material stays).

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "visuals/renderers/i_renderer_wrapper.h"

namespace zindle::visuals {

class RendererWrapperGroup : public IRendererWrapper {
 public:
  // Exactly one of the four is set.
  struct RendererPair {
    glm::vec4 DefaultColor{1.0f};
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::RawImage> RawImage;
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;

    void SetMaterialDefault();
    void SetColor(const glm::vec4& color);
    glm::vec4 GetColor() const;
    engine::Material* GetMaterial() const;
    void SetMaterial(engine::Material* material);
    void SetAlpha(float alpha);
    engine::Component* component() const;
  };

  void SetGameObject(engine::GameObject* gameObject) override;
  RendererChangeKey GetHasCodeWraper() const override;
  glm::vec4 GetTextureCoords() const override { return {0, 0, 1, 1}; }
  void SetColor(const glm::vec4& color) override;
  glm::vec4 GetColor() const override;
  void SetMaterial(engine::Material* material) override;
  engine::Material* GetMaterial() const override;
  // Every pair's default material, then the colour each had when collected.
  void SetMaterialDefault() override;

  virtual bool Inicialize();
  void SetAlpha(float alpha);

  // Filled by the dynamic material group before the renderers are collected.
  std::vector<engine::Ref<engine::GameObject>> m_IgnoringGameObjects;
  const std::vector<RendererPair>& pairs() const { return m_Renderes; }

 private:
  std::vector<RendererPair> m_Renderes;
  engine::Ref<engine::GameObject> m_GameObject;
};

}  // namespace zindle::visuals
