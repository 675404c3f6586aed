#pragma once
// The remove-ads switch as the interface sees it: the product that removes adverts and the signal
// raised after each removal. The switch itself (AdRemover) lives with the advert service, beside
// the interface, and installs the locator that finds it.

#include <string>

#include "platform/signals/signal.h"

namespace zindle {

class IAdRemover {
 public:
  using Locator = IAdRemover* (*)();

  virtual ~IAdRemover() = default;
  virtual const std::string& RemoveAdsProduct() const = 0;
  virtual engine::Signal<>& AdsRemovedSignal() = 0;

  // The switch in the scene; null while there is none (or no locator is installed).
  static IAdRemover* Current();
  static void SetLocator(Locator locator);
};

}  // namespace zindle
