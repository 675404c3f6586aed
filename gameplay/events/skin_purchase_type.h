#pragma once
// How a skin was obtained, as the skin shop event reports it to analytics. A closed set compared
// by identity: exactly the two instances below exist.

#include <string_view>

namespace zindle {

class SkinPurchaseType {
 public:
  static const SkinPurchaseType PurchaseForCoins;  // "coins"
  static const SkinPurchaseType RandomFromGift;    // "random"

  const std::string_view AnalyticsID;

  SkinPurchaseType(const SkinPurchaseType&) = delete;
  SkinPurchaseType& operator=(const SkinPurchaseType&) = delete;

 private:
  constexpr explicit SkinPurchaseType(std::string_view analyticsID) : AnalyticsID(analyticsID) {}
};

inline constexpr SkinPurchaseType SkinPurchaseType::PurchaseForCoins{"coins"};
inline constexpr SkinPurchaseType SkinPurchaseType::RandomFromGift{"random"};

}  // namespace zindle
