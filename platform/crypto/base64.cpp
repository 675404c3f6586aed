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
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::int8_t v[4];
    int pads = 0;
    for (int k = 0; k < 4; ++k) {
      v[k] = kTable[static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)])];
      if (v[k] == kInvalid) return std::nullopt;
      if (v[k] == kPad) {
        ++pads;
      } else if (pads > 0) {
        return std::nullopt;  // data after padding inside a quantum
      }
    }
    // Padding only in the last quantum, and never more than two characters of it.
    if (pads > 0 && (!last || pads > 2)) return std::nullopt;
    const std::uint32_t a = static_cast<std::uint32_t>(v[0]);
    const std::uint32_t b = static_cast<std::uint32_t>(v[1]);
    if (pads == 2) {
      if ((b & 0x0F) != 0) return std::nullopt;  // leftover bits must be zero
      out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
      break;
    }
    const std::uint32_t c = static_cast<std::uint32_t>(v[2]);
    if (pads == 1) {
      if ((c & 0x03) != 0) return std::nullopt;
      out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
      out.push_back(static_cast<std::uint8_t>(((b & 0x0F) << 4) | (c >> 2)));
      break;
    }
    const std::uint32_t d = static_cast<std::uint32_t>(v[3]);
    const std::uint32_t triple = (a << 18) | (b << 12) | (c << 6) | d;
    out.push_back(static_cast<std::uint8_t>(triple >> 16));
    out.push_back(static_cast<std::uint8_t>(triple >> 8));
    out.push_back(static_cast<std::uint8_t>(triple));
  }
  return out;
}

}  // namespace engine::crypto
