#pragma once
// The advert system of the mediation SDK: the mediated banner, interstitial and rewarded-video
// components on this object. It initialises the SDK once for each kind it carries and tells the
// SDK when the application is paused or resumed.

#include <string>

#include "platform/engine/routine.h"
#include "services/ads/a_adverts.h"

namespace zindle {

class MediatedAdverts : public AAdverts {
 public:
  // The mediation app key, given at every initialisation. Never written to the log.
  std::string AndroidAppID;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The rewarded-video unit is initialised in a routine; everything in it runs in its first step.
  engine::Routine InitRewardedVideo();
};

}  // namespace zindle
