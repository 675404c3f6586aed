/*
 * Creates the framework's shared state on first use and puts it back to its starting values
 * through the same reset().
 */
#include "visuals/framework/visual_context.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/random.h"

namespace zindle::visuals {

VisualContext& VisualContext::Get() {
  static VisualContext context;
  return context;
}

VisualContext::VisualContext() { reset(); }

void VisualContext::reset() {
  beforeUpdate.clear();
  update.clear();
  afterUpdate.clear();
  failedComponents.clear();
  randomValue = [] { return engine::Random::Value(); };
  canvasScaler.Reset();
  canvasScale.reset();
  canvasFit.reset();
  // References handed out by State<T>() dangle after this.
  slots_.clear();
}

float VisualContext::Random01() {
  const float r = randomValue ? randomValue() : engine::Random::Value();
  // std::clamp would let NaN through to callers that turn the result into an index.
  if (std::isnan(r)) return 0.0f;
  return std::clamp(r, 0.0f, 1.0f);
}

}  // namespace zindle::visuals
