/*
 * Sets up the global services, quest definitions and row objects that quest interface tests act
 * on. SetUp installs the fakes and registers the assets, so a derived fixture has to run it before
 * anything else. ReadyBoard then wires a QuestsManager from those definitions and runs frames
 * until it reports ready. BuildQuestRow and PressButton are free functions, so fixtures that do
 * not derive from QuestBoardTest can use them too. The services live in static state that outlasts
 * a single test, which is why TearDown undoes them.
 */
#pragma once
// A quest board for the quests interface: loaded save data at a level where quests are unlocked,
// the remote values, a fake advert service and fake reward services the board waits for, a pool
// of score-goal definitions (no modifiers, 40 coins each), and a row template like the game's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/currency_display/currency_display.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "interface/quests/quest_entry_display.h"
#include "interface/quests/quest_progress_display.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quests_manager.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/serialization/json.h"
#include "platform/tween/tween.h"
#include "tests/interface/buttons/fake_ads.h"
#include "tests/support/loaded_save_data.h"
#include "tests/support/real_time_wait.h"
#include "tests/support/reward_test_support.h"
#include "tests/support/table_remote.h"

namespace questuitest {

// The game's row: a 600 x 150 rectangle with its content wrapper, progress bar, reward, new
// ribbon, claimable and inactive looks, and claim, fake-claim and cancel buttons.
inline void BuildQuestRow(engine::GameObject& root) {
  root.SetName("QuestRow");
  engine::RectTransform::Ensure(&root)->SetSizeDelta(glm::vec2(600.0f, 150.0f));
  auto* row = root.AddComponent<zindle::QuestEntryDisplay>();
  auto* content = engine::GameObject::Create("Content", root.GetTransform());
  engine::RectTransform::Ensure(content);
  row->ContentWrapper = content->GetTransform();
  // Gives each part its own object with a rect under the content wrapper, so one part can be
  // switched on or off without touching its siblings.
  const auto child = [content](const char* name) {
    auto* go = engine::GameObject::Create(name, content->GetTransform());
    engine::RectTransform::Ensure(go);
    return go;
  };
  auto* progress = child("Progress")->AddComponent<zindle::QuestProgressBar>();
  progress->ProgressText = progress->GetGameObject()->AddComponent<engine::Text>();
  progress->ProgressFill = child("Fill")->AddComponent<engine::Image>();
  row->ProgressDisplay = progress;
  row->NewRibbon = child("NewRibbon");
  row->ClaimableState = child("Claimable");
  row->InactiveState = child("Inactive");
  row->ClaimButton = child("ClaimButton")->AddComponent<engine::Button>();
  row->FakeClaimButton = child("FakeClaimButton")->AddComponent<engine::Button>();
  row->CancelButton = child("CancelButton")->AddComponent<engine::Button>();
  auto* reward = child("Reward")->AddComponent<zindle::CurrencyDisplay>();
  reward->TextField = reward->GetGameObject()->AddComponent<engine::Text>();
  row->RewardDisplay = reward;
}

// A click on the button, as the event system sends it.
inline void PressButton(engine::Button* button) {
  // The click goes in through OnPointerClick, so the button's own click handling runs instead of
  // being bypassed by a direct call to a listener.
  engine::PointerEventData click;
  click.button = engine::InputButton::Left;
  button->OnPointerClick(click);
}

class QuestBoardTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    engine::TweenManager::Reset();
    zindle::RemoteConfigFetcher::SetService(&remote);
    zindle::RegisterRewardJsonTypes();
    services = std::make_shared<reward_test::FakeRewardServices>();
    zindle::RewardServices::Install(services);
    fakeads::FakeAds::Register();
    // Pool0 to Pool7 need a count of 2 and Main a count of 1. Eight definitions leave spares
    // beyond the three active quests that ReadyBoard asks for by default.
    for (int i = 0; i < 8; ++i) pool.push_back(Define("Pool" + std::to_string(i), 2));
    main = Define("Main", 1);
    // A fixed seed makes random picks repeat from run to run, so a test sees the same draw each
    // time.
    engine::Random::InitState(5);
    rowTemplate = engine::Resources::RegisterTemplate("Test/QuestRow", [](engine::GameObject& root) { BuildRow(root); });
  }

  void TearDown() override {
    engine::TweenManager::Reset();
    zindle::RewardServices::ResetClassState();
    // The remote is a member of this fixture and dies with it, so the fetcher must let go of the
    // pointer before the next test runs.
    zindle::RemoteConfigFetcher::SetService(nullptr);
    LoadedSaveDataTest::TearDown();
    engine::json::TypeRegistry::Reset();
  }

  // The resource registry takes ownership of the definition; the returned pointer is borrowed, and
  // the pool and main fields hold it on the same terms.
  zindle::QuestDefScoreGoals* Define(const std::string& name, int count) {
    auto definition = std::make_unique<zindle::QuestDefScoreGoals>();
    definition->RequiredCount = count;
    definition->AllowMod = false;
    definition->DescTerm = "Quests/Score";
    definition->CompletionReward = std::make_shared<zindle::ZindleCurrencyRewardDefinition>("coins", 40.0);
    return engine::Resources::RegisterAsset(name, std::move(definition));
  }

  // A ready board of `active` quests from the pool (no first-time quests), at level index 2.
  zindle::QuestsManager* ReadyBoard(int active = 3) {
    // The save has to be loaded first, because the next line writes the level index into its
    // campaign data.
    Load();
    zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(2);
    auto* go = engine::GameObject::Create("quests");
    // The object stays inactive while the fields are filled in. Components on an active object
    // wake as soon as they are added, which would start the manager without definitions.
    go->SetActive(false);
    manager = go->AddComponent<zindle::QuestsManager>();
    manager->RegInGlobalManager = true;
    for (auto* d : pool) manager->QuestDefinitions.emplace_back(d);
    manager->MainQuestDefinition = main;
    manager->MaxActiveQuestCountSetting = active;
    go->SetActive(true);
    // Becoming ready takes a number of frames, so they are stepped until it happens or the wait
    // gives up. A failed wait is recorded as a test failure, but the manager is still returned.
    EXPECT_TRUE(test_support::StepUntilInRealTime([&] { Frame(); }, [&] { return manager->IsReady(); }));
    return manager;
  }

  static void Goal() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventGoalScored(0, nullptr)); }

  static void BuildRow(engine::GameObject& root) { BuildQuestRow(root); }

  static void Press(engine::Button* button) { PressButton(button); }

  test_support::TableRemote remote;
  std::shared_ptr<reward_test::FakeRewardServices> services;
  std::vector<zindle::AQuestDefinition*> pool;
  zindle::AQuestDefinition* main = nullptr;
  zindle::QuestsManager* manager = nullptr;
  const engine::Template* rowTemplate = nullptr;
};

}  // namespace questuitest
