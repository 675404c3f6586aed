#pragma once
// The frame around a shown reward and its five looks: each state applies its own preset.

#include <memory>

#include "platform/engine/component.h"
#include "view/state/a_state_preset.h"

namespace zindle {

enum class RewardFrameState : int {
  Default = 0,
  Claimable = 1,
  Consumed = 2,
  NotClaimable = 3,
  HighlightedNotClaimable = 4,
};

class RewardFrameController : public engine::Behaviour {
 public:
  // ---- editor data; a missing preset changes nothing ----
  std::shared_ptr<AStatePreset> DefaultState;
  std::shared_ptr<AStatePreset> ClaimableState;
  std::shared_ptr<AStatePreset> ConsumedState;
  std::shared_ptr<AStatePreset> NotClaimableState;
  std::shared_ptr<AStatePreset> HighlightedNotClaimableState;

  // Any value outside the enumeration throws std::out_of_range naming "state".
  void SetState(RewardFrameState state);
};

}  // namespace zindle
