#pragma once
// One gift as the "Gift" window shows it: the content drawn from the gift preset (or the one skin
// of a specific gift), whether the player owns it already, what replaces it then, and whether
// what the player receives can be worn.
//
// The window grants through Claim, once per gift: a second Claim (the window reopened from its pool
// with the same gift, a double tap, a restart while it is open) pays nothing. For a duplicate the
// reimbursement is paid and the owned content is marked claimed with it.

#include <memory>

#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class SkinDefinition;

// What the "Gift" window hands back when it closes.
struct GiftResult {
  bool Claimed = false;
};

class GiftContext {
 public:
  std::shared_ptr<AZindleRewardInstance> GiftContentReward;
  bool IsDuplicate = false;
  // Only for a duplicate (a specific gift always carries one, in case the skin is owned).
  std::shared_ptr<AZindleRewardInstance> DuplicateReimbursementReward;
  // What the player receives is a skin.
  bool IsEquippable = false;
  // Shown opened at once; otherwise the window opens the box after a video.
  bool IsPreOpened = false;

  // The reimbursement for a duplicate, else the content.
  const std::shared_ptr<AZindleRewardInstance>& ReceivedReward() const {
    return IsDuplicate ? DuplicateReimbursementReward : GiftContentReward;
  }
  // The skin the player receives, when that is a skin (none for an unknown skin id).
  SkinDefinition* ReceivedSkin() const;
  // The content's skin, when the content is a skin.
  SkinDefinition* ContentSkin() const;
  // The reimbursement's sum when it is one of "coins" and the gift was a duplicate; else 0.
  double CoinsGained() const;

  // Grants what the player receives, silently, and hands back its feedback (may be empty); nothing
  // at all once claimed.
  RewardFeedback Claim();
  bool IsClaimed() const;
  // Claims when not yet claimed (the feedback runs at once, without a position) and wears the
  // received skin. False, and nothing done, when the gift is not equippable or has no skin.
  bool Equip();

 private:
  bool _claimed = false;
};

}  // namespace zindle
