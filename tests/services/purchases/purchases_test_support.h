/*
 * Runs the purchase service against a real store object whose answers arrive only when a test
 * calls Step(). The fixture writes a catalogue into a temporary directory and points its stores
 * there, so they share saved transactions. Tests add listeners first and then call MakeManager(),
 * which hands them over and wakes the manager. Listener calls and the manager's signals go into
 * one log, so Take() shows their order relative to each other and empties the log for the next
 * phase.
 */
#pragma once
// The purchase tests' fixture: a fresh run with the reward tests' stand-in services, a store of
// its own over a catalogue and a data directory made for the test, and listeners and resolvers
// whose answers the test sets.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "gameplay/purchasing/a_purchase_listener.h"
#include "gameplay/purchasing/a_purchase_reward_resolver.h"
#include "core/reload/global_data.h"
#include "meta/rewards/reward_preset.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/sdk/store.h"
#include "services/purchases/iap_manager.h"
#include "tests/support/reward_test_support.h"

namespace purchases_test {

using Strings = std::vector<std::string>;
using zindle::Product;
using zindle::PurchaseFailureReason;
using zindle::PurchaseProcessingResult;

// Two consumables and one non-consumable. Tests use ids outside this list, such as "gems", for
// products the store does not know.
inline constexpr const char* kCatalog = R"({"products": [
  {"id": "coins_small", "type": "Consumable", "price": "0.99", "currency": "USD", "title": "Coins"},
  {"id": "coins_big", "type": "Consumable", "price": "4.99", "currency": "USD"},
  {"id": "noads", "type": "NonConsumable", "price": "4.99", "currency": "USD"}
]})";

// Answers each delivery as told and notes every call in the shared log.
class FakeListener : public zindle::APurchaseListener {
 public:
  std::string name = "L";
  std::set<std::string> ids;
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  bool idempotent = false;
  Strings* log = nullptr;

  void OnPurchaseInitiated(const std::string& id) override { Note("initiated " + id); }
  PurchaseProcessingResult ProcessPurchase(const Product& p) override {
    Note("process " + p.id());
    return answer;
  }
  void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
    Note("failed " + p.id() + " " + engine::ToString(r));
  }
  bool IsListeningToId(const std::string& id) const override { return ids.contains(id); }
  // Only notes the call and gives the set answer, so a test can tell a duplicate from an ordinary
  // "process" delivery.
  bool ProcessDuplicate(const Product& p) override {
    Note("duplicate " + p.id());
    return idempotent;
  }

 private:
  void Note(const std::string& what) {
    // A listener made without AddListener() has no log and stays silent.
    if (log != nullptr) log->push_back(name + " " + what);
  }
};

// Keeps a record of its own, unlike the listeners, so a test with two resolvers can see which one
// was asked. What it answers is set through the two flags.
class FakeResolver : public zindle::APurchaseRewardResolver {
 public:
  bool grants = true;
  bool idempotent = false;
  Strings heard;
  void OnPurchaseInitiated(const std::string& id) override { heard.push_back("initiated " + id); }
  bool OnPurchaseCompleted(const Product& p) override {
    heard.push_back("completed " + p.id());
    return grants;
  }
  void OnPurchaseFailed(const Product& p) override { heard.push_back("failed " + p.id()); }
  bool IsIdempotent() const override { return idempotent; }
};

class PurchasesTest : public reward_test::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "zindle-purchases-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so the directory's name can be
    // read only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The temporary stream closes at the end of this statement, so the catalogue is fully written
    // before a store is pointed at it.
    std::ofstream(dir / "products.json") << kCatalog;
    store = NewStore();
  }
  void TearDown() override {
    RewardTest::TearDown();
    std::error_code ec;
    // The error code overload does not throw, so a directory that cannot be removed does not
    // disturb the end of the test.
    std::filesystem::remove_all(dir, ec);
  }

  // Stores made here share the catalogue and the data directory. A second one therefore finds
  // transactions the first left pending, which lets a test play two runs of the game.
  std::unique_ptr<engine::Store> NewStore() {
    auto s = std::make_unique<engine::Store>();
    s->SetCatalogFile((dir / "products.json").string());
    s->SetDataDirectory(dir.string());
    return s;
  }

  // Call this before MakeManager(), which copies the list once; a listener added later is not
  // handed to that manager. The order of the calls is the order in which listeners are asked.
  FakeListener* AddListener(std::set<std::string> ids, const std::string& name = "L") {
    auto* listener = engine::GameObject::Create("listener " + name)->AddComponent<FakeListener>();
    listener->ids = std::move(ids);
    listener->name = name;
    listener->log = &log;
    listeners.push_back(listener);
    return listener;
  }

  // A manager over the test's store, woken with its listeners; the store answers on Step().
  zindle::IAPManager* MakeManager(bool waitForGame = false, bool initialize = true) {
    auto* go = engine::GameObject::Create("IAPManager");
    // The object stays inactive while it is set up, because waking the manager reads these fields
    // and may start the initialisation. Set on an active object, the store and the listeners would
    // come too late.
    go->SetActive(false);
    auto* m = go->AddComponent<zindle::IAPManager>();
    m->RegInGlobalManager = true;
    m->MoveUnderGlobalManager = false;
    m->StoreBackend = store.get();
    m->WaitForGameLoaded = waitForGame;
    m->InitializeOnAwake = initialize;
    for (FakeListener* l : listeners) m->PurchaseListeners.emplace_back(l);
    // The signals are connected before activation so that the first state change is logged too.
    m->OnStateChange().Connect(this, [this] { log.push_back("state"); });
    m->OnPurchaseResult().Connect(this, [this](const Product& p, bool ok, PurchaseFailureReason r) {
      log.push_back("result " + p.id() + (ok ? " ok" : std::string(" failed ") + engine::ToString(r)));
    });
    go->SetActive(true);
    return m;
  }
  // A rewards manager in the global data whose purchase presets are (product id, preset JSON).
  zindle::RewardsManager* RegisterPurchasePresets(const std::vector<std::pair<std::string, std::string>>& presets) {
    // The manager is found by way of the global data, so the asset, its type id and the list entry
    // all use the name "RewardsManager". Each preset is an asset of its own, tied to its product
    // id in PurchaseRewards.
    auto* rewards = engine::Resources::RegisterAsset("RewardsManager", std::make_unique<zindle::RewardsManager>());
    for (const auto& [productID, json] : presets) {
      auto* preset = engine::Resources::RegisterAsset("Rewards/" + productID, std::make_unique<zindle::RewardPreset>());
      preset->JsonText = json;
      rewards->PurchaseRewards.push_back({productID, preset});
    }
    zindle::GlobalData::RegisterTypeId<zindle::RewardsManager>("RewardsManager");
    auto data = std::make_unique<zindle::GlobalData>();
    data->RegisteredScriptableObjectList = std::vector<zindle::GlobalData::RegisteredScriptableObjectData>{
        {{"RewardsManager", ""}, engine::Ref<engine::ScriptableObject>(rewards)}};
    engine::Resources::RegisterAsset("GlobalData", std::move(data));
    return rewards;
  }

  void Step() { store->Update(); }
  Strings Take() {
    // A moved-from vector has no guaranteed content, so it is cleared to be sure the next phase
    // starts with an empty log.
    Strings out = std::move(log);
    log.clear();
    return out;
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::Store> store;
  std::vector<FakeListener*> listeners;
  Strings log;
};

}  // namespace purchases_test
