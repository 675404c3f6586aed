/*
 * Builds a running game for the tests that derive from it. SetUp starts the base fixture, creates
 * the game, loads the saves, registers one template per level and puts them in a list. It then
 * wakes a level manager linked to that list and to the fixture's variables, and steps frames until
 * the manager reports itself initialized. A test then works through the manager, calls Settle
 * after a level change, and reads the outcome from the shared variables.
 */
#pragma once
// A running level road for the debug tools: saves loaded, two authored levels of two stages each,
// and a level manager on the test's shared variables, its first level up.

#include <memory>
#include <string>
#include <vector>

#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/levels_list.h"
#include "gameplay/levels/stage.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "tests/gameplay/root/root_test_support.h"

namespace debugtest {

class DebugRoadTest : public roottest::RootTest {
 protected:
  static constexpr int kLevels = 2;
  static constexpr int kStages = 2;

  void SetUp() override {
    RootTest::SetUp();
    engine::AudioMixer::ResetShared();
    zindle::ZindleGame::CreateInstance();
    LoadSaveData();
    std::vector<zindle::LevelReference> refs;
    for (int i = 0; i < kLevels; ++i) {
      const std::string guid = "level-" + std::to_string(i);
      // The template runs when the level is built, after this loop pass has ended, so it holds its
      // own copy of guid.
      engine::Resources::RegisterTemplate("levels/" + guid, [guid](engine::GameObject& root) {
        root.SetName(guid);
        auto* level = root.AddComponent<zindle::Level>();
        for (int s = 0; s < kStages; ++s) {
          engine::GameObject* go = engine::GameObject::Create(guid + ".s" + std::to_string(s), root.GetTransform());
          level->Stages.emplace_back(go->AddComponent<zindle::Stage>());
        }
      });
      // The path must match the one registered above, "levels/level-0" for the first level.
      refs.push_back(zindle::LevelReference{guid, "levels/" + guid});
    }
    levels = std::make_unique<zindle::LevelsList>(refs);

    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    // Inactive while it is linked, so the manager wakes with its list and variables in place.
    go->SetActive(false);
    manager = go->AddComponent<zindle::LevelManager>();
    manager->Levels = levels.get();
    manager->_currentLevelIndex = &levelIndex;
    manager->_currentStageIndex = &stageIndex;
    manager->_currentStageCount = &stageCount;
    manager->_currentStage = &stage;
    go->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 40));
  }

  void TearDown() override {
    // The list goes last because the manager holds a plain pointer to it.
    manager = nullptr;
    RootTest::TearDown();
    levels.reset();
  }

  // Until no level change runs.
  void Settle() {
    ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelTransitionInProgress(); }, 60));
  }

  std::unique_ptr<zindle::LevelsList> levels;
  zindle::LevelManager* manager = nullptr;
  zindle::IntVariable levelIndex{"CurrentLevelIndex", 0};
  zindle::IntVariable stageIndex{"CurrentStageIndex", 0};
  zindle::IntVariable stageCount{"CurrentStageCount", 0};
  zindle::StageVariable stage{"CurrentStage", {}};
};

}  // namespace debugtest
