// The offers' purchase reward: granted (and so Complete) only when the offer of the product bought
// was granted; otherwise the purchase stays pending with the store.

#include <gtest/gtest.h>

#include <string>

#include "meta/offers/offer_purchase_reward.h"
#include "tests/support/offers_fixture.h"

namespace offers_test {
namespace {

zindle::Product ProductOf(const std::string& id) {
  zindle::Product product;
  product.definition.id = id;
  return product;
}

class SpecialOfferPurchaseRewardTest : public SpecialOffersTest {};

TEST_F(SpecialOfferPurchaseRewardTest, AnswersWhetherTheProductsOfferWasGranted) {
  zindle::SpecialOfferPurchaseReward resolver;
  EXPECT_FALSE(resolver.OnPurchaseCompleted(ProductOf("offer_a"))) << "no offers service";
  Build();
  EXPECT_TRUE(manager->TryStartOffer(zindle::SpecialOfferSource::PopUp()));
  EXPECT_TRUE(resolver.OnPurchaseCompleted(ProductOf("offer_a")));
  EXPECT_EQ(rewards->Credited("coins"), 1000.0);
  EXPECT_TRUE(resolver.OnPurchaseCompleted(ProductOf("offer_b"))) << "not the active offer: its own content";
  EXPECT_EQ(rewards->Credited("coins"), 2000.0);
  EXPECT_FALSE(resolver.OnPurchaseCompleted(ProductOf("coins_pack_1")));
  EXPECT_FALSE(resolver.IsIdempotent()) << "a duplicate delivery must not pay coins again";
  EXPECT_EQ(rewards->Credited("coins"), 2000.0);
}

}  // namespace
}  // namespace offers_test
