// The game's resolvers: a product's reward preset granted silently (and shown), nothing without a
// preset, and the ad removal, which is safe to grant again.

#include "services/purchases/zindle_purchase_reward_resolvers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/root/global_managers.h"
#include "meta/rewards/reward_preset.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "services/ads/ad_remover.h"
#include "tests/services/purchases/purchases_test_support.h"

namespace purchases_test {
namespace {

class ResolversTest : public PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    // Only coins_small gets a preset. The catalogue also lists coins_big, so that product serves
    // as the one that can be bought but has no reward.
    RegisterPurchasePresets({{"coins_small", R"({"content": {"$type": "curr", "id": "coins", "amt": 1000}})"}});
  }
  static Product Named(const std::string& id) {
    Product p;
    p.definition.id = id;
    return p;
  }
};

TEST_F(ResolversTest, APresetIsGrantedSilentlyOncePerPurchase) {
  zindle::ZindlePurchaseRewardResolver resolver;
  EXPECT_TRUE(resolver.OnPurchaseCompleted(Named("coins_small")));
  EXPECT_EQ(Services().Credited("coins"), 1000.0);
  EXPECT_TRUE(resolver.OnPurchaseCompleted(Named("coins_small")));
  // The preset describes the reward and each call grants a fresh one from it: 1000 and 1000 make
  // 2000. This is why the resolver must not call itself idempotent, since a repeated delivery
  // would pay twice.
  EXPECT_EQ(Services().Credited("coins"), 2000.0) << "each purchase is a new reward";
  EXPECT_FALSE(resolver.IsIdempotent());
}

TEST_F(ResolversTest, AProductWithoutAPresetGrantsNothing) {
  zindle::ZindlePurchaseRewardResolver resolver;
  engine::ScopedLogCapture capture;
  // The false answer is what keeps such a purchase pending with the store instead of confirming it
  // with nothing granted.
  EXPECT_FALSE(resolver.OnPurchaseCompleted(Named("coins_big")));
  EXPECT_TRUE(Services().credits.empty());
  EXPECT_TRUE(capture.Contains("no reward preset for \"coins_big\""));
}

TEST_F(ResolversTest, TheNoAdsResolverRemovesAdvertsAndMayDoSoAgain) {
  int removals = 0;
  zindle::AdRemover::SignalOnAdsRemoved().Connect(this, [&removals] { ++removals; });
  zindle::NoAdsPurchaseRewardResolver resolver;
  EXPECT_TRUE(resolver.IsIdempotent());
  EXPECT_TRUE(resolver.OnPurchaseCompleted(Named("noads")));
  EXPECT_TRUE(resolver.OnPurchaseCompleted(Named("noads")));
  // The second call signals again and also reports success. Repeating it leaves the player in the
  // same state, unlike a repeated coin reward.
  EXPECT_EQ(removals, 2);
  // The signal is static and outlives the test, while the connected lambda refers to a local
  // counter. Left connected, a later signal would write to a variable that no longer exists.
  zindle::AdRemover::SignalOnAdsRemoved().DisconnectAll(this);
}

}  // namespace
}  // namespace purchases_test
