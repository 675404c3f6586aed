/*
 * Keeps the registered drivers in one list and calls each hook over it in registration order,
 * passing over hooks left null.
 */
#include "platform/engine/frame_drivers.h"

#include <vector>

namespace engine {

namespace {
std::vector<FrameDriver>& Drivers() {
  // Built on first use, so a registration that initialises a constant in another file finds it
  // ready.
  static std::vector<FrameDriver> drivers;
  return drivers;
}
}  // namespace

bool FrameDrivers::Add(const FrameDriver& driver) {
  Drivers().push_back(driver);
  return true;
}

void FrameDrivers::FixedStep(float dt) {
  for (const auto& d : Drivers())
    if (d.fixedStep != nullptr) d.fixedStep(dt);
}

void FrameDrivers::Update(float scaledDelta, float unscaledDelta) {
  for (const auto& d : Drivers())
    if (d.update != nullptr) d.update(scaledDelta, unscaledDelta);
}

void FrameDrivers::Reset() {
  for (const auto& d : Drivers())
    if (d.reset != nullptr) d.reset();
}

}  // namespace engine
