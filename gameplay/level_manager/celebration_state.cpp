/*
 * Holds the setter of a class-level flag and, from its first call on, has the flag set back to
 * false on a domain reload.
 */
#include "gameplay/level_manager/celebration_state.h"

#include "core/reload/domain_reload_handler.h"

namespace zindle {

void CelebrationState::RegisterReset() {
  static const bool registered = DomainReloadHandler::RegisterClearOnReload(
      "CelebrationState::_isCelebrationInProgress", [] { _isCelebrationInProgress = false; });
  (void)registered;
}

void CelebrationState::SetCelebrationInProgress(bool value) {
  RegisterReset();
  _isCelebrationInProgress = value;
}

}  // namespace zindle
