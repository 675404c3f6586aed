/*
 * Decides whether a popup may follow a level and records it once its window has opened. The level
 * and cooldown checks come first, so a subclass is not asked to open anything while they fail.
 */
#include "interface/popups/popup_definition.h"

#include <cstdint>

#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"

namespace zindle {

bool PopupDefinition::TryShowPopup(int levelIndex) {
  if (!IsAllRequirementsMet(levelIndex) || !TryShowPopupInternal(levelIndex)) return false;
  if (AppDataSO* app = SaveData::AppData()) app->RecordPopupShown(PopupId(), levelIndex);
  return true;
}

bool PopupDefinition::IsAllRequirementsMet(int levelIndex) const {
  return levelIndex >= ShowFromLevel() && !IsInCooldown(levelIndex);
}

// Shown at level 10 with a cooldown of 3, levels 10, 11 and 12 are blocked and 13 is free.
bool PopupDefinition::IsInCooldown(int levelIndex) const {
  const AppDataSO* app = SaveData::AppData();
  const PopupData* data = nullptr;
  if (app == nullptr || !app->TryGetPopupData(PopupId(), data)) return false;
  // In 64 bits: a cooldown near the int limit must not wrap into the past.
  return static_cast<std::int64_t>(levelIndex) <
         static_cast<std::int64_t>(data->LastShownAtLevel) + static_cast<std::int64_t>(NumLevelsCooldown());
}

}  // namespace zindle
