#pragma once
// The skins facade: finds the manager of a skin kind (by the skin's definition class) and answers
// the questions asked across kinds: a skin's saved record, unlocking, equipping, recommendation,
// the best affordable skin, and the skins matching a condition.
//
// A kind has one manager at a time. Registering a kind again replaces its manager (a newer
// manager wakes before the older one is gone); unregistering removes the entry only when the
// caller is the registered manager, so the older one's destruction leaves the newer in place.
// Managers are asked in the order their kinds were first registered.
//
// The skin records live in the player save: GetSkinData needs the save data loaded and throws
// std::logic_error before that. Affordability is answered by the currency check handed in from
// above; without one nothing is affordable.
//
// Main thread only. Class-level state, emptied by the reload reset.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "gameplay/save/skin_data.h"
#include "gameplay/skins/i_skin_currency_check.h"
#include "gameplay/skins/i_skins_manager.h"
#include "gameplay/skins/skin_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class SkinsManager {
 public:
  SkinsManager() = delete;

  static void RegisterSkinsManager(const std::type_info& skinType, ISkinsManager* skinsManager);
  // Removes the kind only while skinsManager is its registered manager.
  static void UnregisterSkinsManager(const std::type_info& skinType, const ISkinsManager* skinsManager);
  // Null when the kind has none (or its manager is gone).
  static ISkinsManager* GetSkinsManager(const std::type_info& skinType);
  template <class TSkinDef>
  static ISkinsManager* GetSkinsManager() {
    return GetSkinsManager(typeid(TSkinDef));
  }

  // The skin's saved record, made on demand; a record not yet decided becomes Owned for a skin
  // unlocked by default and Locked otherwise (which marks player.dat dirty).
  // std::invalid_argument for no skin, std::logic_error before the save data is loaded.
  static SkinData& GetSkinData(const SkinDefinition* skin);
  // Owned (saved when it changed), then EventSkinUnlocked, also for a skin owned already.
  static void UnlockSkin(SkinDefinition* skin);
  // The manager of the skin's own kind wears it; nothing without one.
  static void SetSkinActive(SkinDefinition* skin);
  template <class TSkinDef>
  static TSkinDef* GetActiveSkin() {
    ISkinsManager* manager = GetSkinsManager<TSkinDef>();
    return manager == nullptr ? nullptr : dynamic_cast<TSkinDef*>(manager->ActiveSkin());
  }
  static bool IsActiveSkin(const SkinDefinition* skin);
  static bool IsAnySkinRecommendable();
  template <class TSkinDef>
  static bool IsAnySkinRecommendable() {
    ISkinsManager* manager = GetSkinsManager<TSkinDef>();
    return manager != nullptr && manager->IsAnySkinRecommendable();
  }
  // The first manager whose list has a skin of that asset name.
  static bool TryGetSkinByID(const std::string& skinId, SkinDefinition*& skinDefinition);
  // Over the allowed kinds in order (kinds without a manager skipped), the best affordable skin
  // of each replaces the result only when its price is strictly higher, so on equal prices the
  // earlier kind wins.
  static bool TryGetBestAffordableSkin(const std::vector<std::type_index>& allowedSkinTypes, SkinDefinition*& result);
  static std::vector<SkinDefinition*> GetSkinsByCondition(const std::function<bool(SkinDefinition*)>& condition);
  // Not owned, not seen, bought with coins, and the player can pay for it.
  static bool IsSkinRecommendable(const SkinDefinition* skin, const SkinData* skinData);

  // Whether the player can pay the price; false without a currency check.
  static bool HasEnoughCurrency(const SkinPrice& price);
  static void SetCurrencyCheck(std::shared_ptr<const ISkinCurrencyCheck> check);

 private:
  struct Entry {
    std::type_index type;
    engine::Ref<ISkinsManager> manager;
  };
  static void RegisterReset();
  static Entry* Find(const std::type_index& type);

  static inline std::vector<Entry> _skinsManagerByType;
  static inline std::shared_ptr<const ISkinCurrencyCheck> _currencyCheck;
};

}  // namespace zindle
