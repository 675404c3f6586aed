#pragma once
// A curve of keyframes with in and out tangents, evaluated with cubic Hermite segments the way the
// engine's editor curves are. Used as a custom ease (time 0..1 of a play mapped onto the keys).

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit of time) entering and leaving the key. An infinite slope makes the
  // segment a step: it holds the left key's value until the right key.
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two keys, and an S-curve with flat ends between two keys.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // The value at time: 0 without keys, the first or last key's value outside the keys' span.
  float Evaluate(float time) const;

  // Keeps the keys ordered by time; a key at the time of an existing one replaces it.
  void AddKey(const Keyframe& key);
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
