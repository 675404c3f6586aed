/*
 * Turns a removal of adverts into saved state, a flag on the advert manager and a signal for
 * listeners. RemoveAds does all three at once, while Start repeats only the Apply step in a run,
 * after the save data has loaded, and raises no signal. The signal is a function-local static, so
 * listeners can connect to it without an instance of the switch.
 */
#include "services/ads/ad_remover.h"

#include "core/reload/domain_reload_handler.h"
#include "gameplay/save/save_data.h"
#include "services/ads/a_ads_manager.h"

namespace zindle {

namespace {
engine::Signal<>& RemovedSignal() {
  static engine::Signal<> signal;
  return signal;
}
const bool kAdRemoverReset =
    DomainReloadHandler::RegisterClearOnReload("AdRemover::SignalOnAdsRemoved", [] { RemovedSignal().Clear(); });
// The interface finds the switch through its own interface.
const bool kAdRemoverLocated = (IAdRemover::SetLocator([]() -> IAdRemover* { return Singleton<AdRemover>::Instance(); }), true);
}  // namespace

engine::Signal<>& AdRemover::SignalOnAdsRemoved() {
  (void)kAdRemoverReset;
  (void)kAdRemoverLocated;
  return RemovedSignal();
}

void AdRemover::RemoveAds() {
  if (AppDataSO* app = SaveData::AppData()) app->SetHasRemoveAds(true);
  // Saving above and the signal below do not depend on a switch being found.
  if (AdRemover* remover = GetInstance()) remover->Apply(true);
  SignalOnAdsRemoved().Emit();
}

void AdRemover::Apply(bool removeAds) {
  // A switch made on demand has no manager set.
  AAdsManager* ads = AdsManager.Get();
  if (ads == nullptr) return;
  ads->SetHasRemoveAds(removeAds);
  if (removeAds) ads->HideBanner(BannerPosition::All);
}

void AdRemover::Start() {
  engine::Ref<AdRemover> self(this);
  SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, 0,
                                                    [self] {
                                                      const AppDataSO* app = SaveData::AppData();
                                                      // Missing app data counts as not removed, so the
                                                      // manager's flag is then written as false.
                                                      if (self) self->Apply(app != nullptr && app->HasRemoveAds());
                                                    }),
                         CallOrderPriority::VeryLate);
}

}  // namespace zindle
