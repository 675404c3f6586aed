/*
 * Counts show requests in a static counter and sets the overlay object's active state from it
 * after each change. The count lives outside the instance, so requests made before an overlay
 * exists are picked up by its Start.
 */
#include "gameplay/loading_overlay/loading_overlay.h"

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

int LoadingOverlay::_semaphore = 0;

namespace {
const bool kResetLoadingOverlay =
    DomainReloadHandler::RegisterClearOnReload("LoadingOverlay", [] { LoadingOverlay::ResetClassState(); });
}  // namespace

void LoadingOverlay::Show() {
  ++_semaphore;
  UpdateInstance();
}

void LoadingOverlay::Hide() {
  if (_semaphore <= 0) {
    engine::Log::Warning("[LoadingOverlay] Hide() - no Show is pending; the request count stays at 0");
    _semaphore = 0;
  } else {
    --_semaphore;
  }
  UpdateInstance();
}

void LoadingOverlay::UpdateInstance() {
  if (LoadingOverlay* overlay = Instance()) overlay->UpdateState();
}

void LoadingOverlay::UpdateState() { GetGameObject()->SetActive(_semaphore > 0); }

void LoadingOverlay::Start() { UpdateState(); }

// Clears only the count; an existing overlay keeps its active state until UpdateState runs again.
void LoadingOverlay::ResetClassState() {
  (void)kResetLoadingOverlay;
  _semaphore = 0;
}

}  // namespace zindle
