#pragma once
// The player record (player.dat): the active skin of each skin kind and the saved state of each
// skin.
//
// A skin kind is named by the short class name of its skin definition type ("BallSkinDefinition",
// "CharacterSkinDefinition"); a skin by its definition's asset name.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "core/saving/a_json_save_object_dirty.h"
#include "gameplay/save/save_members.h"
#include "gameplay/save/skin_data.h"

namespace zindle {

class PlayerDataSO : public AJsonSaveObjectDirty {
 public:
  // Empties the active skins; the skin states stay as they are.
  void WriteDefaults() override;
  // Hands every skin state present the save callback.
  void OnInitialized() override;

  static std::string SkinDefTypeToId(const std::type_info& skinDefType);
  template <class TSkinDef>
  static std::string SkinDefTypeToId() {
    return SkinDefTypeToId(typeid(TSkinDef));
  }

  // False (skinId untouched) when the kind has no active skin.
  bool TryGetActiveSkin(const std::type_info& skinDefType, std::string& skinId) const;
  template <class TSkinDef>
  bool TryGetActiveSkin(std::string& skinId) const {
    return TryGetActiveSkin(typeid(TSkinDef), skinId);
  }
  void SetActiveSkin(const std::type_info& skinDefType, const std::string& skinId);
  template <class TSkinDef>
  void SetActiveSkin(const std::string& skinId) {
    SetActiveSkin(typeid(TSkinDef), skinId);
  }

  // The skin's state, created (Undefined, not seen) when missing; its changes mark this record
  // dirty for the end of the frame. The reference stays valid as long as the record.
  SkinData& GetSkinData(const std::string& skinId);

  // For inspection.
  const std::map<std::string, std::string>& ActiveSkins() const { return _activeSkins; }
  bool HasSkinData() const { return _skinData.has_value(); }

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, kName, "act", _activeSkins);
    SaveMembers::Member(v, kName, "sk", _skinData);
  }

 private:
  static constexpr const char* kName = "PlayerDataSO";

  void AttachSaveCallback(SkinData& data);

  std::map<std::string, std::string> _activeSkins;
  // None until the first skin state is asked for.
  std::optional<std::map<std::string, std::unique_ptr<SkinData>>> _skinData;
};

}  // namespace zindle
