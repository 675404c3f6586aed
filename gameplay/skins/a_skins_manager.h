#pragma once
// The manager of one skin kind: a single scene component that keeps the kind's active skin in a
// shared variable, restores it from player.dat once the save data is loaded and writes it back
// (under "act", keyed by the kind's definition class name) whenever it changes.
//
// Life cycle: waking registers the manager with the skins facade under TSkinDef (replacing an
// earlier manager of the kind). Before its first frame it queues the restore on the save data's
// queue at Standard priority: the saved skin when the list still has it and the player owns it,
// otherwise (logged) the list's Default; then it follows the variable with auto-update, so the
// restored skin is written back at once, and every later change is written at Late priority.
// Destruction stops following the variable and unregisters the manager (only if it is still the
// registered one).
//
// The queries walk the list's items in order and fetch each skin's record through the facade, so
// looking at a skin settles its first state. Before the save data is loaded they answer no skin,
// false and 0.

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/util/singleton.h"
#include "gameplay/save/callbacks_on_ready.h"
#include "gameplay/save/player_data_so.h"
#include "gameplay/save/save_data.h"
#include "gameplay/skins/i_skins_manager.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skin_variables.h"
#include "gameplay/skins/skins_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace zindle {

template <class TSelf, class... TKind>
class ASkinsManager;

// The part that does not know the kind.
template <class TSelf>
class ASkinsManager<TSelf> : public Singleton<TSelf>, public ISkinsManager {
 public:
  // Some purchase skin not owned whose price the player can pay.
  virtual bool HasAnyAffordableSkin() = 0;
};

template <class TSelf, class TSkinDef, class TSkinDefs, class TSkinVar>
class ASkinsManager<TSelf, TSkinDef, TSkinDefs, TSkinVar> : public ASkinsManager<TSelf> {
 public:
  using SkinType = TSkinDef;
  using SkinListType = TSkinDefs;
  using SkinVariableType = TSkinVar;

  engine::Ref<TSkinDefs> _skinDefinitions;
  // Shared with the views.
  engine::Ref<SkinDefinitionVariable> _activeSkin;

  TSkinDef* DefaultSkin() const {
    TSkinDefs* list = _skinDefinitions.Get();
    return list == nullptr ? nullptr : list->Default.Get();
  }

  SkinDefinition* ActiveSkin() const override {
    SkinDefinitionVariable* var = _activeSkin.Get();
    return var == nullptr ? nullptr : var->Value();
  }
  void SetActiveSkin(SkinDefinition* skin) override {
    TSkinDef* typed = dynamic_cast<TSkinDef*>(skin);
    SkinDefinitionVariable* var = _activeSkin.Get();
    if (typed == nullptr || var == nullptr) return;
    var->SetValue(static_cast<SkinDefinition*>(typed));
  }
  SkinDefinitionVariable* ActiveSkinVariable() const override { return _activeSkin.Get(); }

  bool HasAnyAffordableSkin() override {
    if (!SaveLoaded()) return false;
    for (TSkinDef* skin : Items()) {
      if (IsAffordable(skin)) return true;
    }
    return false;
  }

  bool TryGetBestAffordableSkin(SkinDefinition*& skinDefinition) override {
    skinDefinition = nullptr;
    if (!SaveLoaded()) return false;
    // Only a strictly higher price replaces the best so far: the earlier of equal prices wins,
    // and a skin priced 0 is never chosen.
    double best = 0.0;
    for (TSkinDef* skin : Items()) {
      if (IsAffordable(skin) && skin->UnlockPrice.Value > best) {
        best = skin->UnlockPrice.Value;
        skinDefinition = skin;
      }
    }
    return skinDefinition != nullptr;
  }

  bool TryGetSkinByID(const std::string& skinId, SkinDefinition*& skinDefinition) const override {
    skinDefinition = nullptr;
    TSkinDefs* list = _skinDefinitions.Get();
    TSkinDef* found = nullptr;
    if (list == nullptr || !list->TryGetItemByName(skinId, found)) return false;
    skinDefinition = found;
    return true;
  }

  std::vector<SkinDefinition*> GetAllSkins() const override {
    std::vector<SkinDefinition*> out;
    for (TSkinDef* skin : Items()) out.push_back(skin);
    return out;
  }

  bool IsAnySkinRecommendable() override {
    if (!SaveLoaded()) return false;
    for (TSkinDef* skin : Items()) {
      if (SkinsManager::IsSkinRecommendable(skin, &SkinsManager::GetSkinData(skin))) return true;
    }
    return false;
  }

  int GetNumUnlockedSkins() override {
    if (!SaveLoaded()) return 0;
    int count = 0;
    for (TSkinDef* skin : Items()) {
      if (SkinsManager::GetSkinData(skin).IsOwned()) ++count;
    }
    return count;
  }

  // Queues the write of the skin's id into player.dat at Late priority (at once once loaded).
  void SaveActiveSkin(SkinDefinition* skin) {
    if (skin == nullptr) return;
    const std::string id = skin->Name();
    SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, _nextSaveSlot++,
                                                      [id] {
                                                        if (PlayerDataSO* player = SaveData::PlayerData())
                                                          player->SetActiveSkin<TSkinDef>(id);
                                                      }),
                           CallOrderPriority::Late);
  }

  // The skin to wear as player.dat has it: the saved one when the list has it and it is owned,
  // else the Default (logged when a saved id was refused).
  TSkinDef* GetActiveSkinFromSaveData() {
    TSkinDefs* list = _skinDefinitions.Get();
    if (list == nullptr) return nullptr;
    TSkinDef* fallback = list->Default.Get();
    PlayerDataSO* player = SaveData::PlayerData();
    std::string id;
    if (player == nullptr || !player->TryGetActiveSkin<TSkinDef>(id)) return fallback;
    TSkinDef* saved = nullptr;
    if (!list->TryGetItemByName(id, saved)) {
      engine::Log::Warning("[" + ClassName() + "] The saved active skin '" + id + "' is not in the list; wearing '" +
                           NameOf(fallback) + "'");
      return fallback;
    }
    if (!SkinsManager::GetSkinData(saved).IsOwned()) {
      engine::Log::Warning("[" + ClassName() + "] The saved active skin '" + id + "' is not owned; wearing '" +
                           NameOf(fallback) + "'");
      return fallback;
    }
    return saved;
  }

  void OnActiveSkinChanged(SkinDefinition* const& selectedSkin) { SaveActiveSkin(selectedSkin); }

 protected:
  void Initialize() override { SkinsManager::RegisterSkinsManager(typeid(TSkinDef), this); }

  void Start() override {
    engine::Ref<ASkinsManager> self(this);
    SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, kRestoreSlot,
                                                      [self] {
                                                        if (ASkinsManager* m = self.Get()) m->RestoreActiveSkin();
                                                      }),
                           CallOrderPriority::Standard);
  }

  void OnDestroy() override {
    if (SkinDefinitionVariable* var = _activeSkin.Get()) var->UnregisterAutoUpdate(ChangeCallback());
    SkinsManager::UnregisterSkinsManager(typeid(TSkinDef), this);
    Singleton<TSelf>::OnDestroy();
  }

 private:
  static constexpr engine::SlotId kRestoreSlot = 0;

  void RestoreActiveSkin() {
    SkinDefinitionVariable* var = _activeSkin.Get();
    if (var == nullptr) {
      engine::Log::Error("[" + ClassName() + "] No active-skin variable; the skin is not restored");
      return;
    }
    TSkinDef* skin = GetActiveSkinFromSaveData();
    if (skin == nullptr) engine::Log::Error("[" + ClassName() + "] No skin list or no default skin to wear");
    var->SetValue(static_cast<SkinDefinition*>(skin));
    var->RegisterAutoUpdate(ChangeCallback());
  }

  typename SkinDefinitionVariable::Callback ChangeCallback() {
    return typename SkinDefinitionVariable::Callback(this, &ASkinsManager::OnActiveSkinChanged);
  }

  std::vector<TSkinDef*> Items() const {
    std::vector<TSkinDef*> out;
    if (TSkinDefs* list = _skinDefinitions.Get()) {
      for (const auto& item : list->Items) {
        if (TSkinDef* skin = item.Get()) out.push_back(skin);
      }
    }
    return out;
  }

  static bool SaveLoaded() { return SaveData::PlayerData() != nullptr; }

  static bool IsAffordable(TSkinDef* skin) {
    const SkinData& data = SkinsManager::GetSkinData(skin);
    return skin->UnlockType == SkinUnlockType::Purchase && !data.IsOwned() &&
           SkinsManager::HasEnoughCurrency(skin->UnlockPrice);
  }

  static std::string ClassName() { return PlayerDataSO::SkinDefTypeToId(typeid(TSelf)); }
  static std::string NameOf(const SkinDefinition* skin) { return skin == nullptr ? std::string("none") : skin->Name(); }

  // Save slots start after the restore's, each write its own, so queued writes are never merged.
  engine::SlotId _nextSaveSlot = kRestoreSlot + 1;
};

}  // namespace zindle
