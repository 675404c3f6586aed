#include "content/play/quests_player.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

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
  _reportedReady = true;
  return fmt::format("quests ready from level {}: {}", quests->UnlockLvlIndex() + 1, DescribeBoard(*quests));
}

std::string QuestsPlayer::ClaimCompleted() {
  QuestsManager* quests = ReadyQuests();
  if (quests == nullptr) return {};
  std::string text = "; quests: " + DescribeBoard(*quests);
  // Claiming changes the board, so the complete quests are taken first; a main quest that the
  // claims complete is claimed too.
  std::string claimed;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::shared_ptr<Quest>> complete;
    for (const auto& quest : quests->ActiveQuests()) {
      if (quest->IsClaimable()) complete.push_back(quest);
    }
    if (quests->ActiveMainQuest() && quests->ActiveMainQuest()->IsClaimable()) complete.push_back(quests->ActiveMainQuest());
    for (const auto& quest : complete) {
      quest->Claim(1, "QuestsButton");
      ++_claimed;
      const auto reward = quest->GetCompletionReward();
      claimed += fmt::format("{}\"{}\" {} coins", claimed.empty() ? "" : ", ", quest->Definition()->Name(),
                             reward != nullptr ? reward->GetContainedCoins() : 0.0);
    }
  }
  if (!claimed.empty()) text += "; quests claimed: " + claimed + "; quest board: " + DescribeBoard(*quests);
  return text;
}

}  // namespace zindle::content
