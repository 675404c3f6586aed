#include "gameplay/level_manager/level_manager.h"

#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"

namespace zindle {

void LevelManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine LevelManager::StartRoutine() {
  while (!SaveData::IsLoaded()) co_await engine::NextFrame{};
  if (IntVariable* index = _currentLevelIndex.Get()) {
    if (const CampaignDataSO* campaign = SaveData::CampaignData())
      index->SetValue(campaign->CurrentCampaignLevelIndex());
  }
  _isInitialized = true;
}

}  // namespace zindle
