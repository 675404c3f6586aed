#pragma once
// The two-way map between definition assets and the string ids a save file names them by.
//
// Each storage owns one and hands it to the serializer for the length of one write or read; there
// is no shared "current" dictionary. The dictionary is not locked: fill it before the storage first
// loads or saves, and only read it afterwards (any number of threads may read it at once).

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/object.h"

namespace engine::json {

class AssetDictionary {
 public:
  // Adds the pair. Ignored when the asset is already in the dictionary (under any id). An id that
  // another live asset holds is the caller's mistake: std::invalid_argument. A null asset or an
  // empty id is std::invalid_argument too.
  void AddEntry(const std::string& id, ScriptableObject* asset);
  // The asset's name is its id.
  void AddEntry(ScriptableObject* asset);

  // The id of a live asset, or null when it is not here (or was destroyed).
  const std::string* IdOf(const ScriptableObject* asset) const;
  // The live asset of an id, or null.
  ScriptableObject* AssetOf(std::string_view id) const;

  std::size_t Size() const { return byId_.size(); }
  bool Empty() const { return byId_.empty(); }
  void Clear();

 private:
  std::unordered_map<std::string, Ref<ScriptableObject>> byId_;
  std::unordered_map<const ScriptableObject*, std::string> byAsset_;
};

}  // namespace engine::json
