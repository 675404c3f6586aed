/*
 * Answers each time query from the current player's clock, with a fixed default when there is no
 * player. No time is stored here.
 */
#include "platform/engine/time.h"

#include <stdexcept>

#include "platform/engine/player.h"

namespace engine {

float Time::deltaTime() {
  Player* p = Player::Current();
  return p ? p->DeltaTime() : 0.0f;
}

float Time::unscaledDeltaTime() {
  Player* p = Player::Current();
  if (p == nullptr) return 0.0f;
  // A fixed step lasts the fixed delta of game time, which is that divided by the scale in
  // unscaled time.
  if (p->InFixedStep() && p->TimeScale() > 0.0f) return Player::kFixedDeltaTime / p->TimeScale();
  return p->UnscaledDeltaTime();
}

float Time::time() {
  Player* p = Player::Current();
  if (p == nullptr) return 0.0f;
  return p->InFixedStep() ? p->FixedTime() : static_cast<float>(p->ScaledTimeExact());
}

float Time::unscaledTime() {
  Player* p = Player::Current();
  return p ? static_cast<float>(p->UnscaledTimeExact()) : 0.0f;
}

// Narrowed from the double at the last step. Past 65536 seconds neighbouring floats are 1/128 s
// apart, so the double version suits long runs better.
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
  Player* p = Player::Current();
  return p ? p->RealtimeExact() : 0.0;
}

float Time::timeScale() {
  Player* p = Player::Current();
  return p ? p->TimeScale() : 1.0f;
}

void Time::SetTimeScale(float scale) {
  Player* p = Player::Current();
  // The getters have defaults, but a new scale would have nowhere to be kept, so this throws.
  if (p == nullptr) throw std::logic_error("[Time] SetTimeScale() - there is no engine player");
  p->SetTimeScale(scale);
}

int Time::frameCount() {
  Player* p = Player::Current();
  return p ? static_cast<int>(p->FrameCount()) : 0;
}

float Time::fixedTime() {
  Player* p = Player::Current();
  return p ? p->FixedTime() : 0.0f;
}

bool Time::inFixedTimeStep() {
  Player* p = Player::Current();
  return p && p->InFixedStep();
}

float Time::fixedDeltaTime() { return Player::kFixedDeltaTime; }

}  // namespace engine
