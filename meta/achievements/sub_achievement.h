/*
 * Stores one level's data behind the achievement interface with plain getters and setters. Nothing
 * here evaluates the requirements, signals a change or saves. The caller keeps the order,
 * unlocking first and claiming after, and LeveledAchievement reads both flags to decide which
 * level is current.
 */
#pragma once
// One level of an achievement: its requirements, its ids on the outside services and its state.

#include <string>

#include "meta/achievements/a_achievement_base.h"

namespace zindle::achievements {

class SubAchievement : public AAchievementBase {
 public:
  std::string _androidID;
  std::string _amazonID;
  std::string _iosID;
  std::string _webID;
  Requirements _requirements;
  bool _unlocked = false;
  bool _claimed = false;
  bool _justUnlockedFlag = false;

  Requirements& GetRequirements() override { return _requirements; }
  const std::string& AndroidID() const override { return _androidID; }
  const std::string& AmazonID() const override { return _amazonID; }
  const std::string& IosID() const override { return _iosID; }
  const std::string& WebID() const override { return _webID; }
  // Leaves the claimed and just-unlocked flags as they are; the latter has its own setter.
  void Unlock() override { _unlocked = true; }
  bool Unlocked() const override { return _unlocked; }
  void SetUnlocked(bool unlocked) override { _unlocked = unlocked; }
  void SetJustUnlockedFlag(bool justUnlocked) override { _justUnlockedFlag = justUnlocked; }
  bool JustUnlockedFlag() const { return _justUnlockedFlag; }
  bool Claimed() const override { return _claimed; }
  // Does not test whether the level is unlocked; IsClaimable answers that beforehand.
  void SetClaimed(bool claimed) override { _claimed = claimed; }
  // True between the unlock and the claim: false at first, true after Unlock(), false again after
  // SetClaimed(true).
  bool IsClaimable() const override { return _unlocked && !_claimed; }

  template <class V>
  void Describe(V& v) {
    AAchievementBase::Describe(v);
    // These strings name the fields to the visitor, so renaming one cuts it off from data stored
    // under the old name.
    v("_androidID", _androidID);
    v("_amazonID", _amazonID);
    v("_iosID", _iosID);
    v("_webID", _webID);
    v("_requirements", _requirements);
    v("_unlocked", _unlocked);
    v("_claimed", _claimed);
    v("_justUnlockedFlag", _justUnlockedFlag);
  }
};

}  // namespace zindle::achievements
