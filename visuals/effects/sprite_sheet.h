#pragma once
// Sprites shown one after another at a frame rate, on unscaled time, through a renderer adapter
// (interface images and world sprites alike). A looping sheet starts again at exactly 0 after its
// last frame; a non-looping one ends on its last frame, with no sprite, or with its object
// deactivated. After each frame the dynamic material of the object, if any, gets its material
// back on the renderer.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "visuals/framework/update_in_editor_core.h"
#include "visuals/materials/dynamic_material.h"
#include "visuals/renderers/renderer_wrapper.h"

namespace zindle::visuals {

class SpriteSheet : public UpdateInEditorCore {
 public:
  // Sprite ids. The original's `_Fps`, `_Loop` and the rest, without the leading underscore.
  std::vector<std::string> m_Sprites;
  int Fps = 30;
  bool Loop = true;
  bool EndFrameDisable = false;
  bool EndFrameSetActiveFalse = false;
  // -1: a random frame.
  int StartFrame = 0;
  bool AutoStart = true;

  void TryInit();
  // Shows one frame; -1 or a frame past the list does nothing.
  void SetExactFrame(int frame);
  void SetFrame();
  void GotoAndPlay(int frame);
  void GotoAndPlayRandom();
  bool IsSpriteRendererReady() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  float currentTime() const { return m_CurrentTime; }
  bool completed() const { return m_Completed; }

 private:
  std::unique_ptr<RendererWrapper> m_renderer;
  engine::Ref<DynamicMaterial> m_DynamicMaterial;
  int m_lastIndex = -1;
  float m_CurrentTime = 0;
  bool m_Completed = false;
};

}  // namespace zindle::visuals
