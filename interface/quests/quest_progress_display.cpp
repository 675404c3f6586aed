/*
 * Draws a quest's counts, either as text with a fill bar or as a set of checkmarks. Both forms
 * share one interface, and each uses only the arguments it needs.
 */
#include "interface/quests/quest_progress_display.h"

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace zindle {

// The ratio goes to the fill as given and is not worked out from the counts; 3 and 5 give the text
// "3/5".
void QuestProgressBar::UpdateProgress(int currentCount, int requiredCount, float completedRatio) {
  if (engine::Text* text = ProgressText.Get()) text->SetText(fmt::format("{}/{}", currentCount, requiredCount));
  if (engine::Image* fill = ProgressFill.Get()) fill->SetFillAmount(completedRatio);
}

void MainQuestProgressDisplay::UpdateProgress(int currentCount, int requiredCount, float) {
  // Four marks cannot show a required count of 5, so they are left as they were.
  if (requiredCount < 0 || Checkmarks.size() < static_cast<std::size_t>(requiredCount)) return;
  for (std::size_t i = 0; i < Checkmarks.size(); ++i) {
    // Marks past the count are switched off, so a lower count is drawn correctly too: with four
    // marks and a count of 2, marks 0 and 1 are on, 2 and 3 off.
    if (engine::GameObject* mark = Checkmarks[i].Get()) mark->SetActive(static_cast<int>(i) < currentCount);
  }
}

}  // namespace zindle
