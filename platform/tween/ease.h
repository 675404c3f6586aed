#pragma once
// Named eases: the classic in / out / in-out families over a normalised time t (0 at the start of a
// play, 1 at its end), plus the library's defaults.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The library's defaults, used wherever a caller does not choose:
//  - value tweens (float, vector, colour, rotation, punch) ease with out-quadratic;
//  - sequences run their own clock linearly (their members keep their own eases);
//  - Back eases overshoot by 1.70158 (about 10 %);
//  - Elastic eases swing with amplitude 1 and a period of 0.3 (0.45 for in-out) of the duration.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr Ease kDefaultSequenceEase = Ease::Linear;
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultAmplitude = 1.0f;
inline constexpr float kDefaultPeriod = 0.3f;
inline constexpr float kDefaultInOutPeriod = 0.45f;

class Eases {
 public:
  // The eased value at t with the default overshoot, amplitude and period. t is not clamped: a
  // driver that runs past the end (t above 1) gets the formula's value there, not 1.
  static float Evaluate(Ease ease, float t);

  // overshootOrAmplitude is the overshoot of Back eases and the amplitude of Elastic ones (an
  // amplitude below 1 counts as 1); period (Elastic only) is a fraction of the duration, 0 or less
  // picks the default. Other eases ignore both.
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

  // The enumerator's name ("OutQuad"), for editor data and logs; Parse is its inverse (exact,
  // case-sensitive).
  static std::string_view Name(Ease ease);
  static std::optional<Ease> Parse(std::string_view name);
};

}  // namespace engine
