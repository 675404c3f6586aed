#pragma once
// The quests window "Quests": the board's quests as rows of its quests tab, with the main quest in
// a fixed row. Opening remembers who opened it (LastOpenSource, the claim source of its rows),
// hooks up the tab buttons and activates the tab the context asks for; a tab index outside the
// tabs fails the preparation, and the window closes at once. Once closed, the tabs are let go and
// no tab stays active.
//
// Game time stands still while the window is shown. Showing it stops time and remembers the time
// scale it found; hiding or closing it puts back exactly that scale, so a slow motion or another
// window's pause that was running when it opened is not overridden by a plain 1.

#include <optional>
#include <vector>

#include "interface/quests/quests_tab.h"
#include "interface/quests/quests_window_context.h"
#include "meta/game_windows/zindle_window_controller.h"

namespace zindle {

class QuestsWindowController : public ZindleWindowController<QuestsWindowContext> {
 public:
  // ---- editor data ----
  zindle::QuestsTab QuestsTab;

  std::vector<ATasksTab*> Tabs() { return {&QuestsTab}; }

  void ShowWindow() override;
  void HideWindow() override;
  void OnWindowClosing() override;
  void OnWindowClosed(bool onPreload) override;

  // ---- class-level ----
  static QuestsWindowSource LastOpenSource() { return _lastOpenSource; }
  static void SetLastOpenSource(QuestsWindowSource source) { _lastOpenSource = source; }
  // Back to program start. Run by the reload reset.
  static void ResetClassState() { _lastOpenSource = QuestsWindowSource::Undefined; }

 protected:
  void PrepareToOpenWindow(QuestsWindowContext* context) override;

 private:
  void StopTime();
  void RestoreTime();

  std::optional<float> _timeScaleBeforeShown;
  static inline QuestsWindowSource _lastOpenSource = QuestsWindowSource::Undefined;
};

}  // namespace zindle
