#pragma once
// The JSON document type every save record is written to, its text form and its errors.
//
// Text form: Dump() is our own writer, not nlohmann's, so that numbers come out the same on every
// machine and in their shortest form:
//   - integers in plain decimal;
//   - floating-point numbers as the shortest decimal that reads back to the same double
//     (std::to_chars), in fixed notation for 1e-5 <= |x| < 1e15 and with an exponent otherwise,
//     always with a "." or an exponent so they read as floating-point ("1.0", "1e+20");
//   - a float member is stored in the document as the double nearest to the float's own shortest
//     decimal (see ShortestDouble), so 0.1f is written "0.1", not "0.10000000149011612".
// None of this looks at the C or C++ locale. Parse() goes through nlohmann, whose reader copes with
// a locale whose decimal separator is not "." by itself.
//
// Every document from outside (a save, a level file, a setting, a remote value) is read with
// ReadFile() and Parse(), which bound its size and its nesting, so a crafted file ends as a
// JsonError instead of exhausting memory or the stack.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

using Json = nlohmann::ordered_json;

// Arrays and objects inside one another, counted from the outermost one. Our deepest file nests
// 7 levels and the serializer's deepest meaningful record about 500; Dump() writes whatever
// Parse() accepts.
inline constexpr int kMaxDepth = 1000;

// The largest file ReadFile() takes by default. Our largest file is a few kilobytes.
inline constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

// Any failure to read a document into a record or to write a record: a value of the wrong kind, a
// number out of range, a type tag that cannot be honoured, text that is not JSON. `Path()` names
// where in the document it happened ("levels[2].$type"); empty at the top.
class JsonError : public std::runtime_error {
 public:
  JsonError(std::string source, std::string detail);
  const char* what() const noexcept override { return text_.c_str(); }

  const std::string& Source() const { return source_; }
  const std::string& Detail() const { return detail_; }
  const std::string& Path() const { return path_; }

  // Used while the error travels out of nested members, to name the member it arose in.
  void PrependKey(std::string_view key);
  void PrependIndex(std::size_t index);

 private:
  void Rebuild();
  std::string source_;
  std::string detail_;
  std::string path_;
  std::string text_;
};

// A "$type" value that names no registered type. Inside a list the reader skips the element; any
// other place lets it through to the caller, who treats the document as unreadable.
class UnknownTypeError : public JsonError {
 public:
  UnknownTypeError(std::string source, std::string typeName);
  const std::string& TypeName() const { return typeName_; }

 private:
  std::string typeName_;
};

// Compact (no whitespace at all) unless `indented`, which puts one member or element per line,
// indented by two spaces, with ": " after keys. Strings are written as UTF-8; control characters,
// '"' and '\' are escaped, and bytes that are not valid UTF-8 are written as U+FFFD so that the
// text always parses again. A non-finite number in the document (which the serializer never puts
// there) is written as null. A document nested deeper than kMaxDepth is refused (JsonError).
std::string Dump(const Json& json, bool indented = false);

// Throws JsonError (source "[Json]") when the text is not one complete JSON value, or nests deeper
// than kMaxDepth. A UTF-8 byte-order mark in front is accepted.
Json Parse(std::string_view text);

// The JSON object the text holds; none for any other text, with what is wrong in `problem` ("is
// not JSON: ..." or "is not a JSON object"). For documents whose top level must be an object.
std::optional<Json> ParseObject(std::string_view text, std::string& problem);

// The whole text of the file for parsing, or nothing when no file is there. A file longer than
// `maxBytes` is refused with JsonError (source "[Json]") after reading at most one byte more, so a
// device that never ends (/dev/zero) cannot exhaust memory. Any other failure throws
// std::system_error naming the path, as engine::files::ReadAll does.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

// The text Dump() writes for one number.
std::string FormatDouble(double value);

// The double nearest to the shortest decimal that reads back to `value` as a float.
double ShortestDouble(float value);

}  // namespace engine::json
