#pragma once
// How a feature's badge stands: not yet available, never opened, or opened with alerts that were
// or were not seen since. Inactive is never produced by the evaluation.

namespace zindle {

enum class FeatureAlertState : int { Locked = 0, Inactive = 1, ActiveSeen = 2, ActiveUnseen = 3, New = 4 };

}  // namespace zindle
