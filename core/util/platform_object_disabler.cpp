/*
 * Only ever switches the object off; with both flags clear it stays untouched.
 */
#include "core/util/platform_object_disabler.h"

#include "platform/engine/game_object.h"

namespace zindle {

void PlatformObjectDisabler::OnEnabled() {
  if (DisableInRelease || DisableInAndroid) GetGameObject()->SetActive(false);
}

}  // namespace zindle
