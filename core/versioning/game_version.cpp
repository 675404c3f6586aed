/*
 * Writes the version's components as padded, dotted text and packs three of them into one integer.
 * GetString takes each component's fill width from zeros and hands it to WriteVersion, which
 * appends to the same string.
 */
#include "core/versioning/game_version.h"

#include <cstdint>

namespace zindle {

namespace {

int FillDigit(const std::string& zeros, std::size_t component) {
  return component < zeros.size() ? zeros[component] - '0' : 0;
}

}  // namespace

std::string GameVersion::GetString(int depth, const std::string& prefix, const std::string& zeros) const {
  std::string sb;
  if (!prefix.empty()) sb += prefix;
  const int components[] = {Major, Minor, Revision, Package};
  for (int i = 0; i < 4 && i < depth; ++i) {
    if (i > 0) sb.push_back('.');
    WriteVersion(sb, components[i], FillDigit(zeros, static_cast<std::size_t>(i)));
  }
  return sb;
}

void GameVersion::WriteVersion(std::string& builder, int version, int fillZeros) {
  // Digits counted the way the fill table reads: 9 or less is one digit, 99 or less two, ...
  int digits = 1;
  // The limit is 64-bit because it can outgrow int. For 42 with fill 4 it stops at 99 with two
  // digits counted, so two zeros go in front.
  for (std::int64_t limit = 9; version > limit && digits < fillZeros; limit = limit * 10 + 9) ++digits;
  if (fillZeros > digits) builder.append(static_cast<std::size_t>(fillZeros - digits), '0');
  builder += std::to_string(version);
}

int GameVersion::GetCode() const {
  const auto code = static_cast<std::int64_t>(Revision) + static_cast<std::int64_t>(Minor) * 1000 +
                    static_cast<std::int64_t>(Major) * 1000000;
  // The unsigned steps keep the low 32 bits, which gives the wrap.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(code)));
}

}  // namespace zindle
