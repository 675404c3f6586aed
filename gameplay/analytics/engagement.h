#pragma once
// Where quests and analytics read engagement time: the registered tracker's total, kept once
// found (and looked up again once it is gone).
//
// Class-level state: the kept tracker, dropped by the reload reset.

#include <cstdint>
#include <optional>

namespace zindle {

class Engagement {
 public:
  // No value when no tracker is registered; else the tracker's TotalUserEngagement.
  static std::optional<std::int64_t> Time();
};

}  // namespace zindle
