#pragma once
// Reveals a row of star sprites one after another, then makes each pulse (grow and brighten) on
// its own staggered cycle. Counted in frames (the engine's per-frame call), after a start delay in
// the game's scaled time: a star every speed + 1 frames; each revealed star's alpha settles half
// way to 1 every frame; a pulse lasts 20 frames, peaks at _DefaultScale + _OffsetScale and alpha 2,
// and comes back 100 frames after it ends, the first ones 30, 40, 50 ... frames in.
//
// The stars' colours go to their renderers' own material instances (materials with alpha above 1
// are the over-bright look of a pulse).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"

namespace zindle::visuals {

struct DelayTime {
  int delay = 0;
  int currentDelay = 0;
  int time = 0;
  int currentTime = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
};

class StarAnimation : public engine::Behaviour {
 public:
  static constexpr int kPulseDelay = 100;
  static constexpr int kFirstPulseDelay = 30;
  static constexpr int kFirstPulseStagger = 10;
  static constexpr int kPulseLength = 20;

  int speed = 5;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesToAnimate;
  std::vector<DelayTime> delayTimes;
  int m_currentSpeed = 0;
  int m_currentIndex = 0;
  bool m_show = false;
  float _StartDelay = 0.0f;
  float m_CurrentDelay = 0.0f;
  float _DefaultScale = 1.0f;
  float _OffsetScale = 0.25f;

  void OnEnable() override { Show(); }
  void Start() override { Show(); }
  void Update() override;

  void Show();
  void Hide();
  // Hides every star and rebuilds the per-star state.
  void Reset();
};

}  // namespace zindle::visuals
