#pragma once
// The game's active offer ("SpOfRewPack"), kept in the offer history inside the app data: which
// offer it is, its place in the list, its waits, duration and discount, its reward instance and
// whether buying it removes adverts.
//
// GrantContent credits the reward silently, removes adverts when the pack says so and has the
// offers service show the claim-reward window with the reward's feedback. A pack without a game
// reward grants nothing and says so (false), so the purchase stays unconfirmed and the store
// delivers it again; a reward claimed before (a purchase granted but not yet confirmed) is not
// paid twice and counts as granted.
//
// Values read from a save that are out of range are logged and keep their defaults.

#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "gameplay/save/offers_so.h"
#include "gameplay/save/save_members.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/offers/offers_config.h"
#include "platform/engine/log.h"

namespace zindle {

class SpecialOfferRewardPack : public ISpecialOfferRewardPack {
 public:
  SpecialOfferRewardPack() = default;
  SpecialOfferRewardPack(std::string offerID, int offerIndex, double hourDelayIfBought, double hourDelayIfExpired,
                         double hourDuration, int percentDiscount, bool hasAdAway);

  const std::string& OfferID() const override { return _offerID; }
  int OfferIndex() const override { return _offerIndex; }
  int PercentDiscount() const override { return _percentDiscount; }
  double HourDelayIfBought() const { return _hourDelayIfBought; }
  double HourDelayIfExpired() const { return _hourDelayIfExpired; }
  double HourDuration() const { return _hourDuration; }
  bool HasAdAway() const override { return _hasAdAway; }

  std::shared_ptr<IRewardInstance> RewardInstance() const override { return _rewardInstance; }
  const std::shared_ptr<AZindleRewardInstance>& ZindleRewardInstance() const { return _rewardInstance; }
  void SetRewardInstance(std::shared_ptr<AZindleRewardInstance> reward) { _rewardInstance = std::move(reward); }

  bool GrantContent() override;

  template <class V>
  void Describe(V& v);

 private:
  // An hour value within 0 .. SpecialOffersConfig::kMaxHours; any other keeps the one it had.
  template <class V>
  static void HoursMember(V& v, std::string_view key, double& member);

  static constexpr const char* kName = "SpecialOfferRewardPack";

  std::string _offerID;
  int _offerIndex = 0;
  double _hourDelayIfBought = 48.0;
  double _hourDelayIfExpired = 12.0;
  double _hourDuration = 1.0;
  int _percentDiscount = 75;
  std::shared_ptr<AZindleRewardInstance> _rewardInstance;
  bool _hasAdAway = true;
};

// ---- members ----

template <class V>
void SpecialOfferRewardPack::Describe(V& v) {
  ISpecialOfferRewardPack::Describe(v);
  SaveMembers::Member(v, kName, "ID", _offerID);
  SaveMembers::RangeMember(v, kName, "index", _offerIndex, -1, 1'000'000);
  HoursMember(v, "delayBought", _hourDelayIfBought);
  HoursMember(v, "delayExpired", _hourDelayIfExpired);
  HoursMember(v, "duration", _hourDuration);
  SaveMembers::RangeMember(v, kName, "discount", _percentDiscount, 0, SpecialOffersConfig::kMaxPercentDiscount);
  SaveMembers::Member(v, kName, "rew", _rewardInstance);
  SaveMembers::Member(v, kName, "adAway", _hasAdAway);
}

template <class V>
void SpecialOfferRewardPack::HoursMember(V& v, std::string_view key, double& member) {
  const double before = member;
  SaveMembers::Member(v, kName, key, member);
  if constexpr (SaveMembers::kReading<V>) {
    if (!(member >= 0.0 && member <= SpecialOffersConfig::kMaxHours)) {
      engine::Log::Warning(fmt::format("[{}] '{}' could not be read and keeps its previous value: {} hours is outside 0..{}",
                                       kName, key, member, SpecialOffersConfig::kMaxHours));
      v.NoteUnreadMember();
      member = before;
    }
  }
}

}  // namespace zindle
