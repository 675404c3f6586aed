/*
 * Supplies the offers service with its configuration, its saved history and its level gate. The
 * getters read Config and the save records on each call, so a remote configuration or a reloaded
 * record takes effect without further notice. At start the remote value is requested, and a usable
 * one replaces Config.
 */
#include "meta/offers/zindle_offers_manager.h"

#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/log.h"

namespace zindle {

const ASpecialOffersManager::DefinitionList* ZindleSpecialOffersManager::SpecialOfferGenerators() {
  // Points into Config, so callers must not keep it across a configuration change, which may free
  // the list.
  return Config && Config->SpecialOffersGenerators ? &*Config->SpecialOffersGenerators : nullptr;
}

double ZindleSpecialOffersManager::MinDelayHours() {
  // A freshly built SharedParams supplies the built-in gap, 0.08 hours here and 6 for showings.
  return Config && Config->SharedParameters ? Config->SharedParameters->MinDelayHours
                                            : SpecialOffersConfig::SharedParams().MinDelayHours;
}

double ZindleSpecialOffersManager::MinShowDelayHours() {
  return Config && Config->SharedParameters ? Config->SharedParameters->MinShowDelayHours
                                            : SpecialOffersConfig::SharedParams().MinShowDelayHours;
}

ISpecialOffersSO* ZindleSpecialOffersManager::SpecialOffersSO() {
  // Read from the record each time: a record reset to its defaults holds a new history.
  AppDataSO* app = SaveData::AppData();
  if (app == nullptr) return nullptr;
  if (!app->SpecialOffersSO()) app->SetSpecialOffersSO(std::make_shared<zindle::SpecialOffersSO>());
  return app->SpecialOffersSO().get();
}

AJsonSaveObjectDirty* ZindleSpecialOffersManager::RootSaveObject() { return SaveData::AppData(); }

bool ZindleSpecialOffersManager::IsGlobalConditionMet() {
  const CampaignDataSO* campaign = SaveData::CampaignData();
  // With the default of 6, index 5 is refused and 6 passes; without a campaign record the gate
  // stays closed.
  return campaign != nullptr && campaign->CurrentCampaignLevelIndex() >= FirstOfferAfterLevelCount;
}

bool ZindleSpecialOffersManager::TryTakeRemoteConfig(const std::string& text) {
  std::string why;
  std::shared_ptr<SpecialOffersConfig> config = SpecialOffersConfig::Parse(text, why);
  if (!config) {
    engine::Log::Warning(std::string("[ZindleSpecialOffersManager] remote \"") + kRemoteKey +
                         "\" refused, the offers in use kept: " + why);
    return false;
  }
  // Reached only with a fully checked configuration, so a refused text leaves the old one
  // untouched.
  Config = std::move(config);
  return true;
}

void ZindleSpecialOffersManager::OnStartHook() {
  // The callback may run after this object is gone, so it holds a reference it can test instead of
  // a bare this.
  engine::Ref<ZindleSpecialOffersManager> self(this);
  RemoteConfigFetcher::GetValue(kRemoteKey, [self](const RemoteConfigValue& value) {
    ZindleSpecialOffersManager* manager = self.Get();
    if (manager == nullptr || !value.HasValue() || value.StringValue().empty()) return;
    manager->TryTakeRemoteConfig(value.StringValue());
  });
  // Runs after the request, so a value delivered at once is already in Config when the base hook
  // starts.
  ASpecialOffersManager::OnStartHook();
}

}  // namespace zindle
