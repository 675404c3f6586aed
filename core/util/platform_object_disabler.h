#pragma once
// Removes scene objects from some platforms or builds. This is the Android release build: the
// release and Android flags apply, the iOS flag does not.

#include "platform/engine/component.h"

namespace zindle {

class PlatformObjectDisabler : public engine::Behaviour {
 public:
  bool DisableInIos = false;
  bool DisableInAndroid = false;
  bool DisableInRelease = false;

  // The same check as before the first frame, for callers that want to repeat it.
  void OnEnabled();

 protected:
  void Start() override { OnEnabled(); }
};

}  // namespace zindle
