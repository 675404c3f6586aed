/*
 * Checks that a level requirement is met when the level manager's current index is at least the
 * required level, and unmet when there is no manager or no index to read. The fixture owns the
 * index variable, and MakeManager hangs a manager on a game object and links that index to it. The
 * requirement is handed a number and nothing else, so it has to find the manager itself at
 * evaluation time.
 */
#include "gameplay/listeners/level_requirement.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reload/domain_reload_handler.h"
#include "core/variables/variables.h"
#include "gameplay/level_manager/level_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using zindle::IntVariable;
using zindle::LevelManager;
using zindle::LevelRequirement;

class LevelRequirementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player_ = std::make_unique<engine::Player>();
    index_ = std::make_unique<IntVariable>("CurrentLevelIndex", 0);
  }
  void TearDown() override {
    player_.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  LevelManager* MakeManager(bool linked = true) {
    auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // The manager gets a plain pointer, so index_ has to outlive it; TearDown drops the player
    // while index_ still exists.
    if (linked) manager->_currentLevelIndex = index_.get();
    return manager;
  }

  std::unique_ptr<engine::Player> player_;
  std::unique_ptr<IntVariable> index_;
};

struct Case {
  int required;
  int current;
  bool met;
};

TEST_F(LevelRequirementTest, MetOnceTheCurrentIndexReachesTheRequiredOne) {
  MakeManager();
  for (const Case& c : {Case{2, 0, false}, Case{2, 1, false}, Case{2, 2, true}, Case{2, 9, true},
                        Case{4, 3, false}, Case{4, 4, true}, Case{0, 0, true}}) {
    index_->SetValue(c.current);
    EXPECT_EQ(LevelRequirement(c.required).Evaluate(), c.met) << c.required << " at " << c.current;
  }
}

TEST_F(LevelRequirementTest, EachEvaluationReadsTheIndexAndTheRequiredLevelAgain) {
  MakeManager();
  LevelRequirement requirement(2);
  index_->SetValue(1);
  EXPECT_FALSE(requirement.Evaluate());
  index_->SetValue(2);
  EXPECT_TRUE(requirement.Evaluate());
  // The advert rules overwrite the level from remote configuration later on.
  requirement.RequiredLevel = 4;
  // The index is still 2, which met the old level but falls short of 4.
  EXPECT_FALSE(requirement.Evaluate());
  index_->SetValue(4);
  EXPECT_TRUE(requirement.Evaluate());
}

TEST_F(LevelRequirementTest, NotMetWithoutALevelManagerOrItsIndex) {
  // Level 0 is met by index 0, so a refusal here can come only from the absent manager, not from
  // the comparison.
  EXPECT_FALSE(LevelRequirement(0).Evaluate());

  LevelManager* unlinked = MakeManager(false);
  EXPECT_FALSE(LevelRequirement(0).Evaluate());

  unlinked->_currentLevelIndex = index_.get();
  index_->SetValue(3);
  EXPECT_TRUE(LevelRequirement(0).Evaluate());
  engine::Destroy(unlinked->GetGameObject());
  // A frame runs after Destroy, so the check does not depend on the object vanishing at once.
  player_->Step();
  EXPECT_FALSE(LevelRequirement(0).Evaluate());
}

}  // namespace
