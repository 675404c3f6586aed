/*
 * Runs the quests window's life cycle around its tabs and the game's time scale.
 * PrepareToOpenWindow records the source and activates a tab, ShowWindow freezes time, and hiding
 * or closing restores it. The saved scale doubles as the mark that this window has stopped time.
 */
#include "interface/quests/quests_window_controller.h"

#include <stdexcept>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/time.h"

namespace zindle {

namespace {
// The open source is static and outlives any one window, so it is registered to be cleared on a
// domain reload.
const bool kQuestsWindowResetRegistered = DomainReloadHandler::RegisterClearOnReload(
    "QuestsWindowController::_lastOpenSource", [] { QuestsWindowController::ResetClassState(); });
}  // namespace

const char* ToString(QuestsWindowSource source) {
  switch (source) {
    case QuestsWindowSource::QuestsButton:
      return "QuestsButton";
    case QuestsWindowSource::CompletionPopupNotif:
      return "CompletionPopupNotif";
    case QuestsWindowSource::AfterLevelPopUp:
      return "AfterLevelPopUp";
    case QuestsWindowSource::Undefined:
      break;
  }
  return "Undefined";
}

void QuestsWindowController::PrepareToOpenWindow(QuestsWindowContext* context) {
  if (context == nullptr) {
    throw std::invalid_argument("[QuestsWindowController] PrepareToOpenWindow() - The context is null");
  }
  // Stored before the tab is activated, so rows created from then on already claim with the right
  // source. It stays set even if the tab index is rejected below.
  _lastOpenSource = context->Source;
  std::vector<ATasksTab*> tabs = Tabs();
  // Every tab is initialized, not just the one to be shown, and before the index is checked.
  for (ATasksTab* tab : tabs) tab->Initialize();
  // The negative test comes before the cast to an unsigned type. With one tab only index 0 passes;
  // -1 and 1 throw.
  if (context->Tab < 0 || static_cast<std::size_t>(context->Tab) >= tabs.size()) {
    throw std::out_of_range("[QuestsWindowController] PrepareToOpenWindow() - No tab " + std::to_string(context->Tab));
  }
  tabs[static_cast<std::size_t>(context->Tab)]->Activate();
}

void QuestsWindowController::StopTime() {
  // Saves only the first time. If the scale was 0.5, a second show finds 0 but keeps 0.5, so time
  // does not stay frozen after the window goes.
  if (!_timeScaleBeforeShown) _timeScaleBeforeShown = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
}

void QuestsWindowController::RestoreTime() {
  // Hiding and closing both lead here; the second call finds nothing saved and leaves alone any
  // scale set in between.
  if (!_timeScaleBeforeShown) return;
  engine::Time::SetTimeScale(*_timeScaleBeforeShown);
  _timeScaleBeforeShown.reset();
}

void QuestsWindowController::ShowWindow() {
  ZindleWindowController<QuestsWindowContext>::ShowWindow();
  StopTime();
}

void QuestsWindowController::HideWindow() {
  ZindleWindowController<QuestsWindowContext>::HideWindow();
  RestoreTime();
}

void QuestsWindowController::OnWindowClosing() {
  ZindleWindowController<QuestsWindowContext>::OnWindowClosing();
  RestoreTime();
}

void QuestsWindowController::OnWindowClosed(bool onPreload) {
  ZindleWindowController<QuestsWindowContext>::OnWindowClosed(onPreload);
  for (ATasksTab* tab : Tabs()) tab->Terminate();
  ATasksTab::SetActiveTab(nullptr);
}

}  // namespace zindle
