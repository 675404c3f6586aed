#pragma once
// The fly-in fixture (a run with coins as a double currency and gems as an int one, frames of
// 0.02 s) with a shown dynamic overlay over it: coins on the left, gems on the right, a global
// fly-in on the overlay's object, and an item template whose group starts transparent.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "economy/flyin/multi_currency_chunks_manager.h"
#include "interface/overlay/dynamic_currency_overlay.h"
#include "meta/game_windows/window_extensions.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "tests/support/flyin_test_support.h"

namespace overlay_test {

using State = zindle::DynamicCurrencyOverlayItem::State;
using Item = zindle::DynamicCurrencyOverlayItem;

inline const char* NameOf(State s) {
  static const char* names[] = {"Hidden", "Showing", "Visible", "HideTimeOut", "Hiding"};
  return names[static_cast<int>(s)];
}

// Where the item template puts its pieces.
inline constexpr float kAnimatedX = 3.0f;
inline const glm::vec3 kTargetOffset{1.0f, 2.0f, 0.0f};

class OverlayTest : public flyin_test::FlyinTest {
 protected:
  void SetUp() override {
    FlyinTest::SetUp();
    MakeCurrency();
    itemTemplate = engine::Resources::RegisterTemplate("overlay/item", [](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      auto* group = root.AddComponent<engine::CanvasGroup>();
      group->SetAlpha(0.0f);
      auto* animated = engine::RectTransform::Create("animated", root.GetTransform());
      animated->SetAnchoredPosition({kAnimatedX, 0.0f});
      auto* target = engine::GameObject::Create("target", animated->GetTransform());
      target->GetTransform()->SetLocalPosition(kTargetOffset);
      auto* display = engine::GameObject::Create("display", animated->GetTransform());
      auto* amount = engine::GameObject::Create("amount", display->GetTransform())->AddComponent<engine::Text>();
      auto* icon = engine::GameObject::Create("icon", display->GetTransform())->AddComponent<engine::Image>();
      auto* controller = display->AddComponent<zindle::GlobalCurrencyController>();
      controller->TextField = amount;
      controller->CurrencyImage = icon;
      auto* button = root.AddComponent<engine::Button>();
      auto* animator = root.AddComponent<engine::Animator>();
      auto* item = root.AddComponent<Item>();
      item->CurrencyController = controller;
      item->Button = button;
      item->animator = animator;
      item->CanvasGroup = group;
      item->AnimatedTransform = animated;
      item->SetAnimationTarget(target->GetTransform());
    });
  }

  // The overlay with its containers and fly-in, woken and (unless told otherwise) shown.
  zindle::DynamicCurrencyOverlay* MakeOverlay(bool show = true) {
    engine::GameObject* go = overlay->GetGameObject();
    go->SetActive(false);
    left = engine::RectTransform::Create("left", go->GetTransform())->GetTransform();
    right = engine::RectTransform::Create("right", go->GetTransform())->GetTransform();
    group = go->AddComponent<engine::CanvasGroup>();
    chunks = go->AddComponent<zindle::GlobalMultiCurrencyChunksManager>();
    chunks->AdditionPoolUniqueID = "overlay_add";
    chunks->AdditionChunkPrefab = displayChunkTemplate;
    chunks->SubtractionPoolUniqueID = "overlay_sub";
    chunks->SubtractionChunkPrefab = chunkTemplate;
    dyn = go->AddComponent<zindle::DynamicCurrencyOverlay>();
    dyn->LeftParentTransform = left;
    dyn->RightParentTransform = right;
    dyn->CanvasGroup = group;
    dyn->OverlayItemPrefab = itemTemplate;
    dyn->MultiCurrencyChunksManager = chunks;
    dyn->LeftCurrencies.emplace_back(coins);
    dyn->RightCurrencies.emplace_back(gems);
    go->SetActive(true);
    if (show) dyn->OnShowView(nullptr);
    return dyn;
  }

  // The window-extensions service, registered and started, linked to the overlay when given one.
  zindle::WindowExtensions* MakeExtensions(zindle::ACurrencyOverlay* linked) {
    engine::GameObject* go = engine::GameObject::Create("WindowExtensions");
    go->SetActive(false);
    auto* extensions = go->AddComponent<zindle::WindowExtensions>();
    extensions->RegInGlobalManager = true;
    extensions->MoveUnderGlobalManager = false;
    if (linked != nullptr) extensions->SetCurrencyOverlay(linked);
    go->SetActive(true);
    Frames(1);
    return extensions;
  }

  // The active item of the currency, none when there is none.
  Item* ItemOf(const zindle::ABaseCurrencyDefinition* currency) const {
    for (const auto& ref : dyn->ActiveItems) {
      Item* item = ref.Get();
      if (item != nullptr && item->CurrencyController->CurrencyDefinition() == currency) return item;
    }
    return nullptr;
  }

  // The coins item, requested as a window with coins does it (announced, then set).
  Item* RequestCoins() {
    dyn->WillRequireCurrencies(Coins());
    dyn->SetWindowCurrencies(Coins());
    return ItemOf(coins);
  }

  zindle::OptionalCurrencyList Coins() const { return zindle::CurrencyDefinitionList{coins}; }
  static zindle::OptionalCurrencyList NoCurrencies() { return zindle::CurrencyDefinitionList{}; }

  // Frames of 0.02 s until that much time has passed on the unscaled clock.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / display_test::kFrame))); }
  double Now() const { return player_->RealtimeExact(); }

  // Runs frame by frame until the item reaches the state (at most 10 s); answers the time it took.
  double Until(const Item* item, State state) {
    const double start = Now();
    for (int i = 0; i < 500 && item->CurrentState() != state; ++i) Frames(1);
    EXPECT_EQ(NameOf(item->CurrentState()), NameOf(state));
    return Now() - start;
  }

  static float Alpha(const Item* item) { return item->CanvasGroup->alpha(); }
  static float OffsetY(const Item* item) { return item->AnimatedTransform->anchoredPosition().y; }

  // A credit of coins that flies in from the left.
  void CreditCoins(double amount, std::optional<glm::vec3> from = glm::vec3(-5.0f, 0.0f, 0.0f)) {
    currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, amount), zindle::DirtyFlag::Manual).Animate(from, 0.0f);
  }

  engine::ScopedLogCapture logs;
  engine::Template* itemTemplate = nullptr;
  engine::Transform* left = nullptr;
  engine::Transform* right = nullptr;
  engine::CanvasGroup* group = nullptr;
  zindle::GlobalMultiCurrencyChunksManager* chunks = nullptr;
  zindle::DynamicCurrencyOverlay* dyn = nullptr;
};

}  // namespace overlay_test
