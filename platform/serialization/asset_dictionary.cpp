#include "platform/serialization/asset_dictionary.h"

#include <stdexcept>

namespace engine::json {

void AssetDictionary::AddEntry(const std::string& id, ScriptableObject* asset) {
  if (asset == nullptr) throw std::invalid_argument("[AssetDictionary] AddEntry() - asset is null");
  if (id.empty()) throw std::invalid_argument("[AssetDictionary] AddEntry() - id is empty");
  if (IdOf(asset) != nullptr) return;
  auto it = byId_.find(id);
  if (it != byId_.end()) {
    if (it->second) {
      throw std::invalid_argument("[AssetDictionary] AddEntry() - id '" + id + "' already names another asset");
    }
    // The old holder of the id is gone; the id is free again.
    if (auto r = byAsset_.find(it->second.Raw()); r != byAsset_.end() && r->second == id) byAsset_.erase(r);
    byId_.erase(it);
  }
  // A destroyed asset at the same address would still sit in byAsset_; the new entry replaces it.
  if (auto old = byAsset_.find(asset); old != byAsset_.end()) {
    byId_.erase(old->second);
    byAsset_.erase(old);
  }
  byId_.emplace(id, Ref<ScriptableObject>(asset));
  byAsset_.emplace(asset, id);
}

void AssetDictionary::AddEntry(ScriptableObject* asset) {
  if (asset == nullptr) throw std::invalid_argument("[AssetDictionary] AddEntry() - asset is null");
  AddEntry(asset->Name(), asset);
}

const std::string* AssetDictionary::IdOf(const ScriptableObject* asset) const {
  if (asset == nullptr) return nullptr;
  auto it = byAsset_.find(asset);
  if (it == byAsset_.end()) return nullptr;
  auto holder = byId_.find(it->second);
  // Guards against a new asset that happens to live where a destroyed one did.
  if (holder == byId_.end() || holder->second.Get() != asset) return nullptr;
  return &it->second;
}

ScriptableObject* AssetDictionary::AssetOf(std::string_view id) const {
  auto it = byId_.find(std::string(id));
  return it == byId_.end() ? nullptr : it->second.Get();
}

void AssetDictionary::Clear() {
  byId_.clear();
  byAsset_.clear();
}

}  // namespace engine::json
