#pragma once
// The game's special offers service: its configuration is the editor's (Config) unless the remote
// value "special_offers" holds a usable one, which then replaces it whole; a value that is absent,
// empty, does not parse or holds one unusable value (SpecialOffersConfig) is logged and the
// editor's kept. The history lives in the app record ("SpOf"), saved through that record's flag.
// No offer starts before campaign level index FirstOfferAfterLevelCount.

#include <memory>

#include "meta/offers/a_offers_manager.h"
#include "meta/offers/offers_config.h"

namespace zindle {

class ZindleSpecialOffersManager : public ASpecialOffersManager {
 public:
  static constexpr const char* kRemoteKey = "special_offers";

  int FirstOfferAfterLevelCount = 6;
  std::shared_ptr<SpecialOffersConfig> Config;

  const DefinitionList* SpecialOfferGenerators() override;
  double MinDelayHours() override;
  double MinShowDelayHours() override;
  // The app record's history, made and stored there when it has none; null before loading.
  ISpecialOffersSO* SpecialOffersSO() override;
  AJsonSaveObjectDirty* RootSaveObject() override;
  bool IsGlobalConditionMet() override;

  // Takes a remote text when it holds a usable configuration; false (logged) otherwise.
  bool TryTakeRemoteConfig(const std::string& text);

 protected:
  void OnStartHook() override;
};

}  // namespace zindle
