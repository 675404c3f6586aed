#pragma once
// The offers' configuration: the gaps shared by all offers and the ordered offer list. It comes
// from the editor (content) or, whole, from the remote value "special_offers":
//   {"shared": {"min_delay_hrs": 0.08, "min_show_delay_hrs": 6}, "offerGens": [{"$type": "so_gen", ...}]}
//
// A configuration is taken only when every value in it is usable: hours finite and within
// 0 .. kMaxHours, discounts within 0 .. 99 (100 would divide by zero in the original price), each
// offer with an id and a sound reward, and nothing in the text left unread. One bad value refuses
// the whole text, so an offer is never sold from half a configuration.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/offers/i_offer_definition.h"

namespace zindle {

class SpecialOffersConfig {
 public:
  struct SharedParams {
    double MinDelayHours = 0.08;
    double MinShowDelayHours = 6.0;

    template <class V>
    void Describe(V& v) {
      v("min_delay_hrs", MinDelayHours);
      v("min_show_delay_hrs", MinShowDelayHours);
    }
  };

  // One year: longer waits are no offer at all, and the date arithmetic stays in range.
  static constexpr double kMaxHours = 8760.0;
  static constexpr int kMaxPercentDiscount = 99;

  // Neither is made here; a text without them leaves them empty (the built-in gaps, no offers).
  std::shared_ptr<SharedParams> SharedParameters;
  std::optional<std::vector<std::shared_ptr<ISpecialOfferDefinition>>> SpecialOffersGenerators;

  template <class V>
  void Describe(V& v) {
    v("shared", SharedParameters);
    v("offerGens", SpecialOffersGenerators);
  }

  // The configuration a text holds, or none with `why` saying what made it unusable.
  static std::shared_ptr<SpecialOffersConfig> Parse(const std::string& text, std::string& why);
  // Empty when every value is usable, else what is not.
  std::string Check() const;
};

}  // namespace zindle
