/*
 * Keeps one process-wide table of 32 layer names and translates between names, numbers and bit
 * masks by searching it. The table is built on first use and shared by lookups and edits, so a
 * rename shows in the next lookup, while masks computed earlier keep their bits.
 */
#include "platform/physics/layer_mask.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names DefaultNames() {
  Names names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  names[8] = "Ground";
  return names;
}

Names& LayerNames() {
  static Names names = DefaultNames();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  const Names& names = LayerNames();
  // The lowest number wins when two layers carry the same name.
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  unsigned mask = 0;
  for (const auto& name : names) {
    const int layer = NameToLayer(name);
    // "Water" and "UI" give 1 << 4 | 1 << 5 = 48. The shift is unsigned so that layer 31 has a bit
    // too.
    if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    throw std::out_of_range("[LayerMask] SetLayerName() - layer " + std::to_string(layer) + " is not in 0..31");
  }
  LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() { LayerNames() = DefaultNames(); }

}  // namespace engine
