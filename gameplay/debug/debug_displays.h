#pragma once
// Debug texts refreshed every frame: the interstitial skip tokens of the app record ("?" until the
// save data is loaded) and the physics engine's default contact offset.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"

namespace zindle {

class DebugInterstitialSkipTokensDisplay : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _text;
  void Update() override;
};

class DebugPhysicsContactOffsetDisplay : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _text;
  void Update() override;
};

}  // namespace zindle
