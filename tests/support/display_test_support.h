#pragma once
// The currency fixture (a fresh run, a root, "coins" double starting at 100 and "gems" int at 5)
// with frames of 0.02 s on the manual clock, no tweens, a fresh mixer and term tables, and
// helpers that build shown displays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_display/currency_controllers.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/localization/localizer.h"
#include "platform/tween/tween.h"
#include "tests/support/currency_test_support.h"

namespace display_test {

inline constexpr float kFrame = 0.02f;

class DisplayTest : public currency_test::CurrencyTest {
 protected:
  void SetUp() override {
    currency_test::CurrencyTest::SetUp();
    engine::TweenManager::Reset();
    engine::AudioMixer::ResetShared();
    engine::Localizer::ResetShared();
    engine::Random::InitState(7);
    player_->SetManualDelta(kFrame);
    coins->NormalSprite = "coin_normal";
    coins->LargeSprite = "coin_large";
    coins->TextColor = {1.0f, 0.8f, 0.0f, 1.0f};
    coins->IconColor = {1.0f, 1.0f, 0.0f, 1.0f};
    coins->BackgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
    coins->CurrencyTitleTerm = "Currency/Coins";
    gems->NormalSprite = "gem_normal";
  }

  void TearDown() override {
    engine::TweenManager::Reset();
    engine::AudioMixer::ResetShared();
    engine::Localizer::ResetShared();
    currency_test::CurrencyTest::TearDown();
  }

  void Frames(int n) { player_->RunFrames(n); }

  // A display of kind D with an amount text, a title and an icon on child objects, wired while
  // inactive and then activated; shown unless told otherwise.
  template <class D>
  D* MakeDisplay(const std::string& name = "display", bool show = true) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* amount = engine::GameObject::Create("amount", go->GetTransform())->AddComponent<engine::Text>();
    auto* title = engine::GameObject::Create("title", go->GetTransform())->AddComponent<engine::Text>();
    auto* icon = engine::GameObject::Create("icon", go->GetTransform())->AddComponent<engine::Image>();
    auto* background = go->AddComponent<engine::Image>();
    D* display = go->AddComponent<D>();
    display->TextField = amount;
    display->TitleField = title;
    display->CurrencyImage = icon;
    display->Background = background;
    go->SetActive(true);
    if (show) display->OnShowView(nullptr);
    return display;
  }

  static std::string TextOf(const zindle::CurrencyDisplay* d) { return d->TextField->text(); }
};

}  // namespace display_test
