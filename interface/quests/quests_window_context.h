#pragma once
// What the quests window ("Quests") is opened with: who opened it, which tab to show and, from the
// completed-quest banner, the quest it announced.

#include <memory>

namespace zindle {

class Quest;

enum class QuestsWindowSource : int { Undefined = 0, QuestsButton = 1, CompletionPopupNotif = 2, AfterLevelPopUp = 3 };

// The enumerator's name, the claim source the window reports; "Undefined" for any other value.
const char* ToString(QuestsWindowSource source);

struct QuestsWindowContext {
  static constexpr const char* kWindowID = "Quests";

  QuestsWindowSource Source = QuestsWindowSource::Undefined;
  int Tab = 0;
  std::shared_ptr<zindle::Quest> SourceQuest;
};

}  // namespace zindle
