/*
 * Measures the frame rate over a ring of recent frames and shows the average as text. Update
 * passes the unscaled frame time to AddFrame, which writes one slot and works out all three
 * figures again from the whole buffer. FPSDisplay reads the average from the counter on its own
 * object, on a timer of its own.
 */
#include "gameplay/debug/fps_counter.h"

#include <algorithm>
#include <limits>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace zindle {

// ---- FPSCounter ----

void FPSCounter::InitializeBuffer() {
  // At least one slot, because frameRange later serves as divisor and modulus.
  frameRange = std::max(frameRange, 1);
  fpsBuffer.assign(static_cast<std::size_t>(frameRange), 0);
  fpsBufferIndex = 0;
}

void FPSCounter::Update() { AddFrame(engine::Time::unscaledDeltaTime()); }

void FPSCounter::AddFrame(float unscaledDeltaTime) {
  // Changing frameRange while running starts the buffer over and drops the rates gathered so far.
  if (fpsBuffer.empty() || static_cast<int>(fpsBuffer.size()) != frameRange) InitializeBuffer();
  // 1 / 0 has no whole-number value (and neither has a huge rate).
  if (!(unscaledDeltaTime > 0.0f)) return;
  const float rate = 1.0f / unscaledDeltaTime;
  // Capped because converting a float beyond the range of int is undefined. Fractions are cut off:
  // 0.016 s gives 62.5, stored as 62.
  const int fps = rate >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                              : static_cast<int>(rate);
  fpsBuffer[static_cast<std::size_t>(fpsBufferIndex)] = fps;
  fpsBufferIndex = (fpsBufferIndex + 1) % frameRange;

  // Wider than int, since a few capped rates would already overflow one.
  long long sum = 0;
  int lowest = std::numeric_limits<int>::max();
  int highest = 0;
  for (const int f : fpsBuffer) {
    sum += f;
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
  }
  AverageFPS = static_cast<int>(sum / frameRange);
  HighestFPS = highest;
  LowestFPS = lowest;
}

void FPSCounter::OnPointerEnter(engine::PointerEventData&) {
  const float x = engine::Random::Range(-5.55f, 4.45f);
  const float y = engine::Random::Range(-2.36f, 3.12f);
  GetTransform()->SetPosition(glm::vec3(x, y, 0.0f));
}

// ---- FPSDisplay ----

void FPSDisplay::Awake() {
  m_fpsCounter = GetComponent<FPSCounter>();
  m_textMesh = GetComponent<engine::TextMesh>();
  ApplySorting();
}

void FPSDisplay::ApplySorting() {
  for (engine::Renderer* renderer : {static_cast<engine::Renderer*>(_spriteRenderer.Get()),
                                     static_cast<engine::Renderer*>(_meshRenderer.Get())}) {
    if (renderer == nullptr) continue;
    renderer->SetSortingLayerName(SortingLayerName);
    renderer->SetSortingOrder(SortingOrder);
  }
}

void FPSDisplay::Update() {
  const float now = engine::Time::time();
  // m_lastUpdate holds the time until which the text stays: after a refresh at 2.0 it is 2.5, and
  // updates up to that time return here.
  if (now <= m_lastUpdate) return;
  const FPSCounter* counter = m_fpsCounter.Get();
  if (engine::TextMesh* text = m_textMesh.Get(); text != nullptr && counter != nullptr) {
    text->SetText("fps: " + std::to_string(counter->AverageFPS));
  }
  m_lastUpdate = now + kRefreshSeconds;
}

}  // namespace zindle
