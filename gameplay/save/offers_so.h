#pragma once
// The special offers' saved history, kept in the app data under "SpOf": the active offer, and per
// offer id the time of the last purchase, the number of purchases and the time of the last
// showing, with the time of the last showing of any offer. Times are the device's local clock at
// the moment of the call.
//
// The active offer is written with its "$type": every offer pack kind is registered with the
// serializer under ISpecialOfferRewardPack.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/util/date_time.h"
#include "gameplay/save/reward_instance.h"
#include "gameplay/save/save_members.h"

namespace zindle {

// The active offer: one bundle of content sold at a discount for a while.
class ISpecialOfferRewardPack {
 public:
  virtual ~ISpecialOfferRewardPack() = default;
  // Also the in-app product id of the offer.
  virtual const std::string& OfferID() const = 0;
  // Position of its definition in the offer list.
  virtual int OfferIndex() const = 0;
  virtual int PercentDiscount() const = 0;
  virtual bool GrantContent() = 0;
  virtual std::shared_ptr<IRewardInstance> RewardInstance() const = 0;
  // Buying it also removes adverts.
  virtual bool HasAdAway() const = 0;

  template <class V>
  void Describe(V& v) {
    (void)v;
  }

 protected:
  ISpecialOfferRewardPack() = default;
  ISpecialOfferRewardPack(const ISpecialOfferRewardPack&) = default;
  ISpecialOfferRewardPack& operator=(const ISpecialOfferRewardPack&) = default;
};

class ISpecialOffersSO {
 public:
  virtual ~ISpecialOffersSO() = default;
  virtual const std::shared_ptr<ISpecialOfferRewardPack>& ActiveRewardPack() const = 0;
  virtual void SetActiveRewardPack(std::shared_ptr<ISpecialOfferRewardPack> pack) = 0;
  virtual bool TryGetSpecialOfferLastShownTime(const std::string& offerID, DateTime& time) const = 0;
  virtual bool TryGetSpecialOfferLastBoughtTime(const std::string& offerID, DateTime& time) const = 0;
  virtual void RegisterSpecialOfferShown(const std::string& offerID) = 0;
  virtual void RegisterSpecialOfferBought(const std::string& offerID) = 0;
  virtual int GetNumTimesSpecialOfferBought(const std::string& offerID) const = 0;
  virtual int GetTotalTimesSpecialOfferBought() const = 0;
  virtual const std::optional<DateTime>& LastShownSpecialOfferTime() const = 0;
  virtual void WipeData() = 0;

 protected:
  ISpecialOffersSO() = default;
  ISpecialOffersSO(const ISpecialOffersSO&) = default;
  ISpecialOffersSO& operator=(const ISpecialOffersSO&) = default;
};

class SpecialOffersSO final : public ISpecialOffersSO {
 public:
  const std::shared_ptr<ISpecialOfferRewardPack>& ActiveRewardPack() const override { return _activeRewardPack; }
  void SetActiveRewardPack(std::shared_ptr<ISpecialOfferRewardPack> pack) override {
    _activeRewardPack = std::move(pack);
  }

  // False (time untouched) when the id has no entry.
  bool TryGetSpecialOfferLastShownTime(const std::string& offerID, DateTime& time) const override;
  bool TryGetSpecialOfferLastBoughtTime(const std::string& offerID, DateTime& time) const override;
  // The id's showing time and the last showing of any offer become now.
  void RegisterSpecialOfferShown(const std::string& offerID) override;
  // The id's purchase time becomes now and its count grows by 1.
  void RegisterSpecialOfferBought(const std::string& offerID) override;
  // 0 for an id never bought.
  int GetNumTimesSpecialOfferBought(const std::string& offerID) const override;
  int GetTotalTimesSpecialOfferBought() const override;
  // None until the first showing.
  const std::optional<DateTime>& LastShownSpecialOfferTime() const override { return _lastShownSpecialOfferTime; }
  // No active offer, no history.
  void WipeData() override;

  // For inspection.
  const std::map<std::string, DateTime>& BoughtTimes() const { return _boughtSpecialOfferTimes; }
  const std::map<std::string, int>& BoughtCounts() const { return _boughtSpecialOfferCount; }
  const std::map<std::string, DateTime>& ShownTimes() const { return _shownSpecialOfferTimes; }

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, "SpecialOffersSO", "actRew", _activeRewardPack);
    SaveMembers::DateMapMember(v, "SpecialOffersSO", "boughtSpOfTS", _boughtSpecialOfferTimes);
    SaveMembers::Member(v, "SpecialOffersSO", "spOfBoughtCount", _boughtSpecialOfferCount);
    SaveMembers::DateMapMember(v, "SpecialOffersSO", "shownSpOfTS", _shownSpecialOfferTimes);
    SaveMembers::DateMember(v, "SpecialOffersSO", "lastShownSpOfT", _lastShownSpecialOfferTime);
  }

 private:
  static DateTime Now();

  std::shared_ptr<ISpecialOfferRewardPack> _activeRewardPack;
  std::map<std::string, DateTime> _boughtSpecialOfferTimes;
  std::map<std::string, int> _boughtSpecialOfferCount;
  std::map<std::string, DateTime> _shownSpecialOfferTimes;
  std::optional<DateTime> _lastShownSpecialOfferTime;
};

}  // namespace zindle
