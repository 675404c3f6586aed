#include "platform/serialization/json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::json {

JsonError::JsonError(std::string source, std::string detail)
    : std::runtime_error(detail), source_(std::move(source)), detail_(std::move(detail)) {
  Rebuild();
}

void JsonError::PrependKey(std::string_view key) {
  std::string p(key);
  if (!path_.empty() && path_.front() != '[') p.push_back('.');
  path_ = p + path_;
  Rebuild();
}

void JsonError::PrependIndex(std::size_t index) {
  // Appended piece by piece: g++ 12 at -O2 wrongly warns of overlapping copies (-Wrestrict) in
  // `"[" + std::to_string(index)`, which inserts at the front of the temporary.
  std::string p = "[";
  p += std::to_string(index);
  p += ']';
  if (!path_.empty() && path_.front() != '[') p.push_back('.');
  path_ = p + path_;
  Rebuild();
}

void JsonError::Rebuild() {
  text_ = source_ + " " + detail_;
  if (!path_.empty()) text_ += " (at " + path_ + ")";
}

UnknownTypeError::UnknownTypeError(std::string source, std::string typeName)
    : JsonError(std::move(source), "unknown type name '" + typeName + "'"), typeName_(std::move(typeName)) {}

double ShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  // Scientific form: the plain form writes large whole numbers digit for digit, not shortest.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  // "-d.ddde-XX" has at most nine digits, so they are a whole number a double holds exactly, as
  // it holds the powers of ten up to 1e22; one multiplication or division of the two is then the
  // correctly rounded double, which is what reading the text gives, at a fraction of the cost.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::int64_t digits = 0;
  int count = 0;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    digits = digits * 10 + (*p - '0');
    ++count;
  }
  int exponent = 0;
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
  const int scale = exponent - (count - 1);
  if (count <= 9 && scale >= -22 && scale <= 22) {
    const double whole = static_cast<double>(digits);
    const double d = scale >= 0 ? whole * kPowersOfTen[scale] : whole / kPowersOfTen[-scale];
    return negative ? -d : d;
  }
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

namespace {

// The text of a finite, non-zero double, appended: shortest round-trip digits, laid out as we like.
void AppendDouble(std::string& out, double value) {
  // Shortest round-trip digits in scientific form "d.ddde±XX".
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  char digitBuf[32];
  int n = 0;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digitBuf[n++] = c;
  }
  const std::string_view digits(digitBuf, static_cast<std::size_t>(n));
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (exponent + 1 >= n) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
      out += ".0";
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
      out.push_back('.');
      out += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    char expBuf[8];
    const auto r = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent < 0 ? -exponent : exponent);
    out.append(expBuf, r.ptr);
  }
}

void AppendFormattedDouble(std::string& out, double value) {
  if (std::isnan(value) || std::isinf(value)) {
    out += "null";
  } else if (value == 0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
  } else {
    AppendDouble(out, value);
  }
}

}  // namespace

std::string FormatDouble(double value) {
  std::string out;
  AppendFormattedDouble(out, value);
  return out;
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are ill-formed.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  std::size_t extra = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + extra >= s.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char c = b(i + k);
    if (k == 1 ? (c < lo || c > hi) : ((c & 0xC0) != 0x80)) return 0;
  }
  return extra + 1;
}

void WriteString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < s.size()) {
    // A run of characters that stand for themselves goes over at once.
    std::size_t plain = i;
    while (plain < s.size()) {
      const unsigned char p = static_cast<unsigned char>(s[plain]);
      if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
      ++plain;
    }
    if (plain > i) {
      out.append(s.data() + i, plain - i);
      i = plain;
      if (i == s.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      continue;
    }
    const std::size_t len = Utf8SequenceLength(s, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  out.push_back('"');
}

void Newline(std::string& out, int depth) {
  out.push_back('\n');
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void Write(std::string& out, const Json& j, bool indented, int depth) {
  // A document built in memory can be deeper than any parsed one, and must not exhaust the stack.
  if (depth > kMaxDepth) throw JsonError("[Json]", "Dump() - the document nests too deep");
  switch (j.type()) {
    case Json::value_t::null:
      out += "null";
      return;
    case Json::value_t::boolean:
      out += j.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer: {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, j.get<std::int64_t>());
      out.append(buf, r.ptr);
      return;
    }
    case Json::value_t::number_unsigned: {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, j.get<std::uint64_t>());
      out.append(buf, r.ptr);
      return;
    }
    case Json::value_t::number_float:
      AppendFormattedDouble(out, j.get<double>());
      return;
    case Json::value_t::string:
      WriteString(out, j.get_ref<const std::string&>());
      return;
    case Json::value_t::array: {
      if (j.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const auto& e : j) {
        if (!first) out.push_back(',');
        first = false;
        if (indented) Newline(out, depth + 1);
        Write(out, e, indented, depth + 1);
      }
      if (indented) Newline(out, depth);
      out.push_back(']');
      return;
    }
    case Json::value_t::object: {
      if (j.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
        if (!first) out.push_back(',');
        first = false;
        if (indented) Newline(out, depth + 1);
        WriteString(out, key);
        out += indented ? ": " : ":";
        Write(out, value, indented, depth + 1);
      }
      if (indented) Newline(out, depth);
      out.push_back('}');
      return;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  throw JsonError("[Json]", "Dump() - the document holds a value JSON text cannot represent");
}

// True once the text opens more than kMaxDepth arrays and objects inside one another; brackets
// inside strings do not count. For JSON text this is the depth the parser meets; on text the
// parser refused it decides which of the two faults is reported, so text that nests too deep is
// refused as such however it goes on.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Builds the document from the parser's events, as nlohmann's own parse does, and stops the parse
// at the first array or object one level deeper than kMaxDepth, so the depth costs no pass of its
// own and a hostile text no memory.
class BoundedDocumentBuilder {
 public:
  explicit BoundedDocumentBuilder(Json& root) : root_(root) { open_.reserve(32); }

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(Json::number_integer_t value) { return Put(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
  bool string(Json::string_t& value) { return Put(std::move(value)); }
  bool binary(Json::binary_t& value) { return Put(std::move(value)); }
  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& name) {
    // A repeated key keeps its first place and takes the last value, as in nlohmann's parse.
    auto& members = open_.back()->get_ref<Json::object_t&>();
    for (auto& member : members) {
      if (member.first == name) {
        member_ = &member.second;
        return true;
      }
    }
    members.emplace_back(std::move(name), nullptr);
    member_ = &members.back().second;
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    error_ = error.what();
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  const std::string& Error() const { return error_; }

 private:
  template <class Value>
  bool Put(Value&& value) {
    Place(std::forward<Value>(value));
    return true;
  }

  template <class Value>
  Json* Place(Value&& value) {
    if (open_.empty()) {
      root_ = Json(std::forward<Value>(value));
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      container.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(value));
      return &container.get_ref<Json::array_t&>().back();
    }
    *member_ = Json(std::forward<Value>(value));
    return member_;
  }

  bool Open(Json::value_t kind) {
    if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
      tooDeep_ = true;
      return false;
    }
    // The elements of a list are mostly alike: room for as many members as the one before saves
    // growing each of them step by step.
    std::size_t room = 0;
    if (!open_.empty() && open_.back()->is_array()) {
      const auto& list = open_.back()->get_ref<const Json::array_t&>();
      if (!list.empty() && list.back().type() == kind) room = list.back().size();
    }
    Json* opened = Place(kind);
    if (room > 0) {
      if (kind == Json::value_t::object) {
        opened->get_ref<Json::object_t&>().reserve(room);
      } else {
        opened->get_ref<Json::array_t&>().reserve(room);
      }
    }
    open_.push_back(opened);
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  // The arrays and objects open, innermost last. Each is the last element of the one before, which
  // grows only once it is closed, so the pointers hold.
  std::vector<Json*> open_;
  Json* member_ = nullptr;
  bool tooDeep_ = false;
  std::string error_;
};

[[noreturn]] void FailRead(int err, const std::filesystem::path& path, const char* step) {
  throw std::system_error(err, std::generic_category(), "[Json] ReadFile('" + path.string() + "') - " + step);
}

[[noreturn]] void FailTooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
  throw JsonError("[Json]",
                  "ReadFile('" + path.string() + "') - the file is larger than " + std::to_string(maxBytes) + " bytes");
}

// Closes on every path out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() { ::close(fd_); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void AppendString(std::string& out, std::string_view s) { WriteString(out, s); }

void AppendNumber(std::string& out, double value) { AppendFormattedDouble(out, value); }

std::string Dump(const Json& json, bool indented) {
  std::string out;
  out.reserve(256);
  Write(out, json, indented, 0);
  return out;
}

Json Parse(std::string_view text) {
  Json document;
  BoundedDocumentBuilder builder(document);
  bool parsed = false;
  std::string problem;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    problem = e.what();
  }
  if (parsed) return document;
  if (builder.TooDeep() || NestsTooDeep(text)) {
    throw JsonError("[Json]",
                    "Parse() - the text nests deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  throw JsonError("[Json]", "Parse() - " + (problem.empty() ? builder.Error() : problem));
}

std::optional<Json> ParseObject(std::string_view text, std::string& problem) {
  Json document;
  try {
    document = Parse(text);
  } catch (const std::exception& e) {
    problem = std::string("is not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!document.is_object()) {
    problem = "is not a JSON object";
    return std::nullopt;
  }
  return document;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (raw < 0) {
    if (errno == ENOENT) return std::nullopt;
    FailRead(errno, path, "cannot open");
  }
  FileHandle fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) FailRead(errno, path, "cannot inspect");
  if (S_ISDIR(st.st_mode)) FailRead(EISDIR, path, "cannot read");
  // A regular file says its size; a device or a pipe only shows it by what it delivers.
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes) FailTooLarge(path, maxBytes);

  // Read straight into the text: room for all a regular file says it holds and one byte more,
  // which shows where it ends (or that it grew). One byte past the cap is enough to know the file
  // is too large.
  const std::size_t cap = maxBytes < std::numeric_limits<std::size_t>::max() ? maxBytes + 1 : maxBytes;
  std::string out;
  out.resize(
      std::min(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{64 * 1024}, cap));
  std::size_t filled = 0;
  for (;;) {
    if (filled == out.size()) out.resize(std::min(out.size() * 2, cap));
    const ssize_t n = ::read(fd.get(), out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailRead(errno, path, "read failed");
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    if (filled > maxBytes) FailTooLarge(path, maxBytes);
  }
  out.resize(filled);
  return out;
}

}  // namespace engine::json
