/*
 * Reads, writes, compares and hashes four-part versions. Parse cuts the text at the dots and gives
 * each part to ParsePart, which either returns an int or throws, so no half-read version comes
 * back. Current depends on shared state: a provider function held for the whole process, which has
 * to be installed before the first call.
 */
#include "core/versioning/version_number.h"

#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/versioning/game_version.h"

namespace zindle {

namespace {

// A local static is built on first use, so a provider can be installed even while other globals
// are still being initialised.
VersionNumber::GameVersionProvider& Provider() {
  static VersionNumber::GameVersionProvider provider;
  return provider;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void FormatError(std::string_view part) {
  throw std::invalid_argument("[VersionNumber] Parse() - \"" + std::string(part) + "\" is not a number");
}

int ParsePart(std::string_view part) {
  std::size_t i = 0;
  while (i < part.size() && IsWhite(part[i])) ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
    negative = part[i] == '-';
    ++i;
  }
  // A digit must follow the sign directly, so "+ 1", a lone sign and an empty part are format
  // errors.
  if (i >= part.size() || !IsDigit(part[i])) FormatError(part);
  std::int64_t value = 0;
  bool overflow = false;
  for (; i < part.size() && IsDigit(part[i]); ++i) {
    value = value * 10 + (part[i] - '0');
    // One more than the largest int is let through here, because "-2147483648" is valid and its
    // sign is applied only after the loop. The final range check rejects the same digits without a
    // minus.
    if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) {
      overflow = true;
      value = 0;  // keep reading so that a later bad character still reads as a format error
    }
  }
  while (i < part.size() && IsWhite(part[i])) ++i;
  if (i != part.size()) FormatError(part);
  if (negative) value = -value;
  if (overflow || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    throw std::out_of_range("[VersionNumber] Parse() - \"" + std::string(part) + "\" does not fit in 32 bits");
  }
  return static_cast<int>(value);
}

// "00": at least two digits, the sign in front.
void AppendTwoDigits(std::string& out, int value) {
  // Widened first, since the smallest int has no positive counterpart in 32 bits. -5 comes out as
  // "-05".
  const std::int64_t v = value;
  if (v < 0) out.push_back('-');
  const std::int64_t magnitude = v < 0 ? -v : v;
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
}

}  // namespace

VersionNumber VersionNumber::Parse(std::string_view versionString) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = versionString.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(versionString.substr(start));
      break;
    }
    parts.push_back(versionString.substr(start, dot - start));
    start = dot + 1;
  }

  std::string_view first = parts[0];
  std::size_t skip = 0;
  while (skip < first.size() && !IsDigit(first[skip])) ++skip;
  // The skip takes a leading sign along with any prefix, so Major is never negative after parsing.
  // Text without a digit in its first part ends here.
  if (skip == first.size()) FormatError(first);

  VersionNumber v;
  v.Major = ParsePart(first.substr(skip));
  v.Minor = parts.size() > 1 ? ParsePart(parts[1]) : 0;
  if (parts.size() > 2) {
    v.Revision = ParsePart(parts[2]);
    v.Package = parts.size() > 3 ? ParsePart(parts[3]) : 0;
  }
  return v;
}

VersionNumber VersionNumber::Current() {
  const auto& provider = Provider();
  const GameVersion* version = provider ? provider() : nullptr;
  if (version == nullptr) throw std::runtime_error("[VersionNumber] Current() - There is no game version");
  // The numbers are copied, so the result does not follow later changes to the asset.
  return FromGameVersion(*version);
}

void VersionNumber::SetCurrentGameVersionProvider(GameVersionProvider provider) { Provider() = std::move(provider); }

VersionNumber VersionNumber::FromGameVersion(const GameVersion& gameVersion) {
  return {gameVersion.Major, gameVersion.Minor, gameVersion.Revision, gameVersion.Package};
}

std::string VersionNumber::ToString(int depth) const {
  std::string s = std::to_string(Major);
  if (depth == 1) return s;
  s.push_back('.');
  if (depth == 2) {
    AppendTwoDigits(s, Minor);
    return s;
  }
  s += std::to_string(Minor);
  s.push_back('.');
  AppendTwoDigits(s, Revision);
  return s;
}

// The first part that differs decides, compared as a number, so 1.10 is above 1.9. Comparing
// instead of subtracting avoids overflow between parts of opposite sign.
int VersionNumber::CompareTo(const VersionNumber& other) const {
  const int mine[] = {Major, Minor, Revision, Package};
  const int theirs[] = {other.Major, other.Minor, other.Revision, other.Package};
  for (int i = 0; i < 4; ++i) {
    if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
  }
  return 0;
}

// Unsigned arithmetic makes the wrap well defined. It mixes the same four parts CompareTo looks
// at, so equal versions have equal hashes, as hashed containers require.
std::int32_t VersionNumber::GetHashCode() const {
  std::uint32_t h = static_cast<std::uint32_t>(Major);
  h = (h * 397u) ^ static_cast<std::uint32_t>(Minor);
  h = (h * 397u) ^ static_cast<std::uint32_t>(Revision);
  h = (h * 397u) ^ static_cast<std::uint32_t>(Package);
  return static_cast<std::int32_t>(h);
}

}  // namespace zindle
