#include "platform/crypto/base64.h"

#include <openssl/evp.h>

#include <array>
#include <climits>

namespace engine::crypto {
namespace {

constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kPad = -2;

constexpr std::array<std::int8_t, 256> MakeTable() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  t[static_cast<unsigned char>('=')] = kPad;
  return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::string Base64Encode(ByteSpan bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3 - 3)) {
    throw std::invalid_argument("[Base64] Base64Encode() - input too large");
  }
  // EVP_EncodeBlock writes no line breaks, unlike the streaming EVP encoder.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return Bytes{};
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  // Everything before the last quantum must be of the alphabet: OpenSSL's decoder would skip
  // white space around the text and take padding anywhere. Any invalid or pad character makes the
  // accumulated value negative.
  const std::size_t body = text.size() - 4;
  std::int8_t seen = 0;
  for (std::size_t i = 0; i < body; ++i) seen = static_cast<std::int8_t>(seen | kTable[static_cast<unsigned char>(text[i])]);
  if (seen < 0) return std::nullopt;

  std::int8_t v[4];
  int pads = 0;
  for (int k = 0; k < 4; ++k) {
    v[k] = kTable[static_cast<unsigned char>(text[body + static_cast<std::size_t>(k)])];
    if (v[k] == kInvalid) return std::nullopt;
    if (v[k] == kPad) {
      ++pads;
    } else if (pads > 0) {
      return std::nullopt;  // data after padding inside a quantum
    }
  }
  if (pads > 2) return std::nullopt;
  // Leftover bits of a padded quantum must be zero.
  if (pads == 2 && (v[1] & 0x0F) != 0) return std::nullopt;
  if (pads == 1 && (v[2] & 0x03) != 0) return std::nullopt;

  Bytes out(body / 4 * 3 + 3);
  if (body > 0 && EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(body)) < 0) {
    return std::nullopt;
  }
  std::size_t n = body / 4 * 3;
  const std::uint32_t a = static_cast<std::uint32_t>(v[0]);
  const std::uint32_t b = static_cast<std::uint32_t>(v[1]);
  const std::uint32_t c = pads < 2 ? static_cast<std::uint32_t>(v[2]) : 0;
  const std::uint32_t d = pads < 1 ? static_cast<std::uint32_t>(v[3]) : 0;
  const std::uint32_t triple = (a << 18) | (b << 12) | (c << 6) | d;
  out[n++] = static_cast<std::uint8_t>(triple >> 16);
  if (pads < 2) out[n++] = static_cast<std::uint8_t>(triple >> 8);
  if (pads < 1) out[n++] = static_cast<std::uint8_t>(triple);
  out.resize(n);
  return out;
}

}  // namespace engine::crypto
