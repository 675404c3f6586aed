#pragma once
// A skin was bought for coins or won from a gift.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/skin_purchase_type.h"

namespace zindle {

class SkinDefinition;

class EventSkinShopAction final : public IEvent {
 public:
  EventSkinShopAction(const SkinPurchaseType& purchaseType, SkinDefinition* skin, double coinsSpent, double coinsGained,
                      SkinDefinition* highlightedSkin)
      : PurchaseType(purchaseType),
        Skin(skin),
        CoinsSpent(coinsSpent),
        CoinsGained(coinsGained),
        HighlightedSkin(highlightedSkin) {}
  const SkinPurchaseType& PurchaseType;
  SkinDefinition* const Skin;  // the skin obtained
  const double CoinsSpent;
  const double CoinsGained;
  SkinDefinition* const HighlightedSkin;  // highlighted in the equipment window
};

}  // namespace zindle
