/*
 * Keeps the active skin for each skin definition type and a data object for each skin id. Skin
 * data reports its changes through a save callback that marks this record dirty, so the callback
 * is attached both to loaded entries and to ones created on request.
 */
#include "gameplay/save/player_data_so.h"

#include "core/saving/dirty_flag.h"
#include "core/saving/i_savable_object.h"
#include "platform/serialization/serializer.h"

namespace zindle {

void PlayerDataSO::WriteDefaults() { _activeSkins.clear(); }

void PlayerDataSO::OnInitialized() {
  if (!_skinData) return;
  for (auto& [id, data] : *_skinData) {
    if (data) AttachSaveCallback(*data);
  }
}

std::string PlayerDataSO::SkinDefTypeToId(const std::type_info& skinDefType) {
  const std::string full = engine::json::detail::TypeNameOf(skinDefType);
  // The class name without its namespaces; template arguments may hold "::" themselves.
  const std::size_t end = full.find('<');
  // For "a::B<c::D>" the search goes back from the "<" and finds the first "::", giving "B<c::D>";
  // without that limit it would give "D>".
  const std::size_t scope = full.rfind("::", end == std::string::npos ? std::string::npos : end);
  return scope == std::string::npos ? full : full.substr(scope + 2);
}

bool PlayerDataSO::TryGetActiveSkin(const std::type_info& skinDefType, std::string& skinId) const {
  auto it = _activeSkins.find(SkinDefTypeToId(skinDefType));
  if (it == _activeSkins.end()) return false;
  skinId = it->second;
  return true;
}

void PlayerDataSO::SetActiveSkin(const std::type_info& skinDefType, const std::string& skinId) {
  // Types with the same class name in different namespaces share one entry.
  _activeSkins[SkinDefTypeToId(skinDefType)] = skinId;
  SetDirty(DirtyFlag::OnEndOfFrame);
}

SkinData& PlayerDataSO::GetSkinData(const std::string& skinId) {
  if (!_skinData) _skinData.emplace();
  std::unique_ptr<SkinData>& entry = (*_skinData)[skinId];
  // A file may hold null for a skin.
  if (!entry) entry = std::make_unique<SkinData>();
  if (!entry->SaveCallback) AttachSaveCallback(*entry);
  return *entry;
}

void PlayerDataSO::AttachSaveCallback(SkinData& data) {
  // Captures this record's address, so the callback must not be called after the record is gone.
  data.SaveCallback = [this] { SetDirty(DirtyFlag::OnEndOfFrame); };
}

}  // namespace zindle
