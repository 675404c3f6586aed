#pragma once
// An animation-state-machine parameter, held as the hash of its name. The name only matters while
// authoring; components set and trigger parameters by the hash.

#include <cstdint>
#include <string_view>

namespace zindle {

struct AnimatorParameter {
  int AnimatorHash = 0;

  AnimatorParameter() = default;
  explicit constexpr AnimatorParameter(std::string_view defaultParameterName)
      : AnimatorHash(StringToHash(defaultParameterName)) {}

  constexpr operator int() const { return AnimatorHash; }

  // The parameter-name hash: 32-bit FNV-1a over the name's bytes (offset basis 2166136261, prime
  // 16777619), its bits read as a signed int. Stable across runs and builds, so hashes can be kept
  // in data.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
      hash ^= static_cast<std::uint8_t>(c);
      hash *= 16777619u;
    }
    return static_cast<int>(hash);
  }

  friend constexpr bool operator==(const AnimatorParameter& a, const AnimatorParameter& b) {
    return a.AnimatorHash == b.AnimatorHash;
  }
};

}  // namespace zindle
