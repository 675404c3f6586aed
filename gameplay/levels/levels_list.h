#pragma once
// The campaign's levels. The level index grows without end while the designers author a finite
// list: the first pass (cycle 0) plays the list in its authored order, every later cycle in an
// order shuffled for that cycle alone. The shuffle depends only on the levels' asset ids and the
// cycle number, so an index names the same level on every device and every run.
//
// A level is named by a LevelReference: its asset id (stable text stored in the level's data and
// saved as the campaign's "n"; never regenerated) and the path of the template that builds it.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

namespace zindle {

struct LevelReference {
  std::string AssetGUID;
  // The registered template that builds the level.
  std::string TemplatePath;

  friend bool operator==(const LevelReference&, const LevelReference&) = default;
};

// A read-only list of references to assets loaded on demand.
template <class TRef>
class AddressableAssetList : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  // std::out_of_range outside 0 .. Count() - 1.
  virtual const TRef& Item(int index) const {
    if (index < 0 || index >= Count()) {
      throw std::out_of_range("[AddressableAssetList] Item() - Index " + std::to_string(index) + " is out of range");
    }
    return _items[static_cast<std::size_t>(index)];
  }
  virtual int Count() const { return static_cast<int>(_items.size()); }

  typename std::vector<TRef>::const_iterator begin() const { return _items.begin(); }
  typename std::vector<TRef>::const_iterator end() const { return _items.end(); }

 protected:
  // Editor data.
  std::vector<TRef> _items;
};

class LevelsList : public AddressableAssetList<LevelReference> {
 public:
  using AddressableAssetList<LevelReference>::AddressableAssetList;
  explicit LevelsList(std::vector<LevelReference> items, std::string name = "LevelsList");

  // The level of an endless index: the authored entry in cycle 0, the cycle's shuffled entry
  // after. std::out_of_range for a negative index, std::domain_error for an empty list.
  LevelReference GetLevel(int index);
  // The position of the level with that asset id (ordinal comparison) inside the order of the
  // cycle (the authored order for cycle 0 or less), or -1.
  int GetLevelIndexByGUID(const std::string& guid, int cycle);
  // For tools. The cached shuffle is dropped, as the caller is about to change the list.
  std::vector<LevelReference>& GetEditableList();

  // The cycle whose order is cached (0 before the first shuffle).
  int ShuffledForCycle() const { return _shuffledForCycle; }

  // The text hash the shuffle is keyed by: two 33-multiplying lanes over the UTF-16 units of the
  // text (up to the first zero unit), combined as a + b * 1566083941, all in 32-bit wrapping
  // arithmetic. "" gives 371857150.
  static std::int32_t GetStableHashCode(std::string_view text);
  // The sort key of a level in a cycle: the first xorshift draw seeded with hash * cycle.
  static std::int32_t ShuffleWeight(std::string_view assetId, int cycle);

 private:
  void ShuffleForCycle(int cycle);
  void EnsureShuffled(int cycle);

  int _shuffledForCycle = 0;
  std::optional<std::vector<LevelReference>> _shuffledList;
};

}  // namespace zindle
