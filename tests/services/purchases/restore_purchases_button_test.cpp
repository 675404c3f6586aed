// The restore button: pressable exactly while the store is ready and idle, and a restore only on
// Apple platforms.

#include "services/purchases/restore_purchases_button.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/ui/button.h"
#include "tests/services/purchases/purchases_test_support.h"

namespace purchases_test {
namespace {

class RestorePurchasesButtonTest : public PurchasesTest {
 protected:
  // The test switches to an Apple platform. Resetting it here rather than at the end of the test
  // also covers a run stopped early by a failed assertion.
  void TearDown() override {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    PurchasesTest::TearDown();
  }
};

TEST_F(RestorePurchasesButtonTest, IsPressableWhileTheStoreIsReadyAndIdleAndRestoresOnApplePlatformsOnly) {
  AddListener({"coins_small"});
  // The manager exists before the button component does, so the button can read its state as soon
  // as it is added.
  zindle::IAPManager* m = MakeManager();
  auto* go = engine::GameObject::Create("restore");
  auto* button = go->AddComponent<engine::Button>();
  go->AddComponent<zindle::RestorePurchasesButton>();
  EXPECT_FALSE(button->interactable()) << "not initialised";
  Step();
  // Nothing is called on the restore button between the steps; it follows the manager's state
  // changes by itself, off during a purchase and on again afterwards.
  EXPECT_TRUE(button->interactable());
  ASSERT_TRUE(m->InitiatePurchase("coins_small"));
  EXPECT_FALSE(button->interactable()) << "a purchase runs";
  Step();
  EXPECT_TRUE(button->interactable());

  // The button is pressable on Android as well, but the click starts nothing there. The same click
  // after the switch starts a restore, which lasts until the store's next step.
  button->onClick().Invoke();
  EXPECT_FALSE(m->RestoringTransactions()) << "no restore on Android";
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  button->onClick().Invoke();
  EXPECT_TRUE(m->RestoringTransactions());
  Step();
  EXPECT_FALSE(m->RestoringTransactions());
}

}  // namespace
}  // namespace purchases_test
