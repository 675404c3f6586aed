#pragma once
// The frame rate of the last frameRange frames: each frame's rate (whole frames per second of
// unscaled time) goes into a ring buffer, and the average, highest and lowest are worked out over
// the whole buffer (slots not yet written count as 0). A frame that took no time has no rate and
// is skipped. Pointing at the counter makes it jump to a random place, so it never hides what is
// behind it for long.
//
// FPSDisplay shows the average on the 3D text of its object, refreshed every half second of game
// time, drawn in its sorting layer and order.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/text_mesh.h"
#include "platform/engine/ui/event_interfaces.h"

namespace zindle {

class FPSCounter : public engine::Behaviour, public engine::IPointerEnterHandler {
 public:
  int frameRange = 60;
  int AverageFPS = 0;
  int HighestFPS = 0;
  int LowestFPS = 0;

  void Update() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  // One frame's work with this frame's unscaled delta.
  void AddFrame(float unscaledDeltaTime);
  const std::vector<int>& Buffer() const { return fpsBuffer; }

 private:
  void InitializeBuffer();

  std::vector<int> fpsBuffer;
  int fpsBufferIndex = 0;
};

class FPSDisplay : public engine::Behaviour {
 public:
  static constexpr float kRefreshSeconds = 0.5f;

  std::string SortingLayerName = "UI";
  int SortingOrder = 1000;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::MeshRenderer> _meshRenderer;

  void Awake() override;
  void Update() override;
  // Applies the sorting to both renderers; call again after editing the values.
  void ApplySorting();

 private:
  engine::Ref<FPSCounter> m_fpsCounter;
  engine::Ref<engine::TextMesh> m_textMesh;
  float m_lastUpdate = 0.0f;
};

}  // namespace zindle
