/*
 * Checks the smaller parts around the flying chunks: the promise, the wrapper that relays currency
 * changes to listeners, and the window position translator. The promise tests log the order of
 * callbacks attached before, during and after resolving. The wrapper tests keep every relayed
 * amount next to the display value, since the wrapper passes on whole units and leaves it to the
 * listener to move the counter by them. The translator test builds a small window manager first,
 * because the translator takes its camera from there.
 */
#include <optional>
#include <string>
#include <vector>

#include "economy/flyin/promise.h"
#include "economy/flyin/wallet_chunks_wrapper.h"
#include "economy/flyin/window_position_translator.h"
#include "platform/engine/camera.h"
#include "tests/economy/flyin/flyin_test_support.h"
#include "view/translators/camera_conversions.h"
#include "view/translators/camera_position_translator.h"
#include "view/windows/window_manager.h"

namespace flyin_test {
namespace {

using zindle::DirtyFlag;

// ---- promise ----

TEST(PromiseTest, ResolvesOnceAndRunsCallbacksInOrderWhenAttachedBeforeOrAfter) {
  auto p = zindle::Promise<int>::Create();
  std::vector<std::string> log;
  // Both callbacks are attached before the value exists, so they wait for Resolve and then run in
  // the order of attaching.
  p.Then([&](const int& v) { log.push_back("then " + std::to_string(v)); });
  p.Finally([&] {
    log.push_back("finally");
    // Attached while resolving: runs at once, after the value is set.
    p.Then([&](const int& v) { log.push_back("late " + std::to_string(v)); });
  });
  EXPECT_FALSE(p.IsResolved());
  p.Resolve(4);
  // The second Resolve is ignored: the value stays 4 and no callback runs again.
  p.Resolve(9);
  EXPECT_EQ(p.Value(), 4);
  p.Then([&](const int& v) { log.push_back("after " + std::to_string(v)); });
  EXPECT_EQ(log, (std::vector<std::string>{"then 4", "finally", "late 4", "after 4"}));

  // A default-made promise is empty. It converts to false, and attaching to it or resolving it
  // does nothing, so the log keeps its four entries.
  zindle::Promise<int> none;
  EXPECT_FALSE(static_cast<bool>(none));
  none.Then([&](const int&) { log.push_back("never"); });
  none.Resolve(1);
  EXPECT_FALSE(none.IsResolved());
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(zindle::Promise<int>::Resolved(3).IsResolved());
}

// ---- wrapper ----

class WalletChunksWrapperTest : public FlyinTest {
 protected:
  void SetUp() override {
    FlyinTest::SetUp();
    currency = MakeManager({coins, gems});
    engine::GameObject* go = engine::GameObject::Create("wrapper");
    go->SetActive(false);
    wrapper = go->AddComponent<zindle::WalletChunksWrapper>();
    // Activated only once the component is in place; linking the wallet and showing the wrapper
    // follow, as no request is relayed while it is hidden.
    go->SetActive(true);
    wrapper->SetWalletAndCurrency(currency->GlobalWallet(), coins);
    wrapper->OnShowView(nullptr);
    wrapper->OnCurrencyChanged.Add(
        engine::Event<int, std::optional<glm::vec3>, zindle::ABaseCurrencyDefinition*>::Handler(
            this, 1, [this](int delta, std::optional<glm::vec3> from, zindle::ABaseCurrencyDefinition* d) {
              relayed.push_back(delta);
              froms.push_back(from);
              // Checked on every relayed change: the listener receives the definition the wrapper
              // holds at that moment.
              EXPECT_EQ(d, wrapper->CurrencyDefinition());
            }));
  }
  zindle::CurrencyManager* currency = nullptr;
  zindle::WalletChunksWrapper* wrapper = nullptr;
  // Filled together with froms, one entry per relayed change, so equal indexes belong to the same
  // event.
  std::vector<int> relayed;
  std::vector<std::optional<glm::vec3>> froms;
};

TEST_F(WalletChunksWrapperTest, RelaysAnimateRequestsWhileShownAndLetsTheListenerMoveTheCounter) {
  auto* pocket = currency->GetDoubleCurrencyPocket("coins");
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 30.0), DirtyFlag::OnEndOfFrame)
      .Animate(glm::vec3(1.0f, 2.0f, 3.0f), 0.5f);
  EXPECT_EQ(relayed, (std::vector<int>{30}));
  EXPECT_EQ(froms.back(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 100.0) << "the relay itself moves no whole unit";
  // The listener's part of the bargain: it reports the units it has finished showing, and only
  // then does the counter go from 100 to 130.
  wrapper->UpdateCurrency(30);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 130.0);

  // A fractional credit: the listener gets the whole units, the rest goes to the counter now.
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 2.75), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  EXPECT_EQ(relayed.back(), 2);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 130.75);
  // The listener was given 2 of the 2.75, and the 0.75 is already on the counter. Adding the 2
  // gives 132.75, exactly the real value.
  wrapper->UpdateCurrency(2);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), pocket->Value());

  // Spends are relayed and move nothing.
  currency->SpendCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.5), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  // The fraction is cut toward zero, so a spend of 1.5 arrives as -1 and not as -2. The counter
  // stays at 132.75 although the real value has dropped.
  EXPECT_EQ(relayed.back(), -1);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 132.75);

  wrapper->OnHideView(nullptr);
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.0), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  // The three entries are 30, 2 and -1; the credit made after hiding adds none.
  EXPECT_EQ(relayed.size(), 3u) << "nothing while hidden";
}

TEST_F(WalletChunksWrapperTest, ADefinitionOfTheOtherKindIsAnInvalidCastOnlyWhenSomeoneListens) {
  wrapper->SetCurrencyDefinition(gems);
  EXPECT_EQ(wrapper->CurrencyPocket(), currency->GetCurrencyPocket(coins)) << "the pocket stays";
  // Made outside the throw check, so the exception can only come from Animate. The coins pocket is
  // still linked while the definition is gems, and that mismatch is what the cast trips over.
  auto entry = currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.0), DirtyFlag::OnEndOfFrame);
  EXPECT_THROW(entry.Animate(std::nullopt, 0.0f), std::bad_cast);
  // Without listeners the wrapper never reaches the cast, so the same entry can be animated with
  // the mismatch still in place.
  wrapper->OnCurrencyChanged.Clear();
  EXPECT_NO_THROW(entry.Animate(std::nullopt, 0.0f));
}

// ---- window position translator ----

TEST_F(FlyinTest, WindowPositionTranslatorUsesTheWindowManagersRootCamera) {
  engine::GameObject* windows = engine::GameObject::Create("Windows");
  windows->SetActive(false);
  auto* camera = windows->AddComponent<engine::Camera>();
  auto* manager = windows->AddComponent<zindle::WindowManager>();
  // Registers this window manager globally, so that the translator created later can find it and
  // its camera.
  manager->RegInGlobalManager = true;
  manager->MoveUnderGlobalManager = false;
  manager->TopUI = engine::RectTransform::Create("TopUI", windows->GetTransform());
  manager->MainUI = engine::RectTransform::Create("MainUI", windows->GetTransform());
  manager->BottomUI = engine::RectTransform::Create("BottomUI", windows->GetTransform());
  windows->SetActive(true);
  Frames(1);
  ASSERT_EQ(manager->RootCamera(), camera);

  // Must come after the window manager is active: the translator already holds the camera on the
  // line after its creation, with no frame in between.
  auto* translator = engine::GameObject::Create("translator")->AddComponent<zindle::WindowPositionTranslator>();
  EXPECT_EQ(translator->Camera.Get(), camera);
  EXPECT_EQ(zindle::AGame::Service<zindle::WindowPositionTranslator>(), translator);
  EXPECT_EQ(zindle::AGame::Service<zindle::CameraPositionTranslator>(), nullptr) << "under its own class only";
  const glm::vec3 world{1.0f, 2.0f, 5.0f};
  // The expected value uses the same camera directly, so the test pins down which camera is used
  // and not the projection itself.
  EXPECT_EQ(translator->WorldToScreen(world), zindle::CameraConversions::WorldToScreen(camera, world));
}

}  // namespace
}  // namespace flyin_test
