#pragma once
// Fits a canvas drawn by an orthographic camera to the device screen: one camera unit per pixel,
// the design size scaled to fill the screen less its strips, the stretch limited by the aspect
// limits (non-uniform by design), the canvas shifted up or down to make room for a strip, and,
// with BlackBorder, black bars ("~Top", "~Bottom", "~Left", "~Right") over the margins.
//
// It refreshes when it starts, and again only when asked. The scaler that woke last is the one the
// companions read, through the framework's context: weakly (the scaler may be gone), and through
// the copy of the last fit, which stays readable after it is destroyed.

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/canvas.h"
#include "visuals/canvas/canvas_scaler_settings.h"
#include "visuals/framework/update_in_editor_core.h"

namespace zindle::visuals {

class CanvasScalerCustom : public UpdateInEditorCore {
 public:
  // The bars' shared sprite: a 1 x 1 opaque black texel (16-bit RGBA), pivot in the middle, one
  // pixel per unit.
  static constexpr const char* kBarSprite = "~CanvasBar";
  static constexpr const char* kBarTexture = "~CanvasBarTexture";
  static constexpr int kBarSortingOrder = 100;

  engine::Ref<engine::Canvas> _Canvas;
  engine::Ref<engine::Camera> _Camera;
  engine::Ref<CanvasScalerSettings> Settings;
  engine::Ref<engine::SpriteRenderer> m_Top;
  engine::Ref<engine::SpriteRenderer> m_Bottom;
  engine::Ref<engine::SpriteRenderer> m_Left;
  engine::Ref<engine::SpriteRenderer> m_Right;
  float _DefaultOffsetX = 0.0f;
  float _DefaultOffsetY = 0.0f;
  float _ShiftY = 0.0f;
  float _CanvasScaleX = 0.0f;
  float _CanvasScaleY = 0.0f;
  float _ScreenWidth = 0.0f;
  float _ScreenHeight = 0.0f;
  std::string m_Sprite;

  // The scaler that woke last; empty once it is destroyed.
  static CanvasScalerCustom* Instance();

  void Awake() override;
  void Start() override { Refresh(); }
  void OnDestroy() override;

  void Refresh();
  void RenderBorder();
  // A bar object under the scaler's object showing the shared black sprite.
  engine::SpriteRenderer* CreateSprite(const std::string& name);

 private:
  const CanvasScalerSettings& Current() const;
  void DestroyBars();
  // Makes, places or removes one bar by its size.
  void Bar(engine::Ref<engine::SpriteRenderer>& bar, const char* name, const glm::vec2& size, const glm::vec3& position,
           bool sideBar);

  CanvasScalerSettings defaults_;
};

}  // namespace zindle::visuals
