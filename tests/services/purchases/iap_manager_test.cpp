// The purchase service: its initialisation, one purchase at a time, Complete only when a listener
// granted something, duplicates never credited twice, and deliveries held until the game loaded.

#include "services/purchases/iap_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "tests/services/purchases/purchases_test_support.h"

namespace purchases_test {
namespace {

class IAPManagerTest : public PurchasesTest {};

// The manager registers itself as its object wakes, so the interface finds it before the store has
// answered. The store's answer arrives only with Step(), and until then lookups give null and the
// catalogue reads as empty, even for products it lists.
TEST_F(IAPManagerTest, InitialisesOnALaterFrameAndRegistersUnderTheInterface) {
  AddListener({"coins_small"});
  zindle::IAPManager* m = MakeManager();
  EXPECT_EQ(zindle::ZindleGame::Purchasing(), m);
  EXPECT_FALSE(m->Initialized());
  EXPECT_EQ(m->GetProduct("coins_small"), nullptr);
  EXPECT_FALSE(m->HasProductInCatalog("coins_small"));
  Step();
  EXPECT_TRUE(m->Initialized());
  EXPECT_EQ(Take(), Strings{"state"});
  ASSERT_NE(m->GetProduct("coins_small"), nullptr);
  EXPECT_EQ(m->GetProduct("coins_small")->metadata.localizedPriceString, "$0.99");
  // An empty id and an id the catalogue lacks both give null rather than an error.
  EXPECT_EQ(m->GetProduct(""), nullptr);
  EXPECT_EQ(m->GetProduct("gems"), nullptr);
  // The only listener here has coins_small, so the catalogue answer does not depend on anybody
  // listening to the product.
  EXPECT_TRUE(m->HasProductInCatalog("noads"));
  // Once initialised a second initialisation asks nothing.
  m->InitializePurchasing();
  // A second request that reached the store would be answered on this step and would log another
  // "state", so the empty log proves that none was sent.
  Step();
  EXPECT_TRUE(Take().empty());
}

// Each round takes a store and a manager of its own, because the scripted failure concerns a
// single initialisation and a manager starts its own as it wakes.
TEST_F(IAPManagerTest, InitialisationFailuresLeaveItUninitialisedAndAnUnknownReasonIsAnError) {
  struct Case {
    engine::InitializationFailureReason reason;
    engine::LogType logged;
  };
  // The first three reasons are expected as warnings. The last row casts 9 into the enum to reach
  // the branch for a reason the manager does not know, which logs an error instead.
  const Case cases[] = {
      {engine::InitializationFailureReason::PurchasingUnavailable, engine::LogType::Warning},
      {engine::InitializationFailureReason::NoProductsAvailable, engine::LogType::Warning},
      {engine::InitializationFailureReason::AppNotKnown, engine::LogType::Warning},
      {static_cast<engine::InitializationFailureReason>(9), engine::LogType::Error},
  };
  for (const Case& c : cases) {
    store = NewStore();
    // The failure must be scripted before MakeManager(), since activating the manager already
    // starts the initialisation.
    store->FailNextInitialization(c.reason);
    // The capture lives for one round, so the count of 1 below cannot include messages from
    // earlier reasons.
    engine::ScopedLogCapture capture;
    zindle::IAPManager* m = MakeManager();
    Step();
    EXPECT_FALSE(m->Initialized());
    EXPECT_EQ(capture.Count(c.logged, "[IAPManager]"), 1) << static_cast<int>(c.reason);
    if (c.logged == engine::LogType::Error) {
      EXPECT_TRUE(capture.Contains("error"));
    }
    EXPECT_FALSE(m->InitiatePurchase("coins_small"));
    // The manager holds the store by raw pointer, so it has to go before the next round replaces
    // the store it points to.
    engine::DestroyImmediate(m->GetGameObject());
  }
}

// Each refusal breaks one precondition while the others hold: the manager is initialised, a
// listener has the product, the id is not empty, no purchase runs and no restore runs.
TEST_F(IAPManagerTest, RefusesAPurchaseWhileItCannotRunOne) {
  // A restore starts only on an Apple platform, and the later part of this test needs one in
  // progress.
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  AddListener({"coins_small", "coins_big"});
  zindle::IAPManager* m = MakeManager();
  EXPECT_FALSE(m->InitiatePurchase("coins_small")) << "uninitialised";
  Step();
  EXPECT_FALSE(m->InitiatePurchase("noads")) << "nobody listens to it";
  EXPECT_FALSE(m->InitiatePurchase("")) << "no product";
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  EXPECT_EQ(m->CurrentPurchaseID(), "coins_small");
  EXPECT_FALSE(m->InitiatePurchase("coins_big")) << "a purchase runs";
  // The store delivers on this step, which clears the current purchase id and makes room for the
  // next operation.
  Step();
  EXPECT_TRUE(m->CurrentPurchaseID().empty());
  m->RestoreTransactions();
  EXPECT_TRUE(m->RestoringTransactions());
  EXPECT_FALSE(m->InitiatePurchase("coins_big")) << "a restore runs";
  Step();
  EXPECT_FALSE(m->RestoringTransactions());
  EXPECT_TRUE(m->InitiatePurchase("coins_big"));
  // The platform is static state shared by the whole test program, so it is put back for the tests
  // that follow.
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
}

// With the check off, a product nobody listens to can be bought. The result is still reported as
// "ok" because the payment succeeded, but the store is answered Pending and keeps the transaction,
// so the purchase is not lost.
TEST_F(IAPManagerTest, WithoutTheListenerCheckAnyProductStartsAndNobodyGrantingMeansPending) {
  zindle::IAPManager* m = MakeManager();
  m->CheckListenerBeforePurchase = false;
  Step();
  Take();
  engine::ScopedLogCapture capture;
  ASSERT_TRUE(m->InitiatePurchase("noads"));
  Step();
  EXPECT_EQ(Take(), (Strings{"state", "result noads ok", "state"}));
  EXPECT_EQ(store->PendingAnswerCount(), 1);
  EXPECT_EQ(store->Pending().size(), 1u);
  EXPECT_TRUE(capture.Contains("stays pending with the store"));
}

// A answers Pending and B keeps the default Complete. One grant is enough for the whole answer,
// and A's Pending does not stop B from being asked. C listens only to noads and hears nothing.
TEST_F(IAPManagerTest, ACompletedPurchaseIsCompleteWhenAnyListenerGrantedInListOrder) {
  FakeListener* first = AddListener({"coins_small"}, "A");
  AddListener({"coins_small"}, "B");
  AddListener({"noads"}, "C");
  first->answer = PurchaseProcessingResult::Pending;
  zindle::IAPManager* m = MakeManager();
  Step();
  Take();
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  // The listeners hear of the start inside InitiatePurchase(), before the store has done anything;
  // the state change follows them.
  EXPECT_EQ(Take(), (Strings{"A initiated coins_small", "B initiated coins_small", "state"}));
  Step();
  EXPECT_EQ(Take(), (Strings{"A process coins_small", "B process coins_small", "result coins_small ok", "state"}));
  // One Complete answer reached the store, and the transaction has left its pending list.
  EXPECT_EQ(store->CompletedCount(), 1);
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(IAPManagerTest, AFailedPurchaseTellsItsListenersAndClearsTheCurrentPurchase) {
  AddListener({"coins_small"});
  zindle::IAPManager* m = MakeManager();
  Step();
  Take();
  // The outcome is set before the purchase starts because it applies to the next one initiated.
  store->ScriptNextPurchase(engine::Store::Outcome::Cancelled());
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  Step();
  // The order is part of the contract: the listeners first, then the result signal, then the state
  // change. A cancelled purchase never reaches ProcessPurchase().
  EXPECT_EQ(Take(), (Strings{"L initiated coins_small", "state", "L failed coins_small UserCancelled",
                             "result coins_small failed UserCancelled", "state"}));
  EXPECT_TRUE(m->CurrentPurchaseID().empty());
}

TEST_F(IAPManagerTest, ACompletionOfAnotherProductLeavesTheCurrentPurchaseRunning) {
  AddListener({"coins_small", "coins_big"});
  zindle::IAPManager* m = MakeManager();
  Step();
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  // The copy is handed straight to the manager, as a delivery that arrives while coins_small is
  // still running. It is granted, yet the current purchase id must stay, or a second purchase
  // could start beside the first.
  Product other = *m->GetProduct("coins_big");
  EXPECT_EQ(m->ProcessPurchase(other), PurchaseProcessingResult::Complete);
  EXPECT_EQ(m->CurrentPurchaseID(), "coins_small");
}

TEST_F(IAPManagerTest, ADuplicateOfAConsumableIsAFailureAndIsNotCreditedAgain) {
  AddListener({"coins_small"});
  zindle::IAPManager* m = MakeManager();
  Step();
  Take();
  store->ScriptNextPurchase(engine::Store::Outcome::DeliveredTwice());
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  // The first step brings the delivery and the second brings the same purchase again.
  Step();
  Step();
  // The listener is asked about the duplicate through ProcessDuplicate(). It answers false, so it
  // is then told of a failure with DuplicateTransaction, and "process" appears only once.
  EXPECT_EQ(Take(), (Strings{"L initiated coins_small", "state", "L process coins_small", "result coins_small ok",
                             "state", "L duplicate coins_small", "L failed coins_small DuplicateTransaction",
                             "result coins_small failed DuplicateTransaction", "state"}));
}

TEST_F(IAPManagerTest, ADuplicateIsAppliedAgainOnlyByAnIdempotentListener) {
  FakeListener* noads = AddListener({"noads"});
  noads->idempotent = true;
  zindle::IAPManager* m = MakeManager();
  Step();
  Take();
  store->ScriptNextPurchase(engine::Store::Outcome::DeliveredTwice());
  ASSERT_TRUE(m->InitiatePurchase("noads"));
  Step();
  Step();
  // Here ProcessDuplicate() answers true, so the second delivery ends as "ok" with no failure
  // notice. The regrant happens inside that call, which is why "process" is not logged a second
  // time.
  EXPECT_EQ(Take(), (Strings{"L initiated noads", "state", "L process noads", "result noads ok", "state",
                             "L duplicate noads", "result noads ok", "state"}));
}

TEST_F(IAPManagerTest, ATransactionGrantedInThisRunIsNotGrantedAgain) {
  AddListener({"coins_small"});
  zindle::IAPManager* m = MakeManager();
  Step();
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  Step();
  Take();
  Product again = *m->GetProduct("coins_small");
  // The test relies on the store naming its first transaction "T1", so this copy carries the id of
  // the purchase granted just above.
  again.transactionID = "T1";
  engine::ScopedLogCapture capture;
  // The answer is Complete so that the store can drop the transaction, but neither listeners nor
  // signals are reached: the id alone settles it.
  EXPECT_EQ(m->ProcessPurchase(again), PurchaseProcessingResult::Complete);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(capture.Contains("was granted already"));
}

TEST_F(IAPManagerTest, DeliveriesBeforeTheGameHasLoadedWaitForItAndAreConfirmedOnceGranted) {
  // Last run: the purchase was paid for and left pending.
  {
    // This store shares its data directory with the fixture's store, which is how the unfinished
    // purchase carries over into the run under test.
    auto earlier = NewStore();
    // A listener that always answers Pending leaves the transaction open, as a run that ended
    // before granting would.
    struct Keep : engine::IStoreListener {
      void OnInitialized(engine::IStoreController&) override {}
      void OnInitializeFailed(engine::InitializationFailureReason) override {}
      PurchaseProcessingResult ProcessPurchase(const Product&) override { return PurchaseProcessingResult::Pending; }
      void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
    } keep;
    engine::StoreConfiguration config;
    config.products.push_back({"coins_big", engine::ProductType::Consumable, {}, {}});
    earlier->Initialize(keep, config);
    // The first update answers the initialisation and the one after the purchase delivers it; a
    // purchase needs an initialised store.
    earlier->Update();
    earlier->InitiatePurchase("coins_big");
    earlier->Update();
    ASSERT_EQ(earlier->Pending().size(), 1u);
  }
  AddListener({"coins_big"});
  zindle::IAPManager* m = MakeManager(/*waitForGame=*/true);
  Step();
  Step();
  EXPECT_TRUE(m->Initialized());
  EXPECT_EQ(Take(), Strings{"state"}) << "nothing granted before the game has loaded";
  EXPECT_EQ(store->Pending().size(), 1u);

  // Running the load callbacks releases the held delivery at once, with no further Step(). Only
  // then is the store told Complete and its pending list emptied.
  zindle::ZindleGame::ExecuteCallbacksOnLoad();
  EXPECT_EQ(Take(), (Strings{"L process coins_big", "result coins_big ok", "state"}));
  EXPECT_TRUE(store->Pending().empty());
}

}  // namespace
}  // namespace purchases_test
