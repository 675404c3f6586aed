#pragma once
// A date-time that editor data can hold. The value lives in `dateTime`; the asset data keeps its
// text form in `_dateTime`, which the two serialization hooks fill and read.
//
// The text is the invariant round-trip form of DateTime ("2026-12-27T15:16:49.0000000Z" for a UTC
// time, "+hh:mm" in place of "Z" for a local one, no suffix for an unspecified one), so data written
// on a machine with one culture reads back the same on a phone with another.

#include <string>

#include "core/util/date_time.h"

namespace zindle {

class UDateTime {
 public:
  // Not written to asset data.
  DateTime dateTime;
  // The form written to asset data.
  std::string _dateTime;

  operator DateTime() const { return dateTime; }

  // Before the asset is written: the text becomes the value's round-trip form.
  void OnBeforeSerialize();
  // After the asset is read: the text is parsed into the value; a text that does not parse leaves
  // DateTime::MinValue().
  void OnAfterDeserialize();
};

}  // namespace zindle
