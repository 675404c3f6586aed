/*
 * Checks password-based key derivation against published vectors, then the properties callers
 * depend on: a shorter request is a prefix of a longer one, empty inputs work, and a zero
 * iteration count throws. Results of the known vectors are compared as hex text so that a mismatch
 * is readable.
 */
#include "platform/crypto/pbkdf2.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/hex.h"

using namespace engine::crypto;

namespace {

struct Vector {
  // A std::string carries its own length, so the vector with embedded NULs keeps all nine bytes of
  // its password.
  std::string password;
  std::string salt;
  unsigned iterations;
  std::size_t length;
  const char* expected;
};

// RFC 6070 (the 16777216-iteration case is left out: it only repeats the loop).
const Vector kRfc6070[] = {
    {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
};

TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
  for (const auto& v : kRfc6070) {
    SCOPED_TRACE(v.expected);
    EXPECT_EQ(HexEncode(Pbkdf2HmacSha1(AsBytes(v.password), AsBytes(v.salt), v.iterations, v.length)), v.expected);
  }
}

TEST(Pbkdf2HmacSha1, OneLongRequestEqualsTheFirstPartsOfIt) {
  // Key = bytes 0-15 and vector = bytes 16-31 of one stream; a short request is its prefix.
  const Bytes salt(16, 0x5A);
  // HMAC-SHA1 yields 20 bytes per block, so 32 bytes need two blocks, with the second cut to 12,
  // while 16 bytes fit inside the first.
  const Bytes whole = Pbkdf2HmacSha1(AsBytes("d1e2v3i4c5ekeyword"), salt, 2, 32);
  const Bytes first = Pbkdf2HmacSha1(AsBytes("d1e2v3i4c5ekeyword"), salt, 2, 16);
  ASSERT_EQ(whole.size(), 32u);
  EXPECT_EQ(Bytes(whole.begin(), whole.begin() + 16), first);
  EXPECT_NE(Bytes(whole.begin(), whole.begin() + 16), Bytes(whole.begin() + 16, whole.end()));
}

TEST(Pbkdf2HmacSha1, EmptyPasswordAndSaltAreAllowed) {
  const Bytes out = Pbkdf2HmacSha1({}, {}, 2, 32);
  EXPECT_EQ(out.size(), 32u);
  EXPECT_NE(out, Pbkdf2HmacSha1(AsBytes("a"), {}, 2, 32));
  // A requested length of zero gives an empty result rather than an error.
  EXPECT_TRUE(Pbkdf2HmacSha1(AsBytes("a"), {}, 2, 0).empty());
}

TEST(Pbkdf2HmacSha1, ZeroIterationsIsRejected) {
  EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 0, 20), std::invalid_argument);
}

}  // namespace
