// The reader of every outside document (engine::json::Parse) against nlohmann's own parse of the
// same text: the same document where both take it, the same fault where both refuse it, and a
// refusal of its own only for text that nests deeper than the limit. Input: the text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serialization/json.h"

namespace {

namespace json = engine::json;

[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n%.*s\n", what.c_str(), static_cast<int>(text.size()),
               text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<json::Json> ours;
  std::string ourFault;
  try {
    ours = json::Parse(text);
  } catch (const json::JsonError& e) {
    ourFault = e.what();
  }
  std::optional<json::Json> theirs;
  std::string theirFault;
  try {
    theirs = json::Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    theirFault = e.what();
  }

  if (ours) {
    if (!theirs) Fail("taken, though nlohmann refuses it: " + theirFault, text);
    if (*ours != *theirs || json::Dump(*ours) != json::Dump(*theirs))
      Fail("another document than nlohmann's", text);
    return 0;
  }
  if (ourFault.rfind("[Json] Parse() - the text nests deeper than", 0) == 0) return 0;
  if (theirs) Fail("refused, though nlohmann takes it: " + ourFault, text);
  if (ourFault != "[Json] Parse() - " + theirFault) Fail("another fault than nlohmann's: " + ourFault, text);
  return 0;
}
