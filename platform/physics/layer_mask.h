#pragma once
// Layers: 32 numbered layers with names from the project's settings, and masks of them (bit n for
// layer n). Objects carry their layer (GameObject::layer()); the physics reads it for the
// collision matrix and the query masks.
//
// Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the
// game's own: 8 "Ground". Physics::ResetSettings() puts these back.

#include <string>
#include <vector>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  LayerMask() = default;
  LayerMask(int value) : value_(value) {}  // NOLINT: a mask reads as its bits, both ways
  operator int() const { return value_; }

  int value() const { return value_; }
  void SetValue(int value) { value_ = value; }

  // The layer with that name, or -1 (also for the empty name).
  static int NameToLayer(const std::string& name);
  // The layer's name; empty for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(const std::vector<std::string>& names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask(std::vector<std::string>{std::string(names)...});
  }

  // The project's layer list. Throws std::out_of_range for a number outside 0..31.
  static void SetLayerName(int layer, std::string name);
  // The built-in list above.
  static void ResetLayerNames();

 private:
  int value_ = 0;
};

}  // namespace engine
