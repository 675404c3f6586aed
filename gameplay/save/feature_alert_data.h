#pragma once
// The visit, alert and seen times of one feature's badge, under its feature id in the app data's
// "alerts". The keys are the member names. Setting a value does not mark the app data dirty: the
// badge that changes it does so.

#include <optional>

#include "core/util/date_time.h"
#include "gameplay/save/save_members.h"

namespace zindle {

class FeatureAlertData {
 public:
  const std::optional<DateTime>& LastVisitTime() const { return _lastVisitTime; }
  void SetLastVisitTime(std::optional<DateTime> value) { _lastVisitTime = value; }
  const std::optional<DateTime>& LastAlertTime() const { return _lastAlertTime; }
  void SetLastAlertTime(std::optional<DateTime> value) { _lastAlertTime = value; }
  const std::optional<DateTime>& LastAlertSeenTime() const { return _lastAlertSeenTime; }
  void SetLastAlertSeenTime(std::optional<DateTime> value) { _lastAlertSeenTime = value; }
  int LastAlertNumber() const { return _lastAlertNumber; }
  void SetLastAlertNumber(int value) { _lastAlertNumber = value; }

  template <class V>
  void Describe(V& v) {
    SaveMembers::DateMember(v, "FeatureAlertData", "_lastVisitTime", _lastVisitTime);
    SaveMembers::DateMember(v, "FeatureAlertData", "_lastAlertTime", _lastAlertTime);
    SaveMembers::DateMember(v, "FeatureAlertData", "_lastAlertSeenTime", _lastAlertSeenTime);
    SaveMembers::Member(v, "FeatureAlertData", "_lastAlertNumber", _lastAlertNumber);
  }

 private:
  std::optional<DateTime> _lastVisitTime;
  std::optional<DateTime> _lastAlertTime;
  std::optional<DateTime> _lastAlertSeenTime;
  int _lastAlertNumber = 0;
};

}  // namespace zindle
