#pragma once
// A fire drawn by the fire shader over the renderer of its object (the world sprite renderer, else
// the interface image): its own material, or a forced one given the fire shader, with the sheet
// texture "FireSheet" and an opacity, four tuning values and a time factor written every frame.
// Setting or clearing ForceMaterial switches on the next frame. The own material is made once and
// kept across enables (so toggling makes no new materials); "Sprites/Default" goes back on disable.

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/image.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

class FireSpriteSheet : public engine::Behaviour {
 public:
  MaterialPtr ForceMaterial;
  bool ActiveChange = true;
  std::string shader = "qr/anim/FireSheet";
  // The original's `_Alpha`, `__MainTex2` and `_Value1..4`, without the leading underscores.
  float Alpha = 1;
  std::string MainTex2;
  float Value1 = 64, Value2 = 1, Value3 = 1, Value4 = 0;
  int ShaderChange = 0;

  void CallUpdate() { Update(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  engine::Material* rendererMaterial() const;
  engine::Material* tempMaterial() const { return m_TempMaterial.get(); }

 private:
  void FindImage();
  void SetRendererMaterial(engine::Material* material);
  void BindSheet();

  MaterialPtr m_TempMaterial;
  MaterialPtr m_DefaultMaterial;
  engine::Ref<engine::Image> CanvasImage;
  bool m_SetAtlases = false;
};

}  // namespace zindle::visuals
