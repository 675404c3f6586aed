// The no-ads button: there only while the no-ads pack can be bought, and gone at once when the
// removal is bought while it is shown.

#include "interface/buttons/no_ads_button.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/ads/i_ad_remover.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/ui/button.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/loaded_save_data.h"

namespace {

using FakeRemover = purchasing_test::FakeAdRemover;

// Holds the current remover outside the fixture, because the locator's lambda captures nothing.
// Returned by reference, so a test can swap in null to play a game without a remover.
FakeRemover*& Remover() {
  static FakeRemover* remover = nullptr;
  return remover;
}

class NoAdsButtonTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    Load();
    Remover() = &remover;
    zindle::IAdRemover::SetLocator([]() -> zindle::IAdRemover* { return Remover(); });
    service = engine::GameObject::Create("purchasing")->AddComponent<purchasing_test::FakePurchasing>();
    zindle::AGame::RegisterService<zindle::IPurchasingManager>(service);
    // The store has to be ready and sell the product; the tests later take these conditions away
    // one at a time.
    service->initialized = true;
    service->Add("zindle.noads", "4.99", "USD");
    auto* go = engine::GameObject::Create("NoAdsButton");
    button = go->AddComponent<zindle::NoAdsButton>();
    button->Button = go->AddComponent<engine::Button>();
  }
  void TearDown() override {
    // The remover is a member of this fixture, so the locator and the static pointer must let go
    // of it before the fixture ends.
    zindle::IAdRemover::SetLocator(nullptr);
    Remover() = nullptr;
    LoadedSaveDataTest::TearDown();
  }
  bool ShownAfterShow() {
    // An earlier refusal leaves the object switched off. Switching it on first makes the result
    // depend on this OnShowView() alone.
    button->GetGameObject()->SetActive(true);
    button->OnShowView(nullptr);
    return button->GetGameObject()->activeSelf();
  }

  FakeRemover remover;
  purchasing_test::FakePurchasing* service = nullptr;
  zindle::NoAdsButton* button = nullptr;
};

// Breaks one condition at a time and restores it before the next, so each refusal has a single
// cause. The product is set back before the store is made unready, and the removal flag is cleared
// before the remover goes.
TEST_F(NoAdsButtonTest, IsThereOnlyWhileThePackCanBeBought) {
  EXPECT_TRUE(ShownAfterShow());
  remover.product.clear();
  EXPECT_FALSE(ShownAfterShow()) << "no product named";
  remover.product = "zindle.other";
  EXPECT_FALSE(ShownAfterShow()) << "the store does not sell it";
  remover.product = "zindle.noads";
  service->initialized = false;
  EXPECT_FALSE(ShownAfterShow()) << "the store is not ready";
  service->initialized = true;
  zindle::SaveData::AppData()->SetHasRemoveAds(true);
  EXPECT_FALSE(ShownAfterShow()) << "adverts are removed";
  zindle::SaveData::AppData()->SetHasRemoveAds(false);
  Remover() = nullptr;
  EXPECT_FALSE(ShownAfterShow()) << "no ad remover";
}

TEST_F(NoAdsButtonTest, ARemovalBoughtWhileItIsShownHidesIt) {
  ASSERT_TRUE(ShownAfterShow());
  remover.removed.Emit();
  EXPECT_FALSE(button->GetGameObject()->activeSelf());
  // Hidden, it no longer listens.
  button->GetGameObject()->SetActive(true);
  button->OnHideView(nullptr);
  remover.removed.Emit();
  EXPECT_TRUE(button->GetGameObject()->activeSelf());
  // Proves the disconnection itself, not just that the handler had no effect.
  EXPECT_EQ(remover.removed.Count(), 0);
}

}  // namespace
