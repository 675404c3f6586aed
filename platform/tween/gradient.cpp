/*
 * Evaluates colour keys and alpha keys with one shared search and joins the results. SetKeys sorts
 * both lists, and EvaluateKeys relies on that order for its end checks and binary searches. The
 * mode is read at each evaluation, so changing it needs no rework of the keys.
 */
#include "platform/tween/gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The value of keyed data at t: V is the value type, read through value(key).
template <class Key, class V, class Read>
V EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, V none, Read value) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  if (mode == GradientMode::Fixed) {
    // The first key at or after the time.
    return value(*std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float at) { return k.time < at; }));
  }
  // The end checks above leave t strictly between the first and last key, so both neighbours
  // exist. Of two inner keys at one time, Blend heads for the first and continues from the second,
  // which makes a hard edge.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float at, const Key& k) { return at < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
  return value(a) + (value(b) - value(a)) * f;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : mode_(mode) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  // A stable sort keeps keys of equal time in the caller's order, which decides the two sides of
  // such an edge.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float time) const {
  // clamp lets not a number through, and the key search would then run to end().
  const float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
  const glm::vec3 rgb = EvaluateKeys(colorKeys_, t, mode_, glm::vec3(1.0f),
                                     [](const GradientColorKey& k) { return k.color; });
  const float a = EvaluateKeys(alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb, a};
}

}  // namespace engine
