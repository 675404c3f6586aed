#pragma once
// One value of the remote configuration, as the text the service returned for its key, with
// readers for a whole number and for a JSON record.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/saving/json_data_storage_utils.h"

namespace zindle {

class RemoteConfigValue {
 public:
  // The service's text for the key; empty when it has none.
  explicit RemoteConfigValue(std::string value) : _stringValue(std::move(value)) {}
  virtual ~RemoteConfigValue() = default;
  RemoteConfigValue(const RemoteConfigValue&) = default;
  RemoteConfigValue& operator=(const RemoteConfigValue&) = default;

  virtual bool HasValue() const { return !_stringValue.empty(); }
  virtual const std::string& StringValue() const { return _stringValue; }

  // The text as a 32-bit whole number in the invariant culture, as leniently as numbers are
  // written: white space around it, a sign in front or behind, parentheses for a negative,
  // thousands separators ",", a decimal point "." with only zeros after the value's last digit,
  // an exponent ("1e3"), the currency sign "¤". Throws std::invalid_argument for text that is not a
  // number and std::out_of_range for a number that is not whole or not in the int range; both
  // messages start with "[RemoteConfigValue]".
  virtual int IntValue() const;

  // The same reading without throwing: false (and result untouched) when the text does not give
  // a whole 32-bit number. Readers use it so that a bad value leaves their default in place.
  bool TryGetIntValue(int& result) const;

  // The text read as a T with the shared JSON serializer. False with result empty when it cannot
  // be read for any reason: empty text, text that is not JSON, JSON of another shape, a "$type"
  // the registry does not know, or a JSON null.
  template <class T>
  bool TryGetTypedValue(std::optional<T>& result) const {
    result.reset();
    try {
      result = JsonDataStorageUtils::Deserialize<std::optional<T>>(_stringValue);
    } catch (...) {
      result.reset();
      return false;
    }
    return result.has_value();
  }

  // For records held through a pointer, polymorphic ones included ("$type" picks the class).
  template <class T>
  bool TryGetTypedValue(std::unique_ptr<T>& result) const {
    result.reset();
    try {
      result = JsonDataStorageUtils::Deserialize<std::unique_ptr<T>>(_stringValue);
    } catch (...) {
      result.reset();
      return false;
    }
    return result != nullptr;
  }

  // The lenient number reading shared by IntValue and TryGetIntValue.
  enum class ParseResult { Ok, NotANumber, OutOfRange };
  static ParseResult ParseInvariantInt(std::string_view text, int& result);

 private:
  std::string _stringValue;
};

}  // namespace zindle
