/*
 * Maps an ever-growing level index onto a finite list. The index splits into a cycle and a
 * position; cycle 0 reads the list as authored, and later cycles read an order sorted by a weight
 * computed from each level's id and the cycle. One order is cached at a time, so going back to
 * another cycle sorts again, with the same result for an unchanged list.
 */
#include "gameplay/levels/levels_list.h"

#include <algorithm>
#include <utility>

#include "core/util/random_xs.h"
#include "platform/crypto/utf.h"

namespace zindle {

LevelsList::LevelsList(std::vector<LevelReference> items, std::string name)
    : AddressableAssetList<LevelReference>(std::move(name)) {
  _items = std::move(items);
}

std::int32_t LevelsList::GetStableHashCode(std::string_view text) {
  const std::u16string units = engine::crypto::Utf8ToUtf16(text);
  const std::size_t n = units.size();
  std::uint32_t a = 5381u;
  std::uint32_t b = 5381u;
  for (std::size_t i = 0; i < n && units[i] != 0; i += 2) {
    // Even units feed a, odd units b. For "ab", 5381 * 33 = 177573, which gives a = 177573 ^ 97 =
    // 177604 and b = 177573 ^ 98 = 177607.
    a = (a * 33u) ^ static_cast<std::uint32_t>(units[i]);
    // The loop condition tests only even positions, so the end of an odd-length text is caught
    // here.
    if (i + 1 >= n || units[i + 1] == 0) break;
    b = (b * 33u) ^ static_cast<std::uint32_t>(units[i + 1]);
  }
  return static_cast<std::int32_t>(a + b * 1566083941u);
}

std::int32_t LevelsList::ShuffleWeight(std::string_view assetId, int cycle) {
  // Unsigned on purpose: the product wraps, which signed overflow may not.
  const std::uint32_t seed =
      static_cast<std::uint32_t>(GetStableHashCode(assetId)) * static_cast<std::uint32_t>(cycle);
  RandomXS random;
  random.InitState(seed);
  return random.NextInt();
}

LevelReference LevelsList::GetLevel(int index) {
  if (index < 0) {
    throw std::out_of_range("[LevelsList] GetLevel() - Index " + std::to_string(index) + " is not a level index");
  }
  const int count = Count();
  if (count == 0) throw std::domain_error("[LevelsList] GetLevel() - The levels list is empty");
  // With 5 levels, index 12 is cycle 2, position 2.
  const int cycle = index / count;
  if (cycle <= 0) return _items[static_cast<std::size_t>(index)];
  EnsureShuffled(cycle);
  return (*_shuffledList)[static_cast<std::size_t>(index % count)];
}

int LevelsList::GetLevelIndexByGUID(const std::string& guid, int cycle) {
  const std::vector<LevelReference>* order = &_items;
  if (cycle > 0) {
    EnsureShuffled(cycle);
    order = &*_shuffledList;
  }
  for (std::size_t i = 0; i < order->size(); ++i) {
    if ((*order)[i].AssetGUID == guid) return static_cast<int>(i);
  }
  return -1;
}

std::vector<LevelReference>& LevelsList::GetEditableList() {
  // EnsureShuffled does not notice a later edit that keeps the size, so call this again before
  // each round of edits.
  _shuffledList.reset();
  _shuffledForCycle = 0;
  return _items;
}

void LevelsList::EnsureShuffled(int cycle) {
  // A list edited since the shuffle (its size no longer matches) is shuffled again, so an index
  // can never run past the cached order.
  if (!_shuffledList || cycle != _shuffledForCycle || _shuffledList->size() != _items.size()) ShuffleForCycle(cycle);
}

void LevelsList::ShuffleForCycle(int cycle) {
  struct Weighted {
    std::int32_t weight;
    const LevelReference* level;
  };
  std::vector<Weighted> weighted;
  weighted.reserve(_items.size());
  // Starts from the authored list, not the last shuffle, so a cycle's order does not depend on
  // which cycles were asked for before.
  for (const LevelReference& level : _items) weighted.push_back({ShuffleWeight(level.AssetGUID, cycle), &level});
  // Stable, so levels with equal weights stay in authored order.
  std::stable_sort(weighted.begin(), weighted.end(),
                   [](const Weighted& x, const Weighted& y) { return x.weight < y.weight; });
  std::vector<LevelReference> shuffled;
  shuffled.reserve(weighted.size());
  for (const Weighted& w : weighted) shuffled.push_back(*w.level);
  _shuffledList = std::move(shuffled);
  _shuffledForCycle = cycle;
}

}  // namespace zindle
