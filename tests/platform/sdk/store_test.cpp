/*
 * Tests a store that sells products from a catalogue file and keeps unfinished purchases in a data
 * directory. Calls such as Initialize and InitiatePurchase only queue their outcome; the listener
 * hears it from a later Update. A recording listener turns each callback into a string and chooses
 * whether a purchase is complete or stays pending. Several Store objects opened in turn on one
 * directory stand for successive runs of the game, so whatever the next one knows was read from
 * disk.
 */
#include "platform/sdk/store.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"

namespace {

using engine::PurchaseFailureReason;
using engine::PurchaseProcessingResult;
using engine::Store;
using Strings = std::vector<std::string>;

// The three products cover different paths: a plain consumable, one with its own store id and a
// payout, and one whose currency has no market format.
constexpr const char* kCatalog = R"({"products": [
  {"id": "coins_small", "type": "Consumable", "price": "0.99", "currency": "USD", "title": "Coins"},
  {"id": "noads", "type": "NonConsumable", "price": "4.99", "currency": "EUR",
   "storeIDs": {"GooglePlay": "zindle_noads"}, "payouts": [{"type": "Other", "subtype": "noads", "quantity": 1}]},
  {"id": "odd", "type": "Consumable", "price": "1.00", "currency": "XYZ"}
]})";

// Everything the store tells the game, in order; answers Pending for the products named so.
class RecordingListener : public engine::IStoreListener {
 public:
  Strings heard;
  // Answers by product id; a product without an entry is answered Complete.
  std::map<std::string, PurchaseProcessingResult> answers;
  engine::IStoreController* controller = nullptr;

  void OnInitialized(engine::IStoreController& c) override {
    controller = &c;
    heard.push_back("initialized");
  }
  void OnInitializeFailed(engine::InitializationFailureReason reason) override {
    heard.push_back(std::string("init failed ") + engine::ToString(reason));
  }
  PurchaseProcessingResult ProcessPurchase(const engine::Product& product) override {
    auto it = answers.find(product.id());
    const PurchaseProcessingResult answer = it != answers.end() ? it->second : PurchaseProcessingResult::Complete;
    // Holds product, transaction and answer in one string, such as "process coins_small T1
    // Complete", so a single comparison checks all three.
    heard.push_back("process " + product.id() + " " + product.transactionID + " " + engine::ToString(answer));
    return answer;
  }
  void OnPurchaseFailed(const engine::Product& product, PurchaseFailureReason reason) override {
    // The transaction is added only when there is one: a cancelled purchase ends after the reason,
    // while a deferred one ends with "T2".
    heard.push_back("failed " + product.id() + " " + engine::ToString(reason) +
                    (product.transactionID.empty() ? "" : " " + product.transactionID));
  }
  // Hands over what was heard since the last call, so each check sees only new events. The
  // explicit clear is needed because a moved-from vector may hold anything.
  Strings Take() {
    Strings out = std::move(heard);
    heard.clear();
    return out;
  }
};

// Asks for everything the catalogue offers. Prices are not passed on, because the store takes them
// from its own catalogue.
engine::StoreConfiguration AllOf(const engine::ProductCatalog& catalog) {
  engine::StoreConfiguration config;
  for (const auto& p : catalog.products) config.products.push_back({p.id, p.type, p.storeIDs, p.payouts});
  return config;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zindle-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Write("products.json", kCatalog);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  // Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
  // comparison and not as an exception.
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A store as one run of the game has it: the same data directory across runs.
  std::unique_ptr<Store> NewRun() {
    // Each call builds a store with nothing in memory. Both paths are set before it is handed out,
    // because loading the catalogue and initialising depend on them.
    auto store = std::make_unique<Store>();
    store->SetCatalogFile((dir_ / "products.json").string());
    store->SetDataDirectory(dir_.string());
    return store;
  }
  // The listener must be empty on entry, since the check in the middle would take older events for
  // an answer given inside the call. One Update then delivers the result.
  void Init(Store& store, RecordingListener& listener) {
    store.Initialize(listener, AllOf(store.LoadCatalog()));
    EXPECT_TRUE(listener.heard.empty()) << "answered inside the call";
    store.Update();
  }

  std::filesystem::path dir_;
};

TEST(StoreCatalogTest, ReadsTheGoodProductsAndLeavesOutTheOthers) {
  Strings problems;
  // Only the first entry is good. The nine others fail for a numeric price, an unknown type, a
  // negative price, one that is too large, a malformed currency, a repeated id, a missing id, a
  // text quantity and an entry that is no object.
  const engine::ProductCatalog catalog = engine::ParseProductCatalog(R"({"products": [
    {"id": "a", "type": "Consumable", "price": "0.99", "currency": "USD", "payouts": [{"type": "Currency", "quantity": 5}]},
    {"id": "b", "type": "Consumable", "price": 0.99, "currency": "USD"},
    {"id": "c", "type": "Gift", "price": "1", "currency": "USD"},
    {"id": "d", "type": "Consumable", "price": "-1", "currency": "USD"},
    {"id": "g", "type": "Consumable", "price": "1000000000.01", "currency": "USD"},
    {"id": "e", "type": "Consumable", "price": "1", "currency": "DOLLAR"},
    {"id": "a", "type": "Consumable", "price": "2", "currency": "USD"},
    {"type": "Consumable", "price": "1", "currency": "USD"},
    {"id": "f", "type": "Consumable", "price": "1", "currency": "USD", "payouts": [{"quantity": "5"}]},
    7
  ]})",
                                                                     problems);
  ASSERT_EQ(catalog.products.size(), 1u);
  EXPECT_EQ(catalog.products[0].id, "a");
  // The first "a" is kept at 0.99; the later one at 2 is reported and does not overwrite it.
  EXPECT_EQ(catalog.products[0].price.ToString(), "0.99");
  EXPECT_EQ(catalog.products[0].payouts.at(0).quantity, 5.0);
  EXPECT_EQ(problems.size(), 9u);

  // A document that is unusable as a whole gives one problem, not one for each missing part.
  for (const char* text : {"", "[]", "{}", R"({"products": {}})", "{\"products\": [", "null"}) {
    problems.clear();
    EXPECT_TRUE(engine::ParseProductCatalog(text, problems).products.empty()) << text;
    EXPECT_EQ(problems.size(), 1u) << text;
  }
}

TEST(StoreCatalogTest, PendingPurchasesRoundTripAndBadEntriesAreDropped) {
  engine::PendingPurchasesFile file;
  // 7 follows the T5 and T6 below. The counter is stored separately, so numbers are not reused
  // once those purchases are gone.
  file.nextTransaction = 7;
  file.purchases = {{"coins_small", "T5", false}, {"noads", "T6", true}};
  Strings problems;
  const engine::PendingPurchasesFile back = engine::ParsePendingPurchases(engine::WritePendingPurchases(file), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back.nextTransaction, 7u);
  ASSERT_EQ(back.purchases.size(), 2u);
  EXPECT_EQ(back.purchases[1].productID, "noads");
  EXPECT_TRUE(back.purchases[1].deferred);

  // Six problems: the negative counter, the repeated transaction, the numeric product, the empty
  // transaction, the text where a flag belongs and the entry that is an array. The counter falls
  // back to 1, and the first entry is kept.
  const engine::PendingPurchasesFile bad = engine::ParsePendingPurchases(
      R"({"next": -3, "pending": [{"product": "a", "tx": "T1"}, {"product": "a", "tx": "T1"}, {"product": 5, "tx": "T2"},
          {"product": "b", "tx": ""}, {"product": "c", "tx": "T3", "deferred": "yes"}, []]})",
      problems);
  EXPECT_EQ(bad.nextTransaction, 1u);
  ASSERT_EQ(bad.purchases.size(), 1u);
  EXPECT_EQ(bad.purchases[0].transactionID, "T1");
  EXPECT_EQ(problems.size(), 6u);
}

TEST(StoreCatalogTest, PricesAreWrittenInTheMarketsFormatOrWithTheCode) {
  EXPECT_EQ(engine::LocalizedPriceString(*engine::Decimal::Parse("0.99"), "USD"), "$0.99");
  EXPECT_EQ(engine::LocalizedPriceString(*engine::Decimal::Parse("4.99"), "XYZ"), "4.99 XYZ");
}

TEST_F(StoreTest, InitialisesOnALaterFrameWithTheConfiguredProductsTheCatalogueKnows) {
  auto store = NewRun();
  RecordingListener listener;
  engine::StoreConfiguration config = AllOf(store->LoadCatalog());
  // A product that the catalogue lacks is logged and skipped; it does not make the initialisation
  // fail.
  config.products.push_back({"unknown", engine::ProductType::Consumable, {}, {}});
  engine::ScopedLogCapture log;
  store->Initialize(listener, config);
  EXPECT_TRUE(listener.heard.empty());
  store->Update();
  EXPECT_EQ(listener.Take(), Strings{"initialized"});
  EXPECT_EQ(store->Products().size(), 3u);
  EXPECT_EQ(store->WithID("unknown"), nullptr);
  EXPECT_TRUE(log.Contains("\"unknown\" is not in the catalogue"));
  const engine::Product* noads = store->WithID("noads");
  ASSERT_NE(noads, nullptr);
  // The euro form has a decimal comma and the sign behind the amount. That affects only the
  // display string: the decimal price below keeps its point.
  EXPECT_EQ(noads->metadata.localizedPriceString, "4,99 \u20AC");
  EXPECT_EQ(noads->metadata.localizedPrice.ToString(), "4.99");
  EXPECT_EQ(noads->definition.storeIDs.at(0).id, "zindle_noads");
  EXPECT_EQ(store->WithID("odd")->metadata.localizedPriceString, "1.00 XYZ");
}

TEST_F(StoreTest, InitialisationFailsAsScriptedOrForWantOfProducts) {
  auto store = NewRun();
  RecordingListener listener;
  store->FailNextInitialization(engine::InitializationFailureReason::AppNotKnown);
  Init(*store, listener);
  EXPECT_EQ(listener.Take(), Strings{"init failed AppNotKnown"});
  EXPECT_FALSE(store->IsInitialized());

  // The script was used up: the next try succeeds.
  Init(*store, listener);
  EXPECT_EQ(listener.Take(), Strings{"initialized"});

  auto empty = NewRun();
  // Without a catalogue file the configuration built from it is empty too, which the store reports
  // as a failure and not as a success with no products.
  empty->SetCatalogFile((dir_ / "missing.json").string());
  engine::ScopedLogCapture log;
  Init(*empty, listener);
  EXPECT_EQ(listener.Take(), Strings{"init failed NoProductsAvailable"});
}

TEST_F(StoreTest, EachScriptedOutcomeReachesTheGameOnALaterFrame) {
  auto store = NewRun();
  RecordingListener listener;
  Init(*store, listener);
  listener.Take();
  struct Case {
    Store::Outcome outcome;
    Strings heard;
  };
  // The order matters for the numbers. The completed purchase takes T1, the cancelled and failed
  // ones take none, and so the deferred one gets T2.
  const Case cases[] = {
      {Store::Outcome::Completed(), {"process coins_small T1 Complete"}},
      {Store::Outcome::Cancelled(), {"failed coins_small UserCancelled"}},
      {Store::Outcome::Failed(PurchaseFailureReason::PaymentDeclined), {"failed coins_small PaymentDeclined"}},
      {Store::Outcome::Failed(PurchaseFailureReason::SignatureInvalid), {"failed coins_small SignatureInvalid"}},
      {Store::Outcome::Deferred(), {"failed coins_small ExistingPurchasePending T2"}},
  };
  for (const Case& c : cases) {
    store->ScriptNextPurchase(c.outcome);
    store->InitiatePurchase("coins_small");
    EXPECT_TRUE(listener.heard.empty());
    // The purchase counts as running from the call until the Update that reports it, which is what
    // blocks a second one.
    EXPECT_TRUE(store->IsPurchasing());
    store->Update();
    EXPECT_EQ(listener.Take(), c.heard);
    EXPECT_FALSE(store->IsPurchasing());
  }
  // The deferred one is kept for the next start; the completed one is consumed.
  ASSERT_EQ(store->Pending().size(), 1u);
  EXPECT_EQ(store->Pending()[0].transactionID, "T2");
  EXPECT_TRUE(store->Pending()[0].deferred);
}

TEST_F(StoreTest, OnePurchaseAtATimeAndOnlyProductsItSells) {
  auto store = NewRun();
  RecordingListener listener;
  // An attempt before initialisation is dropped and uses up no transaction: the first real
  // purchase below is still T1.
  store->InitiatePurchase("coins_small");
  store->Update();
  EXPECT_EQ(listener.Take(), Strings{});  // no listener yet: nobody hears it
  Init(*store, listener);
  listener.Take();
  store->InitiatePurchase("coins_small");
  // Refused because the purchase above has not been reported yet. All three answers arrive in the
  // same Update, in the order of the calls.
  store->InitiatePurchase("noads");
  store->InitiatePurchase("unknown");
  store->Update();
  EXPECT_EQ(listener.Take(), (Strings{"process coins_small T1 Complete", "failed noads ExistingPurchasePending",
                                      "failed unknown ProductUnavailable"}));
}

TEST_F(StoreTest, ADuplicateComesAsTheSameTransactionFailingAFrameLater) {
  auto store = NewRun();
  RecordingListener listener;
  Init(*store, listener);
  listener.Take();
  store->ScriptNextPurchase(Store::Outcome::DeliveredTwice());
  store->InitiatePurchase("coins_small");
  store->Update();
  // One Update brings only the first delivery. The repeat follows in the next one with the same
  // T1, so a game can recognise it by its transaction.
  EXPECT_EQ(listener.Take(), Strings{"process coins_small T1 Complete"});
  store->Update();
  EXPECT_EQ(listener.Take(), Strings{"failed coins_small DuplicateTransaction T1"});
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(StoreTest, PendingAndDeferredPurchasesSurviveARestartAndComeOnceEach) {
  {
    // The braces end this store's life before the next is created, as the end of a run would.
    auto store = NewRun();
    RecordingListener listener;
    Init(*store, listener);
    // Pending tells the store that the goods are not granted yet, so it must keep T1 and offer it
    // again.
    listener.answers["coins_small"] = PurchaseProcessingResult::Pending;
    store->InitiatePurchase("coins_small");
    store->Update();
    store->ScriptNextPurchase(Store::Outcome::Deferred());
    store->InitiatePurchase("noads");
    store->Update();
    EXPECT_EQ(listener.Take(), (Strings{"initialized", "process coins_small T1 Pending",
                                        "failed noads ExistingPurchasePending T2"}));
    EXPECT_EQ(store->Pending().size(), 2u);
  }
  {
    auto store = NewRun();
    RecordingListener listener;
    Init(*store, listener);
    // The first Update reports only the initialisation; kept purchases follow in the next, so the
    // game is ready before they arrive.
    EXPECT_EQ(listener.Take(), Strings{"initialized"});
    store->Update();
    // This listener has no scripted answers, so both purchases are completed and leave the list.
    EXPECT_EQ(listener.Take(), (Strings{"process coins_small T1 Complete", "process noads T2 Complete"}));
    EXPECT_TRUE(store->Pending().empty());
    // New transactions go on from where the last run stopped.
    store->InitiatePurchase("coins_small");
    store->Update();
    EXPECT_EQ(listener.Take(), Strings{"process coins_small T3 Complete"});
  }
  {
    auto store = NewRun();
    RecordingListener listener;
    Init(*store, listener);
    // This extra Update is where kept purchases would be delivered. Hearing only "initialized"
    // shows that the previous run removed them from disk as well.
    store->Update();
    EXPECT_EQ(listener.Take(), Strings{"initialized"});
  }
  // What the store did can be read back from the data directory.
  const std::string log = Read(Store::kLogFileName);
  // The log is searched as plain text, so the checks depend on its compact form, without spaces
  // after the colons.
  EXPECT_NE(log.find("\"event\":\"deferred\""), std::string::npos);
  EXPECT_NE(log.find("\"detail\":\"Pending\""), std::string::npos);
}

TEST_F(StoreTest, APurchaseGrantedLaterIsConfirmedAndNotDeliveredAgain) {
  {
    auto store = NewRun();
    RecordingListener listener;
    Init(*store, listener);
    listener.answers["coins_small"] = PurchaseProcessingResult::Pending;
    store->InitiatePurchase("coins_small");
    store->Update();
    ASSERT_EQ(store->Pending().size(), 1u);
    // A copy, because the product has to carry the transaction of the kept purchase for the
    // confirmation to be matched with it.
    engine::Product granted = *store->WithID("coins_small");
    granted.transactionID = store->Pending()[0].transactionID;
    store->ConfirmPendingPurchase(granted);
    EXPECT_TRUE(store->Pending().empty());
  }
  auto store = NewRun();
  RecordingListener listener;
  Init(*store, listener);
  // A purchase that was still on disk would arrive in this second Update, after the one inside
  // Init.
  store->Update();
  EXPECT_EQ(listener.Take(), Strings{"initialized"});
}

TEST_F(StoreTest, AnUnreadablePendingFileIsKeptAsideAndTheGoodEntriesStay) {
  // One good entry and one without a product. The good one must still be delivered under its own
  // T3.
  Write(Store::kPendingFileName, R"({"next": 4, "pending": [{"product": "noads", "tx": "T3"}, {"tx": 1}]})");
  auto store = NewRun();
  RecordingListener listener;
  engine::ScopedLogCapture log;
  Init(*store, listener);
  store->Update();
  EXPECT_EQ(listener.Take(), (Strings{"initialized", "process noads T3 Complete"}));
  EXPECT_TRUE(log.Contains("does not read, dropped"));
  // The file is set aside even though only one of its entries was bad.
  EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(Store::kPendingFileName) + ".bkp")));

  Write(Store::kPendingFileName, "not json");
  auto again = NewRun();
  Init(*again, listener);
  again->Update();
  EXPECT_EQ(listener.Take(), Strings{"initialized"});
  // The new backup replaces the earlier one and holds the unreadable text unchanged.
  EXPECT_EQ(Read(std::string(Store::kPendingFileName) + ".bkp"), "not json");
}

TEST_F(StoreTest, ADetachedListenerHearsNothingMore) {
  auto store = NewRun();
  RecordingListener listener;
  Init(*store, listener);
  listener.Take();
  // The purchase is under way when the listener leaves, so the next Update has a result but nobody
  // to tell.
  store->InitiatePurchase("coins_small");
  store->Detach(listener);
  store->Update();
  EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
