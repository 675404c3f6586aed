#pragma once
// UTF-8 <-> UTF-16 code units.
//
// The storage password interleaves two strings character by character, where a character is one
// UTF-16 code unit, and only then turns the result into UTF-8 bytes. For ASCII that is the same as
// interleaving bytes; for other text it is not, so the password is built on UTF-16 code units with
// these two functions, which keeps files written on the device readable here. Both replace what
// they cannot represent with U+FFFD: a lone surrogate (which an interleave can produce by splitting
// a pair) becomes EF BF BD in UTF-8.

#include <string>
#include <string_view>

namespace engine::crypto {

// Each ill-formed UTF-8 sequence (bad lead byte, truncated sequence, overlong form, encoded
// surrogate, value above U+10FFFF) becomes one U+FFFD per maximal ill-formed subpart.
std::u16string Utf8ToUtf16(std::string_view text);

// Surrogate pairs become four-byte sequences; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace engine::crypto
