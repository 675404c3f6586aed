// The window-extensions service with the shop window: one shop at a time, and none blocked for good.

#include <gtest/gtest.h>

#include "tests/support/game_window_test_support.h"

namespace {

using namespace gamewindowtest;
using zindle::WindowDefinition;
using zindle::WindowDetailPtr;

// ---- the shop window ----

class ShopTest : public GameWindowTest {
 protected:
  // The definition is made before the manager starts and is then handed to the extensions as the
  // shop to open; it is the last one defined, so definitions.back() is "Shop". One frame runs and
  // the log is emptied, so a test begins with a settled manager. With one segment and no delay the
  // window's open and close stay pending until a test reports their end.
  void SetUp() override {
    GameWindowTest::SetUp();
    Define({.id = "Shop", .segments = 1, .framesDelay = 0});
    StartManager();
    MakeExtensions();
    extensions->ShopWindowDefinition = definitions.back();
    Frames(1);
    Take();
  }
  // Counts records in the manager's list, not calls to ShowShop. A shop that is still closing
  // stays in that list, so it counts as one until its close is reported.
  int ShopsOpen() const {
    int n = 0;
    for (const auto& record : manager->OpenedWindows) n += record->WindowDefinition->ID == "Shop" ? 1 : 0;
    return n;
  }
};

TEST_F(ShopTest, TwoCallsInARowOpenOneShopAndAfterItClosesTheNextCallOpensItAgain) {
  extensions->ShowShop(coins);
  // Asks with another currency on purpose: the request is dropped as a whole, so the open shop
  // keeps coins as its context and does not switch to gems.
  extensions->ShowShop(gems);
  EXPECT_EQ(ShopsOpen(), 1);
  WindowDetailPtr shop = extensions->ShopWindowDetail();
  ASSERT_NE(shop, nullptr);
  auto* window = dynamic_cast<windowtest::TestWindow*>(shop->WindowController());
  EXPECT_EQ(zindle::ContextAs<zindle::ABaseCurrencyDefinition>(window->lastContext), coins)
      << "the currency is the shop's context";

  // The opening is reported as ended first, so that the close below runs as an ordinary animated
  // close and remains unfinished until ReportClose.
  ReportOpen(shop);
  ASSERT_TRUE(manager->CloseWindow(shop));
  extensions->ShowShop(gems);
  EXPECT_EQ(ShopsOpen(), 1) << "still closing: still the one shop";
  ReportClose(shop);
  EXPECT_EQ(extensions->ShopWindowDetail(), nullptr);
  EXPECT_EQ(ShopsOpen(), 0);

  extensions->ShowShop(gems);
  EXPECT_EQ(ShopsOpen(), 1);
  window = dynamic_cast<windowtest::TestWindow*>(extensions->ShopWindowDetail()->WindowController());
  EXPECT_EQ(zindle::ContextAs<zindle::ABaseCurrencyDefinition>(window->lastContext), gems);
}

TEST_F(ShopTest, AShopThatDoesNotOpenIsNotRemembered) {
  extensions->ShopWindowDefinition = nullptr;
  extensions->ShowShop(coins);
  EXPECT_EQ(extensions->ShopWindowDetail(), nullptr);
  // The same service object is used again with a valid definition. Had the failed call left
  // anything behind, this second call would be taken for a repeat and open nothing.
  extensions->ShopWindowDefinition = definitions.back();
  extensions->ShowShop(coins);
  EXPECT_EQ(ShopsOpen(), 1);
}

TEST_F(ShopTest, AShopWhoseWindowWentAwayWithoutClosingDoesNotBlockTheNextOne) {
  extensions->ShowShop(coins);
  WindowDetailPtr shop = extensions->ShopWindowDetail();
  ASSERT_NE(shop, nullptr);
  // The record is handed to another window without the shop's close being told.
  shop->OnClosed.clear();
  // With its handlers cleared, this close reaches nobody. The null expected next therefore has to
  // come from the service looking at the record itself, not from a notification.
  manager->CloseWindowImmediately(shop);
  EXPECT_EQ(extensions->ShopWindowDetail(), nullptr);
  extensions->ShowShop(coins);
  EXPECT_EQ(ShopsOpen(), 1);
}

}  // namespace
