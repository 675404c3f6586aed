/*
 * Sends pulses to a vibrator service that is looked up lazily and then cached. Each pulse reads
 * the saved setting afresh, so a change applies from the next call.
 */
#include "gameplay/vibration/vibrations.h"

#include "core/reload/domain_reload_handler.h"
#include "gameplay/save/save_data.h"
#include "platform/sdk/vibrator.h"

namespace zindle {

engine::Vibrator* Vibrations::_vibrator = nullptr;
bool Vibrations::_setUp = false;

namespace {
const bool kResetVibrations =
    DomainReloadHandler::RegisterClearOnReload("Vibrations", [] { Vibrations::ResetClassState(); });
}  // namespace

void Vibrations::EnsureSetUp() {
  if (_setUp) return;
  // A separate flag records the attempt, so a device without a vibrator is not asked again on each
  // call.
  _setUp = true;
  _vibrator = engine::Vibrator::GetSystemService();
}

// The cast selects the integer overload; without it this function would call itself endlessly.
void Vibrations::Vibrate(const VibrationIntensity& intensity) { Vibrate(static_cast<std::int64_t>(intensity)); }

void Vibrations::Vibrate(std::int64_t milliseconds) {
  EnsureSetUp();
  if (!VibrationsEnabled()) return;
  if (_vibrator == nullptr) return;
  _vibrator->Vibrate(milliseconds);
}

bool Vibrations::VibrationsEnabled() {
  EnsureSetUp();
  const AppDataSO* appData = SaveData::AppData();
  return appData != nullptr && appData->VibrationsEnabled();
}

engine::Vibrator* Vibrations::Vibrator() {
  EnsureSetUp();
  return _vibrator;
}

// Both fields go together: a null service with the flag still set would never be fetched again.
void Vibrations::ResetClassState() {
  (void)kResetVibrations;
  _vibrator = nullptr;
  _setUp = false;
}

}  // namespace zindle
