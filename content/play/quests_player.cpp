/*
 * Puts the quest board into words and announces it once. Frame polls the quests service until it
 * is there and ready, then returns one line and stays silent afterwards; DescribeBoard keeps no
 * state and can be called at any time.
 */
#include "content/play/quests_player.h"

#include <fmt/format.h>

#include "core/game/a_game.h"
#include "meta/quests/quest.h"
#include "meta/quests/quests_manager.h"

namespace zindle::content {

namespace {

QuestsManager* ReadyQuests() {
  QuestsManager* quests = AGame::Service<QuestsManager>();
  return quests != nullptr && quests->IsReady() ? quests : nullptr;
}

std::string DescribeQuest(const Quest& quest) {
  const AQuestDefinition* definition = quest.Definition();
  // A quest without a definition is shown as "?" rather than dropped, so the board still lists it.
  return fmt::format("\"{}\" {}/{}{}", definition != nullptr ? definition->Name() : std::string("?"), quest.CurrentCount(),
                     quest.RequiredCount(), quest.IsClaimable() ? " done" : "");
}

}  // namespace

std::string QuestsPlayer::DescribeBoard(const QuestsManager& quests) {
  std::string text;
  for (const auto& quest : quests.ActiveQuests()) text += (text.empty() ? "" : ", ") + DescribeQuest(*quest);
  if (const auto& main = quests.ActiveMainQuest()) text += (text.empty() ? "main " : ", main ") + DescribeQuest(*main);
  return text.empty() ? std::string("empty") : text;
}

std::string QuestsPlayer::Frame() {
  if (_reportedReady) return {};
  QuestsManager* quests = ReadyQuests();
  if (quests == nullptr) return {};
  // Set only once a ready board was found, so earlier frames keep polling. The level index counts
  // from 0: index 4 is printed as level 5.
  _reportedReady = true;
  return fmt::format("quests ready from level {}: {}", quests->UnlockLvlIndex() + 1, DescribeBoard(*quests));
}

}  // namespace zindle::content
