/*
 * Keeps the history of offers shown and bought in maps keyed by offer id. The register methods
 * stamp the current local time, and the lookups read the maps without adding entries. Nothing here
 * requests a save, so the caller must do that after a change.
 */
#include "gameplay/save/offers_so.h"

#include <limits>

#include "platform/engine/clock.h"

namespace zindle {

// Local time follows the device's clock settings, so a later call can return an earlier time.
DateTime SpecialOffersSO::Now() { return DateTime(engine::Clock::LocalNowTicks(), DateTimeKind::Local); }

bool SpecialOffersSO::TryGetSpecialOfferLastShownTime(const std::string& offerID, DateTime& time) const {
  auto it = _shownSpecialOfferTimes.find(offerID);
  if (it == _shownSpecialOfferTimes.end()) return false;
  time = it->second;
  return true;
}

bool SpecialOffersSO::TryGetSpecialOfferLastBoughtTime(const std::string& offerID, DateTime& time) const {
  auto it = _boughtSpecialOfferTimes.find(offerID);
  if (it == _boughtSpecialOfferTimes.end()) return false;
  time = it->second;
  return true;
}

void SpecialOffersSO::RegisterSpecialOfferShown(const std::string& offerID) {
  // Read once, so that the offer's own time and the overall last showing are identical.
  const DateTime now = Now();
  _shownSpecialOfferTimes[offerID] = now;
  _lastShownSpecialOfferTime = now;
}

void SpecialOffersSO::RegisterSpecialOfferBought(const std::string& offerID) {
  _boughtSpecialOfferTimes[offerID] = Now();
  // A missing id is added with 0, so its first purchase gives 1.
  int& count = _boughtSpecialOfferCount[offerID];
  // A count read from a file can be anything; it must not wrap.
  if (count < std::numeric_limits<int>::max()) ++count;
}

int SpecialOffersSO::GetNumTimesSpecialOfferBought(const std::string& offerID) const {
  auto it = _boughtSpecialOfferCount.find(offerID);
  return it == _boughtSpecialOfferCount.end() ? 0 : it->second;
}

int SpecialOffersSO::GetTotalTimesSpecialOfferBought() const {
  // Summed in a wider type and then clamped: counts of 2147483647 and 1 give 2147483648, which is
  // returned as 2147483647.
  long long total = 0;
  for (const auto& [id, count] : _boughtSpecialOfferCount) total += count;
  if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(total);
}

void SpecialOffersSO::WipeData() {
  _activeRewardPack.reset();
  _boughtSpecialOfferTimes.clear();
  _boughtSpecialOfferCount.clear();
  _shownSpecialOfferTimes.clear();
  _lastShownSpecialOfferTime.reset();
}

}  // namespace zindle
