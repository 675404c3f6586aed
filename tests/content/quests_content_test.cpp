// The game's own quests as the booted game holds them: a board of the content's definitions,
// locked for a new player, filled with the first-time quests on the level change that unlocks it,
// each definition described by a term, and a claim paid into the wallet.

#include "content/quests_content.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>
#include <string>
#include <vector>

#include "content/play/game_session.h"
#include "core/game/a_game.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "meta/quests/quest_def_earn_currency.h"
#include "meta/quests/quests_manager.h"
#include "platform/localization/localizer.h"
#include "tests/support/game_session_fixture.h"

namespace {

using namespace zindle;

class GameQuestsTest : public test_support::GameSessionTest {};

TEST_F(GameQuestsTest, ANewPlayersBoardUnlocksWithTheFirstTimeQuestsAndPaysItsClaims) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  auto* quests = AGame::Service<QuestsManager>();
  ASSERT_NE(quests, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return quests->IsLoaded(); }, 600));
  EXPECT_FALSE(quests->IsReady()) << "a new player is below the unlock level";

  // Every definition of the board has a description, and the pool holds each kind of count.
  std::set<std::string> kinds;
  std::vector<engine::Ref<AQuestDefinition>> all = quests->QuestDefinitions;
  all.insert(all.end(), quests->FirstTimeQuests.begin(), quests->FirstTimeQuests.end());
  all.push_back(quests->MainQuestDefinition);
  for (const auto& definition : all) {
    ASSERT_TRUE(definition);
    const AQuestDefinition* d = definition.Get();
    EXPECT_TRUE(engine::Localizer::Shared().HasTerm(definition->DescTerm)) << definition->Name();
    if (auto* earn = dynamic_cast<QuestDefEarnCurrency*>(definition.Get())) {
      EXPECT_TRUE(earn->CurrencyToEarn) << definition->Name();
    }
    kinds.insert(typeid(*d).name());
  }
  EXPECT_EQ(kinds.size(), 5u);

  SaveData::CampaignData()->SetCurrentCampaignLevelIndex(quests->UnlockLvlIndex());
  ZindleGame::EventAggregator()->Trigger(EventLevelChanged(quests->UnlockLvlIndex(), nullptr));
  ASSERT_TRUE(quests->IsReady());
  ASSERT_EQ(quests->ActiveQuests().size(), quests->FirstTimeQuests.size());
  ASSERT_NE(quests->ActiveMainQuest(), nullptr);

  const std::shared_ptr<Quest> first = quests->ActiveQuests().front();
  first->SetCurrentCount(first->RequiredCount());
  const double before = Coins();
  const double reward = first->GetCompletionReward()->GetContainedCoins();
  EXPECT_GT(reward, 0.0);
  first->Claim(1, "QuestsButton");
  EXPECT_EQ(Coins(), before + reward);
  EXPECT_EQ(quests->GetNumTimesQuestCompleted(*first->Definition()), 1);
  EXPECT_EQ(static_cast<int>(quests->ActiveQuests().size()), quests->MaxActiveQuestCount()) << "refilled from the pool";
}

}  // namespace
