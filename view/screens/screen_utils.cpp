/*
 * Reacts to three outside triggers: a low-memory warning turns off window and screen preloading, a
 * button click asks the ScreenManager for another screen, and the Escape key flips the time scale
 * and a canvas. The low-memory listener is a static function, so it does not depend on the
 * component that added it, while the click handler is tied to its component and must be removed in
 * OnDestroy.
 */
#include "view/screens/screen_utils.h"

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "view/screens/screen_manager.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {

// Adding and removing must use the same slot, since slot and component together form the handler's
// key.
constexpr engine::SlotId kClickSlot = 1;

// A subscription left from an earlier run must not survive into this one.
const bool kLowMemoryReset = DomainReloadHandler::RegisterClearOnReload(
    "LowMemoryDetectionForPreload::OnLowMemory", [] { LowMemoryDetectionForPreload::ResetClassState(); });
// The record of freed assets is the platform's; it starts fresh with the game's state.
const bool kUnloadRecordReset = DomainReloadHandler::RegisterClearOnReload(
    "engine::Resources::UnloadUnusedAssets", [] { engine::Resources::ResetUnloadUnusedAssetsCount(); });

}  // namespace

// ---- LowMemoryDetectionForPreload ----

void LowMemoryDetectionForPreload::OnLowMemory() {
  WindowManager::SetPreloadUserTurnedOn(false);
  ScreenManager::SetPreloadUserTurnedOn(false);
  engine::Resources::UnloadUnusedAssets();
}

// The casts only mark the two constants as used; their registrations ran during static
// initialisation.
void LowMemoryDetectionForPreload::Start() {
  (void)kLowMemoryReset;
  (void)kUnloadRecordReset;
  engine::Application::AddLowMemoryListener(&LowMemoryDetectionForPreload::OnLowMemory);
}

void LowMemoryDetectionForPreload::ResetClassState() {
  const engine::Application::LowMemoryCallback listener(&LowMemoryDetectionForPreload::OnLowMemory);
  // Removal repeats until it reports nothing found, which also covers a listener added by more
  // than one Start.
  while (engine::Application::RemoveLowMemoryListener(listener)) {
  }
}

// ---- ChangeScreenButton ----

void ChangeScreenButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) {
    button->onClick().Add(engine::Event<>::Handler(this, kClickSlot, [this] { OnClick(); }));
  }
}

void ChangeScreenButton::OnDestroy() {
  if (engine::Button* button = _button.Get()) button->onClick().Remove(engine::Event<>::Handler::Key(this, kClickSlot));
  _button.Reset();
}

void ChangeScreenButton::OnClick() {
  if (ScreenManager* manager = AGame::Service<ScreenManager>()) manager->ChangeScreen(ScreenID, {});
}

// ---- PauseManager ----

void PauseManager::Start() {
  _canvas = GetComponent<engine::Canvas>();
  // Pause flips the canvas instead of setting it, so it has to start disabled to match a running
  // game.
  if (engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
}

void PauseManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Pause();
}

void PauseManager::Pause() {
  if (engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(!canvas->Enabled());
  // Resuming gives 1, not the earlier scale: 0.5 goes to 0, then to 1.
  engine::Time::SetTimeScale(engine::Time::timeScale() == 0.0f ? 1.0f : 0.0f);
}

void PauseManager::Quit() { engine::Application::Quit(); }

}  // namespace zindle
