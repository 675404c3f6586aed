#include "economy/currency_display/currency_change_sound.h"

#include <cmath>

#include "platform/audio/audio_mixer.h"

namespace zindle {

void CurrencyControllerChangeSound::Awake() {
  _currencyController = GetComponent<ACurrencyController>();
  if (ACurrencyController* controller = _currencyController.Get()) {
    controller->OnDisplayUpdateEvent.Add({this, &CurrencyControllerChangeSound::HandleCurrencyChange});
  }
}

void CurrencyControllerChangeSound::OnDestroy() {
  if (ACurrencyController* controller = _currencyController.Get()) {
    controller->OnDisplayUpdateEvent.Remove({this, &CurrencyControllerChangeSound::HandleCurrencyChange});
  }
  _currencyController.Reset();
}

void CurrencyControllerChangeSound::HandleCurrencyChange(CurrencyDisplay* display) {
  if (display == nullptr) return;
  const double amount = display->DoubleAmount();
  if (_lastKnownValue == std::numeric_limits<double>::max()) _lastKnownValue = amount;
  const bool moved = std::abs(amount - _lastKnownValue) >= 0.5;
  // Compared with the amount last reported, so a counter climbing chunk by chunk sounds per chunk
  // and a rewrite of the same amount stays silent.
  _lastKnownValue = amount;
  if (moved) engine::AudioMixer::Shared().Play(SoundName, engine::SoundRequest{});
}

}  // namespace zindle
