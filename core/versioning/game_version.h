#pragma once
// The build's version, a data asset set in the editor and held by the game root.

#include <string>

#include "platform/engine/object.h"

namespace zindle {

class GameVersion : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  int Major = 0;
  int Minor = 0;
  int Revision = 0;
  int Package = 0;

  // The prefix (when not empty), then as many components as depth asks (1 major, 2 minor, 3 revision,
  // 4 package) joined by "."; component i is padded by the fill digit at character i of zeros (0
  // when zeros is shorter). 1.4.2.7 with (4, "v_", "0002") reads "v_1.4.2.07".
  std::string GetString(int depth, const std::string& prefix, const std::string& zeros) const;

  // Appends version with leading zeros up to fillZeros digits: fill 2 writes "0" before 0 .. 9,
  // fill 3 "00" before 0 .. 9 and "0" before 10 .. 99, fill 4 likewise up to 999; 1 or less none.
  // A value of 9 or less counts as one digit (so negative values get the same padding as 0 .. 9).
  static void WriteVersion(std::string& builder, int version, int fillZeros);

  // Revision + Minor x 1000 + Major x 1,000,000, the package left out; wraps at 32 bits.
  int GetCode() const;
};

}  // namespace zindle
