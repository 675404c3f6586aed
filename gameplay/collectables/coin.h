#pragma once
// A coin the ball picks up in flight: collecting it plays its sound and sends EventCoinCollected,
// which the CoinCollector counts as one more of the level's unclaimed coins.

#include "gameplay/collectables/collectable_item.h"

namespace zindle {

class Coin : public CollectableItem {
 protected:
  void OnCollect() override;
};

}  // namespace zindle
