#pragma once
// Short haptic pulses on the device's vibrator, gated by the saved vibration setting ("vib").
//
// Class-level state: the vibrator service, fetched on the first use of Vibrations and kept for the
// rest of the run. ResetClassState() (run by the reload reset) forgets it, so the next use fetches
// it again.

#include <cstdint>

namespace engine {
class Vibrator;
}

namespace zindle {

// A pulse length in milliseconds; converts to it implicitly.
class VibrationIntensity {
 public:
  constexpr explicit VibrationIntensity(std::int64_t duration) : _duration(duration) {}
  constexpr operator std::int64_t() const { return _duration; }

  static const VibrationIntensity Light;     // 9 ms
  static const VibrationIntensity Moderate;  // 12 ms
  static const VibrationIntensity Strong;    // 20 ms

 private:
  std::int64_t _duration;
};

inline constexpr VibrationIntensity VibrationIntensity::Light{9};
inline constexpr VibrationIntensity VibrationIntensity::Moderate{12};
inline constexpr VibrationIntensity VibrationIntensity::Strong{20};

class Vibrations {
 public:
  static void Vibrate(const VibrationIntensity& intensity);
  // One pulse, unless vibrations are off or the device has no vibrator; then nothing, silently.
  static void Vibrate(std::int64_t milliseconds);

  // The app record's setting; false while the save data is not loaded.
  static bool VibrationsEnabled();

  // The vibrator service obtained at set-up; null when there is none.
  static engine::Vibrator* Vibrator();

  static void ResetClassState();

 private:
  static void EnsureSetUp();

  static engine::Vibrator* _vibrator;
  static bool _setUp;
};

}  // namespace zindle
