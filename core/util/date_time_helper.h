#pragma once
// The texts that timer displays show for a remaining time. Each takes the span and a divider that
// is put between two written fields (an empty divider puts nothing).
//
// Fields are the span's whole days, hours (0-23), minutes (0-59) and seconds (0-59); a negative span
// has negative fields, written with the sign in front of the padding ("-05").

#include <string>
#include <string_view>

#include "core/util/date_time.h"

namespace zindle {

class DateTimeHelper {
 public:
  // "01d:02h:03m:04": four fields, always; the seconds carry no letter.
  static std::string TimeSpanToString(TimeSpan timeSpan, std::string_view divider = {});
  // Only the fields above zero: "1d:2h:3m:4s", "2h5s"; empty when none is.
  static std::string TimeSpanToStringRelevantValues(TimeSpan timeSpan, std::string_view divider = {});
  // The highest field above zero and the one below it: "1d:02h", "2h00m", "3m:04s"; else "4s".
  static std::string TimeSpanToStringHighest2(TimeSpan timeSpan, std::string_view divider = {});
  // The highest field above zero alone: "1d", "2h", "3m"; else "4s". The divider is not used.
  static std::string TimeSpanToStringHighestOne(TimeSpan timeSpan, std::string_view divider = {});
  // Empty for a span that is not positive; else days and hours when above zero, then always minutes
  // and seconds, two digits each: "01d:02h:03m:04s", "00m00s".
  static std::string TimeSpanToIntervalDigital(TimeSpan timeSpan, std::string_view divider = {});
};

}  // namespace zindle
