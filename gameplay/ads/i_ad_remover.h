#pragma once
// The remove-ads switch as the interface and the meta game see it: the product that removes
// adverts, the removal itself (saved, applied, signalled) and the signal raised after each
// removal. The switch itself (AdRemover) lives with the advert service, above them, and installs
// the locator that finds it.

#include <string>

#include "platform/signals/signal.h"

namespace zindle {

class IAdRemover {
 public:
  using Locator = IAdRemover* (*)();

  virtual ~IAdRemover() = default;
  virtual const std::string& RemoveAdsProduct() const = 0;
  virtual engine::Signal<>& AdsRemovedSignal() = 0;
  // Removes adverts for good, as a bought removal does.
  virtual void RemoveAdsForGood() = 0;

  // The switch in the scene; null while there is none (or no locator is installed).
  static IAdRemover* Current();
  static void SetLocator(Locator locator);
};

}  // namespace zindle
