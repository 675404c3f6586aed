#include "gameplay/ads/i_ad_remover.h"

namespace zindle {

namespace {
// Installed once by the switch's own code at start-up; a plain function, so no run leaves state.
IAdRemover::Locator& TheLocator() {
  static IAdRemover::Locator locator = nullptr;
  return locator;
}
}  // namespace

IAdRemover* IAdRemover::Current() {
  const Locator locator = TheLocator();
  return locator != nullptr ? locator() : nullptr;
}

void IAdRemover::SetLocator(Locator locator) { TheLocator() = locator; }

}  // namespace zindle
