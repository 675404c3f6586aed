#pragma once
// A colour gradient the way the engine's editor keeps one: colour keys and alpha keys, each by
// time in 0..1, evaluated apart and joined. Blend mode interpolates linearly between the keys
// around the time; Fixed gives the value of the first key at or after the time. Outside the keys,
// the first or last key's value holds. A gradient without keys is constant white.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct GradientColorKey {
  glm::vec3 color{1.0f};
  float time = 0.0f;
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);

  // Keys are kept in time order.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  GradientMode mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // (r, g, b, a) at the time (clamped to 0..1; not a number reads as 0).
  glm::vec4 Evaluate(float time) const;

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
