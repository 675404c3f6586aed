#pragma once
// One entry of the offer list: which offer it sells, how long it waits after a purchase and after
// a showing, and the pack it makes when it becomes the active offer. The entries are written with
// their "$type" (the game's definition is "so_gen").

#include <memory>
#include <string>

#include "gameplay/save/offers_so.h"

namespace zindle {

class ISpecialOfferDefinition {
 public:
  virtual ~ISpecialOfferDefinition() = default;
  // Also the in-app product id of the offer.
  virtual const std::string& OfferID() const = 0;
  virtual double HourDelayIfBought() const = 0;
  virtual double HourDelayIfExpired() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual std::shared_ptr<ISpecialOfferRewardPack> CreateSpecialOfferPack() const = 0;

  template <class V>
  void Describe(V& v) {
    (void)v;
  }

 protected:
  ISpecialOfferDefinition() = default;
  ISpecialOfferDefinition(const ISpecialOfferDefinition&) = default;
  ISpecialOfferDefinition& operator=(const ISpecialOfferDefinition&) = default;
};

}  // namespace zindle
