/*
 * Turns a normalised time into an eased value through one switch of closed formulas. The short
 * Evaluate picks the default shape argument and forwards to the full one. Elastic cases first
 * settle amplitude, period and phase in ElasticShape, and the Bounce cases are all built from
 * OutBounce. Name and Parse share one table indexed by the enumerator's value.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature, each shifted and lifted so that neighbours meet at 1. At t =
// 1/2.75 the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// OutBounce turned round in both time and value, so it still runs from 0 to 1.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic phase shift: with an amplitude of 1 the wave starts at a quarter period; a larger
// amplitude shifts it so that the curve still passes through the end points.
void ElasticShape(float amplitude, float& a, float& period, float& shift, float defaultPeriod) {
  if (period <= 0.0f) period = defaultPeriod;
  a = amplitude;
  // Below 1 the arcsine would have no real result. At exactly 1 both branches agree, since asin(1)
  // is a quarter turn.
  if (a < 1.0f) {
    a = 1.0f;
    shift = period / 4.0f;
  } else {
    // With amplitude 2 and period 0.3 the shift is 0.025; OutElastic's wave then starts at 2 *
    // sin(-30 degrees) = -1, which cancels its + 1.
    shift = period / kTwoPi * std::asin(1.0f / a);
  }
}

// The order must match the enumerators of Ease, because Name indexes by value and Parse casts the
// index back.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",     "InSine",      "OutSine",      "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",  "InCubic",     "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart", "InQuint",     "OutQuint",     "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",  "InCirc",      "OutCirc",      "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",    "OutBack",      "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce"};

}  // namespace

float Eases::Evaluate(Ease ease, float t) {
  const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  // Back and Elastic read the same argument differently, so the default depends on the family.
  // Period 0 makes ElasticShape choose its default.
  return Evaluate(ease, t, elastic ? kDefaultAmplitude : kDefaultOvershoot, 0.0f);
}

float Eases::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2.0f * t * t;
      return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f * t - 2.0f;
      // The halves meet at 0.5: the first gives 4 * 0.125, and here u = -1 gives -0.5 + 1.
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = t - 1.0f;
      // u is negative and an odd power keeps its sign, so the term is added; the even power in
      // InOutQuart is subtracted.
      return 1.0f + 16.0f * u * u * u * u * u;
    }
    case Ease::InExpo:
      // The formula gives 2^-10, about 0.001, at t = 0, so the exact start is returned separately.
      // OutExpo does the same at its end.
      return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      if (t < 0.5f) return 0.5f * std::exp2(10.0f * (2.0f * t - 1.0f));
      return 0.5f * (2.0f - std::exp2(-10.0f * (2.0f * t - 1.0f)));
    case Ease::InCirc:
      return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return -0.5f * (std::sqrt(1.0f - 4.0f * t * t) - 1.0f);
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic: {
      // Both ends are returned exactly, because the decaying wave does not land precisely on them.
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      float a, p = period, s;
      ElasticShape(overshootOrAmplitude, a, p, s, kDefaultPeriod);
      const float u = t - 1.0f;
      return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      float a, p = period, s;
      ElasticShape(overshootOrAmplitude, a, p, s, kDefaultPeriod);
      return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      float a, p = period, s;
      ElasticShape(overshootOrAmplitude, a, p, s, kDefaultInOutPeriod);
      // u runs from -1 to 1 and each half is drawn at half height. At u = 0 the phase shift makes
      // both halves give 0.5.
      const float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
      return a * std::exp2(-10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack: {
      const float s = overshootOrAmplitude;
      // Negative until t reaches s / (s + 1), which is the pull back before the start: with s =
      // 1.70158, t = 0.5 gives about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      const float s = overshootOrAmplitude;
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // The scaled overshoot serves both halves, which meet at 0.5 whatever s is, because s
      // cancels at u = 1 and at w = -1.
      const float s = overshootOrAmplitude * 1.525f;
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      const float w = u - 2.0f;
      return 0.5f * (w * w * ((s + 1.0f) * w + s) + 2.0f);
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
      // For t = 0.75 this is OutBounce(0.5) * 0.5 + 0.5, about 0.883.
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value that is no enumerator; it is treated as linear.
  return t;
}

std::string_view Eases::Name(Ease ease) {
  // A negative value becomes a huge index here, so the one upper bound check covers both sides.
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<Ease> Eases::Parse(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace engine
