// The game's purchase listener: the first entry of a product decides, and a purchase is Complete
// only when its resolver granted something.

#include "services/purchases/purchase_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "tests/services/purchases/purchases_test_support.h"

namespace purchases_test {
namespace {

class PurchaseListenerTest : public PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    coins = engine::Resources::RegisterAsset("CoinsResolver", std::make_unique<FakeResolver>());
    other = engine::Resources::RegisterAsset("OtherResolver", std::make_unique<FakeResolver>());
    listener = engine::GameObject::Create("listener")->AddComponent<zindle::PurchaseListener>();
    // Two entries share coins_small so that the tests can tell which one is used, and "broken" has
    // an entry but no resolver.
    listener->PurchaseDefinitions = {{{"coins_small"}, coins}, {{"coins_small"}, other}, {{"broken"}, nullptr}};
  }
  static Product Named(const std::string& id) {
    Product p;
    p.definition.id = id;
    return p;
  }
  FakeResolver* coins = nullptr;
  FakeResolver* other = nullptr;
  zindle::PurchaseListener* listener = nullptr;
};

TEST_F(PurchaseListenerTest, ListensToTheProductsItHasEntriesFor) {
  EXPECT_TRUE(listener->IsListeningToId("coins_small"));
  // Listening depends on the entry's id alone, so an entry without a resolver still counts.
  EXPECT_TRUE(listener->IsListeningToId("broken"));
  EXPECT_FALSE(listener->IsListeningToId("noads"));
  listener->PurchaseDefinitions.clear();
  EXPECT_FALSE(listener->IsListeningToId("coins_small"));
}

TEST_F(PurchaseListenerTest, CompleteOnlyWhenTheFirstEntrysResolverGranted) {
  EXPECT_EQ(listener->ProcessPurchase(Named("coins_small")), PurchaseProcessingResult::Complete);
  // The second entry's resolver would still grant, but it is not a fallback: once the first
  // refuses, the answer is Pending.
  coins->grants = false;
  engine::ScopedLogCapture capture;
  EXPECT_EQ(listener->ProcessPurchase(Named("coins_small")), PurchaseProcessingResult::Pending);
  EXPECT_EQ(listener->ProcessPurchase(Named("broken")), PurchaseProcessingResult::Pending);
  // One warning comes from the refusing resolver and one from the entry that has none.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "answered Pending"), 2);
  EXPECT_TRUE(other->heard.empty());

  listener->OnPurchaseInitiated("coins_small");
  listener->OnPurchaseFailed(Named("coins_small"), PurchaseFailureReason::PaymentDeclined);
  // Without a resolver this notice has nowhere to go and must simply pass.
  listener->OnPurchaseInitiated("broken");
  // Both deliveries of coins_small appear, the refused one too, because the resolver is asked
  // before the answer is known.
  EXPECT_EQ(coins->heard, (Strings{"completed coins_small", "completed coins_small", "initiated coins_small",
                                   "failed coins_small"}));
}

TEST_F(PurchaseListenerTest, ADuplicateIsGrantedAgainOnlyByAnIdempotentResolver) {
  EXPECT_FALSE(listener->ProcessDuplicate(Named("coins_small")));
  // A resolver that is not idempotent is not even asked to grant again, so its record stays empty.
  EXPECT_TRUE(coins->heard.empty());
  coins->idempotent = true;
  EXPECT_TRUE(listener->ProcessDuplicate(Named("coins_small")));
  // Being idempotent only permits the second grant. The answer still follows what the resolver
  // says, so a refusal gives false, as does a missing resolver.
  coins->grants = false;
  EXPECT_FALSE(listener->ProcessDuplicate(Named("coins_small")));
  EXPECT_FALSE(listener->ProcessDuplicate(Named("broken")));
}

}  // namespace
}  // namespace purchases_test
