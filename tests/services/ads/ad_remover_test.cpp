// The remove-ads switch as the levels below it find it: through its interface, naming its product,
// removing adverts for good and signalling it.

#include "services/ads/ad_remover.h"

#include <gtest/gtest.h>

#include "gameplay/ads/i_ad_remover.h"
#include "tests/services/ads/ads_test_support.h"

namespace ads_test {
namespace {

class AdRemoverTest : public AdsTest {};

TEST_F(AdRemoverTest, IsFoundThroughItsInterfaceAndRemovesAdvertsForGood) {
  EXPECT_EQ(zindle::IAdRemover::Current(), nullptr);
  auto* remover = engine::GameObject::Create("AdRemover")->AddComponent<zindle::AdRemover>();
  remover->RemoveAdsProductID = "zindle.noads";
  zindle::IAdRemover* found = zindle::IAdRemover::Current();
  ASSERT_EQ(found, remover);
  EXPECT_EQ(found->RemoveAdsProduct(), "zindle.noads");
  int removals = 0;
  found->AdsRemovedSignal().Connect(this, [&removals] { ++removals; });
  found->RemoveAdsForGood();
  EXPECT_EQ(removals, 1);
  zindle::AdRemover::SignalOnAdsRemoved().DisconnectAll(this);
}

}  // namespace
}  // namespace ads_test
