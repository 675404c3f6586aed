/*
 * Computes repeatable 2D gradient noise in 0..1, unless a replacement function has been installed.
 * The built-in path hashes the four corners of the cell around the point through a fixed table,
 * takes a gradient value at each and blends them. Reset, which is also registered with the frame
 * drivers, returns to the built-in path.
 */
#include "platform/engine/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/engine/frame_drivers.h"

namespace engine {

namespace {

Noise::Function& Current() {
  static Noise::Function function;
  return function;
}

const bool kNoiseReset = FrameDrivers::Add(FrameDriver{nullptr, nullptr, &Noise::Reset});

// A fixed permutation of 0..255 (made once from a small generator), doubled to skip wrapping.
const std::array<std::uint8_t, 512>& Permutation() {
  static const std::array<std::uint8_t, 512> table = [] {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      // Swapping within 0..i only reorders the entries, so each byte value still occurs once. The
      // shift skips the generator's low bits, which repeat in short cycles.
      std::swap(p[static_cast<std::size_t>(i)], p[(state >> 8) % static_cast<std::uint32_t>(i + 1)]);
    }
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255u];
    return doubled;
  }();
  return table;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Grad(std::uint8_t hash, float x, float y) {
  switch (hash & 7u) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float Noise::BuiltInPerlin(float x, float y) {
  (void)kNoiseReset;
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // The mask repeats the pattern each 256 cells and handles negatives: x = -0.25 gives floor -1,
  // cell 255 and dx 0.75.
  const auto xi = static_cast<std::uint8_t>(static_cast<long long>(fx) & 255);
  const auto yi = static_cast<std::uint8_t>(static_cast<long long>(fy) & 255);
  const float dx = x - fx;
  const float dy = y - fy;
  const auto& p = Permutation();
  const std::uint8_t aa = p[static_cast<std::size_t>(p[xi] + yi)];
  const std::uint8_t ab = p[static_cast<std::size_t>(p[xi] + yi + 1)];
  const std::uint8_t ba = p[static_cast<std::size_t>(p[xi + 1] + yi)];
  // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
  const std::uint8_t bb = p[static_cast<std::size_t>(p[xi + 1] + yi + 1)];
  const float u = Fade(dx);
  const float v = Fade(dy);
  // Each corner's gradient takes the offset from that corner, hence the - 1.0f on the far sides.
  // At whole coordinates the result is exactly 0.5.
  const float bottom = std::lerp(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u);
  const float top = std::lerp(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u);
  // The raw value lies within about -1..1; the engine's noise answers in 0..1.
  return std::clamp(0.5f + 0.5f * std::lerp(bottom, top, v), 0.0f, 1.0f);
}

float Noise::Perlin(float x, float y) {
  const Function& f = Current();
  return f ? f(x, y) : BuiltInPerlin(x, y);
}

void Noise::SetPerlin(Function function) { Current() = std::move(function); }

void Noise::Reset() { Current() = nullptr; }

}  // namespace engine
