// The game's own rewards as the booted game holds them: the gift box of the content presets pays
// a gift skin (kept in the player's save) or, once that skin is owned, its reimbursement in coins
// (kept in the wallet's save), each once.

#include "content/rewards_content.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "content/play/game_session.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"
#include "meta/gifts/gifts_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/rewards_manager.h"
#include "meta/rewards/skin_reward_instance.h"
#include "tests/support/game_session_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace zindle;

class GameRewardsTest : public test_support::GameSessionTest {};

TEST_F(GameRewardsTest, AGiftBoxPaysAGiftSkinOnceAndTheSaveKeepsIt) {
  std::string skinId;
  double coinsAfterClaim = 0.0;
  {
    content::GameSession game(dir_ / "data");
    ASSERT_TRUE(game.ReachedMain());
    ASSERT_NE(GlobalManagers::RewardsManager(), nullptr);
    GiftsManager* gifts = GlobalManagers::GiftsManager();
    ASSERT_NE(gifts, nullptr);

    auto context = gifts->CreateGiftContext(true);
    SkinDefinition* skin = context->ContentSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->UnlockType, SkinUnlockType::Gift);
    EXPECT_FALSE(context->IsDuplicate);
    EXPECT_TRUE(context->IsEquippable);
    skinId = skin->Name();
    const double coinsBefore = Coins();
    RewardFeedback feedback = context->Claim();
    ASSERT_TRUE(feedback);
    feedback(std::nullopt);
    EXPECT_TRUE(SkinsManager::GetSkinData(skin).IsOwned());
    EXPECT_FALSE(context->Claim());
    EXPECT_EQ(Coins(), coinsBefore);

    // The same skin drawn again is owned: 100 coins in its place.
    SkinRewardInstance again(skin);
    ASSERT_TRUE(again.IsDuplicate());
    auto duplicate = gifts->CreateSpecificGiftContext(std::make_shared<SkinRewardInstance>(skin));
    EXPECT_TRUE(duplicate->IsDuplicate);
    EXPECT_EQ(duplicate->CoinsGained(), 100.0);
    duplicate->Claim();
    duplicate->Claim();
    coinsAfterClaim = Coins();
    EXPECT_EQ(coinsAfterClaim, coinsBefore + 100.0);
  }
  // The next start reads both back.
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  SkinDefinition* skin = nullptr;
  ASSERT_TRUE(SkinsManager::TryGetSkinByID(skinId, skin));
  EXPECT_TRUE(SkinsManager::GetSkinData(skin).IsOwned());
  EXPECT_EQ(Coins(), coinsAfterClaim);
}

}  // namespace
