/*
 * Keeps a small table from a skin's runtime class to its manager and routes questions about skins
 * through it. Calls given a skin look up one entry by the typeid of the skin object, while
 * searches across kinds pass over entries whose manager reference is empty. Saved state takes
 * another path: it is found in the player save by asset name, and unlocking then announces itself
 * on the event bus. The table and the currency check outlive a single game object, so the
 * functions that fill them first arm the reload reset.
 */
#include "gameplay/skins/skins_manager.h"

#include <algorithm>
#include <stdexcept>

#include "core/event_bus/event_aggregator.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/events/event_skin_unlocked.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/player_data_so.h"
#include "gameplay/save/save_data.h"

namespace zindle {

void SkinsManager::RegisterReset() {
  static const bool registered = DomainReloadHandler::RegisterClearOnReload("SkinsManager", [] {
    _skinsManagerByType.clear();
    _currencyCheck.reset();
  });
  (void)registered;
}

// The pointer leads into the vector, so it holds only until an entry is added or erased; use it at
// once and don't keep it.
SkinsManager::Entry* SkinsManager::Find(const std::type_index& type) {
  for (Entry& e : _skinsManagerByType) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

void SkinsManager::RegisterSkinsManager(const std::type_info& skinType, ISkinsManager* skinsManager) {
  RegisterReset();
  if (skinsManager == nullptr) throw std::invalid_argument("[SkinsManager] RegisterSkinsManager() - Manager is null");
  if (Entry* e = Find(skinType)) {
    // Overwriting in place keeps the kind's position: after ball, character, ball again, the ball
    // manager is still asked first.
    e->manager = skinsManager;
    return;
  }
  _skinsManagerByType.push_back(Entry{std::type_index(skinType), engine::Ref<ISkinsManager>(skinsManager)});
}

void SkinsManager::UnregisterSkinsManager(const std::type_info& skinType, const ISkinsManager* skinsManager) {
  auto it = std::find_if(_skinsManagerByType.begin(), _skinsManagerByType.end(),
                         [&](const Entry& e) { return e.type == std::type_index(skinType); });
  if (it == _skinsManagerByType.end() || it->manager.Get() != skinsManager) return;
  _skinsManagerByType.erase(it);
}

ISkinsManager* SkinsManager::GetSkinsManager(const std::type_info& skinType) {
  Entry* e = Find(skinType);
  return e == nullptr ? nullptr : e->manager.Get();
}

SkinData& SkinsManager::GetSkinData(const SkinDefinition* skin) {
  if (skin == nullptr) throw std::invalid_argument("[SkinsManager] GetSkinData() - Skin is null");
  PlayerDataSO* player = SaveData::PlayerData();
  if (player == nullptr) throw std::logic_error("[SkinsManager] GetSkinData() - The save data is not loaded");
  SkinData& data = player->GetSkinData(skin->Name());
  // The unlock type counts only while the record is undecided. A record already Locked stays
  // Locked even if the content later makes the skin UnlockedByDefault.
  if (data.State() == SkinState::Undefined) {
    data.SetState(skin->UnlockType == SkinUnlockType::UnlockedByDefault ? SkinState::Owned : SkinState::Locked);
  }
  return data;
}

void SkinsManager::UnlockSkin(SkinDefinition* skin) {
  // Ownership is written before the event, so handlers that look up the record find it Owned. If
  // GetSkinData throws, no event goes out; without a live bus the skin is still unlocked.
  GetSkinData(skin).SetState(SkinState::Owned);
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventSkinUnlocked(skin));
}

void SkinsManager::SetSkinActive(SkinDefinition* skin) {
  if (skin == nullptr) return;
  // Dereferencing gives the object's real class, such as BallSkinDefinition, which is the table's
  // key; typeid of the pointer would match no entry. The null check must come first, since typeid
  // on a dereferenced null pointer throws.
  if (ISkinsManager* manager = GetSkinsManager(typeid(*skin))) manager->SetActiveSkin(skin);
}

bool SkinsManager::IsActiveSkin(const SkinDefinition* skin) {
  if (skin == nullptr) return false;
  ISkinsManager* manager = GetSkinsManager(typeid(*skin));
  return manager != nullptr && manager->ActiveSkin() == skin;
}

bool SkinsManager::IsAnySkinRecommendable() {
  // A copy: a manager asked may register or go meanwhile.
  const std::vector<Entry> entries = _skinsManagerByType;
  for (const Entry& e : entries) {
    if (ISkinsManager* m = e.manager.Get(); m != nullptr && m->IsAnySkinRecommendable()) return true;
  }
  return false;
}

bool SkinsManager::TryGetSkinByID(const std::string& skinId, SkinDefinition*& skinDefinition) {
  skinDefinition = nullptr;
  for (const Entry& e : _skinsManagerByType) {
    if (ISkinsManager* m = e.manager.Get(); m != nullptr && m->TryGetSkinByID(skinId, skinDefinition)) return true;
  }
  // Clears whatever a manager may have written while answering false, so a failed search leaves
  // null.
  skinDefinition = nullptr;
  return false;
}

bool SkinsManager::TryGetBestAffordableSkin(const std::vector<std::type_index>& allowedSkinTypes,
                                            SkinDefinition*& result) {
  result = nullptr;
  // Starting at 0 with a strict comparison means a skin priced 0 is not picked. With 250 from the
  // first kind and 300 from the second, the second wins.
  double best = 0.0;
  for (const std::type_index& type : allowedSkinTypes) {
    Entry* e = Find(type);
    ISkinsManager* manager = e == nullptr ? nullptr : e->manager.Get();
    if (manager == nullptr) continue;
    SkinDefinition* skin = nullptr;
    if (manager->TryGetBestAffordableSkin(skin) && skin != nullptr && skin->UnlockPrice.Value > best) {
      best = skin->UnlockPrice.Value;
      result = skin;
    }
  }
  return result != nullptr;
}

std::vector<SkinDefinition*> SkinsManager::GetSkinsByCondition(const std::function<bool(SkinDefinition*)>& condition) {
  std::vector<SkinDefinition*> out;
  for (const Entry& e : _skinsManagerByType) {
    ISkinsManager* m = e.manager.Get();
    if (m == nullptr) continue;
    for (SkinDefinition* skin : m->GetAllSkins()) {
      // An empty condition accepts every skin. The loop runs over the live table, so a condition
      // must not register or unregister managers.
      if (!condition || condition(skin)) out.push_back(skin);
    }
  }
  return out;
}

bool SkinsManager::IsSkinRecommendable(const SkinDefinition* skin, const SkinData* skinData) {
  return skin != nullptr && skinData != nullptr && !skinData->IsOwned() && !skinData->IsSeen() &&
         skin->UnlockType == SkinUnlockType::Purchase && HasEnoughCurrency(skin->UnlockPrice);
}

bool SkinsManager::HasEnoughCurrency(const SkinPrice& price) {
  return _currencyCheck != nullptr && _currencyCheck->HasEnoughCurrency(price);
}

void SkinsManager::SetCurrencyCheck(std::shared_ptr<const ISkinCurrencyCheck> check) {
  RegisterReset();
  _currencyCheck = std::move(check);
}

}  // namespace zindle
