#pragma once
// The remove-ads switch. A bought removal is saved in the app data ("noads") and applied to the
// advert service each run once the save data has loaded; from then on interstitials, popups and
// the banner are refused (rewarded videos are still offered).
//
// Class-level state: the removal signal, emptied by the reload reset.

#include <string>

#include "core/util/singleton.h"
#include "gameplay/ads/i_ad_remover.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"

namespace zindle {

class AAdsManager;

class AdRemover : public Singleton<AdRemover>, public IAdRemover {
 public:
  engine::Ref<AAdsManager> AdsManager;
  // The store product that removes adverts.
  std::string RemoveAdsProductID;

  // Raised after each removal.
  static engine::Signal<>& SignalOnAdsRemoved();

  // Saves the removal, applies it and raises the signal. Before the save data has loaded only the
  // advert service is switched (and the signal raised).
  static void RemoveAds();

  // The advert manager's remove-ads flag; on also hides the banner. Without a manager, nothing.
  void Apply(bool removeAds);

  // ---- IAdRemover ----
  const std::string& RemoveAdsProduct() const override { return RemoveAdsProductID; }
  engine::Signal<>& AdsRemovedSignal() override { return SignalOnAdsRemoved(); }

 protected:
  void Start() override;
};

}  // namespace zindle
