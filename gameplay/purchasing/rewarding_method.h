#pragma once
// When a purchase reward resolver grants its reward.

namespace zindle {

enum class RewardingMethod { OnPurchased = 0 };

}  // namespace zindle
