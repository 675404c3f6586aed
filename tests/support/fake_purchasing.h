/*
 * Lets a test play the store by hand. The fake service answers from public fields, notes each
 * purchase request and emits nothing itself, so a test that changes a field must also emit
 * stateChange or result for listeners to notice. PurchasingTest puts the service on a game object
 * and registers it, which lets code under test reach it through the interface.
 */
#pragma once
// A purchase service whose state the test sets by hand, registered under IPurchasingManager, an
// ad remover that only tells, and a fixture with a game root and a stepped player around it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/ads/i_ad_remover.h"
#include "gameplay/root/i_purchasing_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace purchasing_test {

// Removing the adverts only raises the signal.
class FakeAdRemover : public zindle::IAdRemover {
 public:
  std::string product = "zindle.noads";
  engine::Signal<> removed;
  const std::string& RemoveAdsProduct() const override { return product; }
  engine::Signal<>& AdsRemovedSignal() override { return removed; }
  void RemoveAdsForGood() override { removed.Emit(); }
};

class FakePurchasing : public engine::Behaviour, public zindle::IPurchasingManager {
 public:
  bool initialized = false;
  bool restoring = false;
  std::string current;
  std::vector<zindle::Product> products;
  std::vector<std::string> asked;

  bool Initialized() const override { return initialized; }
  engine::Signal<>& OnStateChange() override { return stateChange; }
  const std::string& CurrentPurchaseID() const override { return current; }
  zindle::PurchaseResultSignal& OnPurchaseResult() override { return result; }
  // Gives null until `initialized` is set, even for products already added. With duplicate ids the
  // first one added wins. The pointer goes into the vector, so a later Add may leave it dangling.
  const zindle::Product* GetProduct(const std::string& id) const override {
    if (!initialized) return nullptr;
    for (const zindle::Product& p : products) {
      if (p.id() == id) return &p;
    }
    return nullptr;
  }
  // Only records the id, repeats included, and leaves `current` unchanged; the outcome is for the
  // test to emit through `result`.
  bool InitiatePurchase(const std::string& id) override {
    asked.push_back(id);
    return false;
  }
  bool RestoringTransactions() const override { return restoring; }
  void RestoreTransactions() override {}

  // The price has to parse as a decimal. Add("gold", "1.99", "USD") gives the price string "1.99
  // USD" and, with no title passed, the title "gold title".
  void Add(const std::string& id, const char* price, const char* iso, const std::string& title = "") {
    zindle::Product p;
    p.definition.id = id;
    p.metadata.localizedTitle = title.empty() ? id + " title" : title;
    p.metadata.localizedDescription = id + " description";
    p.metadata.localizedPrice = *engine::Decimal::Parse(price);
    p.metadata.isoCurrencyCode = iso;
    p.metadata.localizedPriceString = std::string(price) + " " + iso;
    products.push_back(p);
  }

  engine::Signal<> stateChange;
  zindle::PurchaseResultSignal result;
};

class PurchasingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    service = engine::GameObject::Create("purchasing")->AddComponent<FakePurchasing>();
    zindle::AGame::RegisterService<zindle::IPurchasingManager>(service);
  }
  void TearDown() override {
    player.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  std::unique_ptr<engine::Player> player;
  // Borrowed from its game object and set anew by each SetUp.
  FakePurchasing* service = nullptr;
};

}  // namespace purchasing_test
