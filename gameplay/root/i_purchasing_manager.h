#pragma once
// The purchase service as the game root sees it: registered under this interface by the store's
// manager and only looked up here. Its operations belong to the purchase service and grow with it.

namespace zindle {

class IPurchasingManager {
 public:
  virtual ~IPurchasingManager() = default;
};

}  // namespace zindle
