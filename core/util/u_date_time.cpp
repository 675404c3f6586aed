/*
 * Copies the value into its text form before writing, and back after reading.
 */
#include "core/util/u_date_time.h"

namespace zindle {

void UDateTime::OnBeforeSerialize() { _dateTime = dateTime.ToRoundTripString(); }

void UDateTime::OnAfterDeserialize() {
  DateTime parsed;
  DateTime::TryParseRoundTrip(_dateTime, parsed);
  dateTime = parsed;
}

}  // namespace zindle
