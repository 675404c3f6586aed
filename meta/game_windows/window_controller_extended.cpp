/*
 * Forwards a window's currency list to the window-extensions service as the window opens, and
 * plays the window's sounds. Each override calls the base first and then adds its own step.
 */
#include "meta/game_windows/window_controller_extended.h"

#include "core/game/a_game.h"
#include "meta/game_windows/window_extensions.h"
#include "platform/audio/audio_mixer.h"

namespace zindle {

namespace {

void PlayOnce(const std::string& sound) {
  if (sound.empty()) return;
  engine::SoundRequest request;
  request.volume = 1.0f;
  engine::AudioMixer::Shared().Play(sound, request);
}

}  // namespace

void WindowControllerExtended::OnWindowStateChange() {
  BaseWindowController::OnWindowStateChange();
  // A window behind another must not replace the currencies of the one in front.
  if (!HasFocus()) return;
  const WindowDetail::WindowState state = State();
  // Closing states send nothing, so the overlay keeps the last list until someone else sets one.
  if (state != WindowDetail::WindowState::Opening && state != WindowDetail::WindowState::Opened) return;
  // Looked up each time: the service may come and go with its scene.
  WindowExtensions* extensions = AGame::Service<WindowExtensions>();
  if (extensions == nullptr) return;
  if (state == WindowDetail::WindowState::Opening) {
    // Opening gives the overlay advance notice; the same list is set for real at Opened.
    extensions->WillRequireCurrencies(OverlayCurrencies);
  } else {
    extensions->SetRequiredCurrencies(OverlayCurrencies);
  }
}

void WindowControllerExtended::OnWindowOpening() {
  BaseWindowController::OnWindowOpening();
  PlayOnce(OpeningSound);
}

void WindowControllerExtended::OnWindowClosing() {
  BaseWindowController::OnWindowClosing();
  PlayOnce(ClosingSound);
}

}  // namespace zindle
