/*
 * Merges two texts by alternating their UTF-16 code units; the UTF-8 overload converts both ways
 * around that and clears its temporaries.
 */
#include "core/saving/data_storage_utils.h"

#include <algorithm>

#include "platform/crypto/utf.h"

namespace zindle {

namespace {
void Wipe(std::u16string& s) {
  std::fill(s.begin(), s.end(), u'\0');
  s.clear();
}
}  // namespace

std::u16string DataStorageUtils::AddStrings(std::u16string_view s1, std::u16string_view s2) {
  std::u16string out;
  // Room for the whole result up front means no regrowth leaves a partial copy in a freed buffer.
  out.reserve(s1.size() + s2.size());
  const std::size_t n = std::max(s1.size(), s2.size());
  // For "abc" and "12" the loop runs three times and gives "a1b2c".
  for (std::size_t i = 0; i < n; ++i) {
    if (i < s1.size()) out.push_back(s1[i]);
    if (i < s2.size()) out.push_back(s2[i]);
  }
  return out;
}

std::string DataStorageUtils::AddStrings(std::string_view s1, std::string_view s2) {
  // The password passes through here, so the intermediate copies are overwritten.
  std::u16string a = engine::crypto::Utf8ToUtf16(s1);
  std::u16string b = engine::crypto::Utf8ToUtf16(s2);
  std::u16string mixed = AddStrings(a, b);
  std::string out = engine::crypto::Utf16ToUtf8(mixed);
  Wipe(a);
  Wipe(b);
  Wipe(mixed);
  return out;
}

}  // namespace zindle
