#pragma once
// The display fixture with chunk templates, a counter to fly to and a recorder of the display
// values a pocket moves through. Frames are 0.02 s of real time each.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/pools/i_pooled_object.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency_display/currency_display.h"
#include "economy/flyin/currency_chunk.h"
#include "platform/engine/resources.h"
#include "tests/support/display_test_support.h"

namespace flyin_test {

// Notes the real time of each take-out of a chunk object from its pool.
class SpawnRecorder : public engine::Behaviour, public zindle::IPooledObject {
 public:
  std::vector<double>* log = nullptr;
  void OnTakenOut() override {
    if (log != nullptr) log->push_back(engine::Player::Current()->RealtimeExact());
  }
  void OnWillRecycle() override {}
};

class FlyinTest : public display_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A chunk of the single-currency managers and of spends: a CurrencyChunk with icon and text.
    chunkTemplate = engine::Resources::RegisterTemplate("chunks/single", [this](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      auto* icon = engine::GameObject::Create("icon", root.GetTransform())->AddComponent<engine::Image>();
      auto* value = engine::GameObject::Create("value", root.GetTransform())->AddComponent<engine::Text>();
      auto* chunk = root.AddComponent<zindle::CurrencyChunk>();
      chunk->Icon = icon;
      chunk->Value = value;
      root.AddComponent<SpawnRecorder>()->log = &spawns;
    });
    // A credit chunk of the multi-currency manager: a currency display.
    displayChunkTemplate = engine::Resources::RegisterTemplate("chunks/display", [this](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      auto* icon = engine::GameObject::Create("icon", root.GetTransform())->AddComponent<engine::Image>();
      auto* value = engine::GameObject::Create("value", root.GetTransform())->AddComponent<engine::Text>();
      auto* display = root.AddComponent<zindle::CurrencyDisplay>();
      display->CurrencyImage = icon;
      display->TextField = value;
      root.AddComponent<SpawnRecorder>()->log = &spawns;
    });
    // Not an interface object: it has no rect transform.
    plainTemplate = engine::Resources::RegisterTemplate("chunks/plain", [this](engine::GameObject& root) {
      root.AddComponent<zindle::CurrencyChunk>();
      root.AddComponent<SpawnRecorder>()->log = &spawns;
    });
    overlay = engine::RectTransform::Create("overlay");
    counter = engine::RectTransform::Create("counter", overlay->GetTransform());
    counter->GetTransform()->SetPosition({10.0f, 20.0f, 0.0f});
  }

  // The currency service over both currencies, and their pockets.
  void MakeCurrency() {
    currency = MakeManager({coins, gems});
    coinsPocket = currency->GetDoubleCurrencyPocket("coins");
    gemsPocket = currency->GetIntCurrencyPocket("gems");
  }

  // Every change of the pocket's display value, as the difference it made.
  template <class T>
  void Record(zindle::ACurrencyPocketT<T>* pocket) {
    pocket->SignalOnCurrencyDisplayValueChange().Connect(
        this, [this](zindle::ACurrencyPocketT<T>*, zindle::CurrencyChangeOf<T> c) {
          steps.push_back(static_cast<double>(c.CurrentValue) - static_cast<double>(c.PreviousValue));
        });
  }

  // Runs until no chunk is on its way (at most 10 s).
  template <class M>
  void Settle(M* manager) {
    for (int i = 0; i < 500 && (manager->PendingAdditionCount() > 0 || manager->ChunksInFlight() > 0); ++i) Frames(1);
    ASSERT_EQ(manager->PendingAdditionCount(), 0);
    ASSERT_EQ(manager->ChunksInFlight(), 0);
  }

  static std::vector<double> Repeat(int n, double size) { return std::vector<double>(static_cast<std::size_t>(n), size); }
  static std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  static double Sum(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return s;
  }
  // The active chunk objects under the overlay.
  int ActiveChunks() const {
    int n = 0;
    for (engine::Transform* child : overlay->GetTransform()->children()) {
      if (child->GetGameObject()->activeSelf() && child->GetGameObject()->GetComponent<SpawnRecorder>()) ++n;
    }
    return n;
  }

  zindle::CurrencyManager* currency = nullptr;
  zindle::CurrencyPocketDouble* coinsPocket = nullptr;
  zindle::CurrencyPocketInt* gemsPocket = nullptr;
  engine::Template* chunkTemplate = nullptr;
  engine::Template* displayChunkTemplate = nullptr;
  engine::Template* plainTemplate = nullptr;
  engine::RectTransform* overlay = nullptr;
  engine::RectTransform* counter = nullptr;
  std::vector<double> spawns;
  std::vector<double> steps;
};

}  // namespace flyin_test
