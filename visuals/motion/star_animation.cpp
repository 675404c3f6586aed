/*
 * Show restarts the delay and the counters, and Update does nothing visible until the delay has
 * run out. Each later frame makes three passes in order: reveal the next star, settle the alpha of
 * the revealed ones, then run the pulses. The pulses come last so that their alpha replaces the
 * settled one. sprites, spritesToAnimate and delayTimes share one index per star, and Reset
 * rebuilds the last two from the first.
 */
#include "visuals/motion/star_animation.h"

#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace zindle::visuals {

namespace {
// About half a turn, so the sine rises from 0 to 1 and returns to nearly 0: frame 10 of 20 gives
// sin(1.57), about 1, and frame 20 about 0.002.
constexpr float kPulseHalfTurn = 3.14f;
constexpr float kRevealAlpha = 2.5f;

void SetStarAlpha(engine::SpriteRenderer& star, float alpha) {
  for (engine::Material* m : star.materials()) {
    if (m != nullptr) m->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, alpha));
  }
}
}  // namespace

void StarAnimation::Show() {
  m_show = true;
  m_currentSpeed = 0;
  m_currentIndex = 0;
  m_CurrentDelay = _StartDelay;
  Reset();
}

void StarAnimation::Hide() {
  // Update stops at this flag; the reveal counters can stay as they are because Show clears them.
  m_show = false;
  Reset();
}

void StarAnimation::Reset() {
  spritesToAnimate.assign(sprites.size(), engine::Ref<engine::SpriteRenderer>());
  delayTimes.clear();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    if (engine::SpriteRenderer* star = sprites[i].Get()) star->SetEnabled(false);
    delayTimes.push_back(DelayTime{kPulseDelay, kFirstPulseDelay + kFirstPulseStagger * static_cast<int>(i),
                                   kPulseLength, 0, sprites[i]});
  }
}

void StarAnimation::Update() {
  m_CurrentDelay -= engine::Time::deltaTime();
  if (m_CurrentDelay >= 0.0f || !m_show) return;

  if (m_currentIndex < static_cast<int>(sprites.size()) && m_currentSpeed == speed) {
    const auto index = static_cast<std::size_t>(m_currentIndex);
    if (engine::SpriteRenderer* star = sprites[index].Get()) {
      star->SetEnabled(true);
      SetStarAlpha(*star, kRevealAlpha);
    }
    // sprites is public and may have grown since Reset sized this list, so the index is checked
    // before the write.
    if (index < spritesToAnimate.size()) spritesToAnimate[index] = sprites[index];
    m_currentSpeed = 0;
    m_currentIndex += 1;
  } else {
    m_currentSpeed += 1;
  }

  // A star revealed above is already included, so its alpha of 2.5 becomes 1.75 in the same frame
  // and 1.375 in the next.
  for (const auto& ref : spritesToAnimate) {
    engine::SpriteRenderer* star = ref.Get();
    if (star == nullptr) continue;
    for (engine::Material* m : star->materials()) {
      if (m == nullptr) continue;
      const float a = m->color().a;
      m->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, a + (1.0f - a) * 0.5f));
    }
  }

  for (DelayTime& d : delayTimes) {
    if (d.currentDelay >= 1) {
      d.currentDelay -= 1;
      continue;
    }
    // As floats: the pulse is a sine over its frames.
    const float s = d.time > 0 ? std::sin(static_cast<float>(d.currentTime) / static_cast<float>(d.time) * kPulseHalfTurn)
                               : 0.0f;
    // s was computed before this reset, so the last frame still draws the end of the pulse. The
    // increment below then leaves 1, where the next pulse starts after its delay.
    if (d.currentTime == d.time) {
      d.currentTime = 0;
      d.currentDelay = d.delay;
    }
    if (engine::SpriteRenderer* star = d.spriteRenderer.Get()) {
      const float scale = _DefaultScale + s * _OffsetScale;
      star->GetTransform()->SetLocalScale({scale, scale, 0.0f});
      SetStarAlpha(*star, 1.0f + s);
    }
    d.currentTime += 1;
  }
}

}  // namespace zindle::visuals
