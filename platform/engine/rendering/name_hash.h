#pragma once
// The one hash the engine gives names of animator parameters, animator states and shader
// properties: 32-bit FNV-1a over the name's bytes, its bits read as a signed int. It is stable
// across runs and builds, so hashes can be kept in data and compared with hashes the game made.

#include <cstdint>
#include <string_view>

namespace engine::detail {

constexpr int NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace engine::detail
