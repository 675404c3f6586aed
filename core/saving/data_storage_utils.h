#pragma once
// Small helpers of the save storages.

#include <string>
#include <string_view>

namespace zindle {

class DataStorageUtils {
 public:
  // Interleaves two texts one character at a time (s1's first, then s2's first, and so on); when
  // one runs out the rest of the other follows. The result is as long as both together. A
  // character is a UTF-16 code unit, as on the device the files are written on.
  static std::u16string AddStrings(std::u16string_view s1, std::u16string_view s2);
  // The same over UTF-8 texts: both are read as UTF-16, interleaved, and the result written back
  // as UTF-8 (a surrogate pair split by the interleave becomes U+FFFD).
  static std::string AddStrings(std::string_view s1, std::string_view s2);
};

}  // namespace zindle
