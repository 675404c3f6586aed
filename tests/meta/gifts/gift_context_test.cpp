// The gift window's context: one claim per gift, whatever reopens the window, and equipping what
// was received.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/gifts/gift_context.h"
#include "meta/gifts/gifts_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/skin_reward_instance.h"
#include "platform/engine/resources.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;


class GiftContextTest : public reward_test::RewardTest {};

// A gift box was once paid each time its window opened: the pooled window came back with the same
// gift (or the level was restarted under it) and paid the content again.
TEST_F(GiftContextTest, AGiftIsPaidOnceHoweverOftenItsWindowClaimsIt) {
  struct Case {
    const char* name;
    std::shared_ptr<GiftContext> context;
    // What one claim must pay, written as "coins:<amount>;" or "skin:<name>;" and compared with
    // what the fake services recorded.
    std::string paid;
  };
  BallSkinDefinition* candy = AddSkin("Candy", SkinUnlockType::Gift);
  auto coins = std::make_shared<GiftContext>();
  coins->GiftContentReward = std::make_shared<CurrencyRewardInstance>("coins", 50.0);
  auto skin = std::make_shared<GiftContext>();
  skin->GiftContentReward = std::make_shared<SkinRewardInstance>(candy);
  skin->IsEquippable = true;
  // For a skin the player already owns, the reimbursement is paid in place of the content: the row
  // expects "coins:100;" and no unlocked skin.
  auto duplicate = std::make_shared<GiftContext>();
  duplicate->GiftContentReward = std::make_shared<SkinRewardInstance>(candy);
  duplicate->IsDuplicate = true;
  duplicate->DuplicateReimbursementReward = std::make_shared<CurrencyRewardInstance>("coins", 100.0);
  const Case cases[] = {{"coins", coins, "coins:50;"}, {"a skin", skin, "skin:Candy;"}, {"a duplicate", duplicate, "coins:100;"}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fake services with fresh ones, so credits, unlocks and sounds count for this
    // row only. The reset also drops the known skins, so Candy has to be put back for the claim to
    // find it.
    Services() = reward_test::FakeRewardServices();
    Services().skins.push_back(candy);
    EXPECT_FALSE(c.context->IsClaimed());
    RewardFeedback feedback = c.context->Claim();
    // The gift counts as claimed as soon as Claim returns, before the feedback is run, so a window
    // that closes without playing it cannot claim again.
    EXPECT_TRUE(c.context->IsClaimed());
    ASSERT_TRUE(feedback);
    feedback(std::nullopt);
    // Reopened: the window claims again.
    EXPECT_FALSE(c.context->Claim());
    EXPECT_FALSE(c.context->Claim());
    std::string paid;
    for (const auto& [id, amount] : Services().credits) paid += id + ":" + AZindleRewardInstance::StringifyDoubleReward(amount) + ";";
    for (SkinDefinition* s : Services().unlocked) paid += "skin:" + s->Name() + ";";
    EXPECT_EQ(paid, c.paid);
    // One sound for three claims: the refused ones are silent as well as unpaid.
    EXPECT_EQ(Services().sounds.size(), 1u);
  }
  EXPECT_TRUE(duplicate->GiftContentReward->IsClaimed()) << "the owned skin goes with its reimbursement";
}

TEST_F(GiftContextTest, AGiftWhoseRewardWasPaidElsewhereIsClaimed) {
  auto context = std::make_shared<GiftContext>();
  context->GiftContentReward = std::make_shared<CurrencyRewardInstance>("coins", 50.0);
  // Pays the reward directly, past the context. The context has to take its state from the reward
  // too, since a flag set only by its own Claim would let the 50 coins be paid twice.
  ASSERT_TRUE(context->GiftContentReward->Apply());
  EXPECT_TRUE(context->IsClaimed());
  EXPECT_FALSE(context->Claim());
  EXPECT_EQ(Services().Credited("coins"), 50.0);
}

TEST_F(GiftContextTest, EquipClaimsFirstAndWearsTheReceivedSkinOnly) {
  BallSkinDefinition* candy = AddSkin("Candy", SkinUnlockType::Gift);
  // Points at the fake services themselves, so later reads through it see what Equip has recorded
  // since.
  reward_test::FakeRewardServices* wearing = &Services();

  auto skin = std::make_shared<GiftContext>();
  skin->GiftContentReward = std::make_shared<SkinRewardInstance>(candy);
  skin->IsEquippable = true;
  // Called without a Claim before it: Equip pays the gift first, so the skin is unlocked by the
  // time it is worn.
  EXPECT_TRUE(skin->Equip());
  EXPECT_TRUE(skin->IsClaimed());
  EXPECT_EQ(wearing->unlocked, std::vector<SkinDefinition*>{candy});
  // Compared as a whole list, so wearing any other skin or wearing this one twice would fail.
  EXPECT_EQ(wearing->worn, std::vector<SkinDefinition*>{candy});
  EXPECT_TRUE(skin->Equip()) << "wearing it again pays nothing";
  EXPECT_EQ(wearing->unlocked.size(), 1u);

  auto coins = std::make_shared<GiftContext>();
  coins->GiftContentReward = std::make_shared<CurrencyRewardInstance>("coins", 50.0);
  // The context is not marked equippable, so Equip refuses before claiming. The coins remain
  // unpaid and can still be claimed later.
  EXPECT_FALSE(coins->Equip());
  EXPECT_FALSE(coins->IsClaimed());
}

}  // namespace
