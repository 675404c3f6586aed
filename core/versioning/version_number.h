#pragma once
// A four-part version (major.minor.revision.package) with parsing, text and ordering, used to
// compare the running build with the version the store or the remote configuration announces.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zindle {

class GameVersion;

struct VersionNumber {
  int Major = 0;
  int Minor = 0;
  int Revision = 0;
  int Package = 0;

  // Split at "."; the first part may carry a prefix of non-digits ("v1.2"), which is skipped;
  // missing parts are 0 and parts after the fourth are ignored. Each part is a 32-bit integer with
  // optional surrounding white space and sign. A part that is not a number (empty ones included)
  // throws std::invalid_argument, one beyond 32 bits std::out_of_range.
  static VersionNumber Parse(std::string_view versionString);

  // The running build's version: the game root's GameVersion, through the provider the root
  // installs. Throws std::runtime_error when no provider is installed or it has no version.
  static VersionNumber Current();
  using GameVersionProvider = std::function<const GameVersion*()>;
  // Installed once by the game root's code; an empty function removes it.
  static void SetCurrentGameVersionProvider(GameVersionProvider provider);

  static VersionNumber FromGameVersion(const GameVersion& gameVersion);

  // Depth 3: "1.2.03" (the revision at least two digits); depth 2: "1.02"; depth 1: "1". Any other
  // depth is 3. The package is never written.
  std::string ToString() const { return ToString(3); }
  std::string ToString(int depth) const;

  // Major, then Minor, Revision and Package, as signed values: -1, 0 or 1.
  int CompareTo(const VersionNumber& other) const;
  bool Equals(const VersionNumber& other) const { return CompareTo(other) == 0; }
  // ((Major x 397 ^ Minor) x 397 ^ Revision) x 397 ^ Package, wrapping at 32 bits.
  std::int32_t GetHashCode() const;

  friend bool operator==(const VersionNumber& a, const VersionNumber& b) { return a.Equals(b); }
  friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
    return a.CompareTo(b) <=> 0;
  }
};

}  // namespace zindle

template <>
struct std::hash<zindle::VersionNumber> {
  std::size_t operator()(const zindle::VersionNumber& v) const noexcept {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
  }
};
