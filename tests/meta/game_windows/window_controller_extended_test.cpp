// The extended window controller frame by frame: the overlay currencies a window in front tells,
// through the window-extensions service, and its sounds.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/audio/audio_mixer.h"
#include "tests/support/game_window_test_support.h"

namespace {

using namespace gamewindowtest;
using zindle::CurrencyDefinitionList;
using zindle::OptionalCurrencyList;
using zindle::WindowControllerExtended;
using zindle::WindowDefinition;
using zindle::WindowDetailPtr;

// ---- overlay currencies ----

class ExtendedWindowTest : public GameWindowTest {
 protected:
  // Makes a definition whose controller gets its currencies when the window is built, hence the
  // capture by value. nullopt means no list and is told as "null"; an empty list is told as a list
  // without entries. The default of -1 segments opens without an animation to wait for.
  WindowDefinition* DefineExtended(const std::string& id, OptionalCurrencyList currencies, int segments = -1) {
    return Define({.id = id, .segments = segments, .framesDelay = 0,
                   .makeController = [currencies](engine::GameObject& root) {
                     auto* window = root.AddComponent<WindowControllerExtended>();
                     window->OverlayCurrencies = currencies;
                     return window;
                   }});
  }
  // Swaps the record for an empty one, so consecutive checks do not see each other's calls.
  Log Calls() { return std::exchange(overlay->calls, {}); }
};

TEST_F(ExtendedWindowTest, TheWindowInFrontTellsTheOverlayItsCurrenciesAtOpeningAndOpened) {
  WindowDefinition* shop = DefineExtended("Shop", CurrencyDefinitionList{coins, gems});
  WindowDefinition* plain = DefineExtended("Plain", std::nullopt);
  StartManager();
  MakeExtensions();
  // The service does its start in this frame; without it "set:null" would mix with the calls of
  // the first window.
  Frames(1);
  EXPECT_EQ(Calls(), (Log{"set:null"})) << "the service clears the overlay when it starts";

  WindowDetailPtr a = manager->OpenWindowOnRoot(shop);
  // Focus comes after the change to Opening and runs the hook again, still Opening.
  EXPECT_EQ(Calls(), (Log{"will:coins,gems", "set:coins,gems"}));

  // The plain window takes the focus and must tell its missing list too, or the shop's currencies
  // would stay on the overlay.
  WindowDetailPtr b = manager->OpenWindowOnRoot(plain);
  EXPECT_EQ(Calls(), (Log{"will:null", "set:null"})) << "the window below, losing focus, tells nothing";

  manager->CloseWindow(b);
  // Only the window with focus speaks: the closing one has lost it, the one below is Opened again.
  EXPECT_EQ(Calls(), (Log{"set:coins,gems"}));
  // The closing window has lost the focus and none below gains it, so the last list told stays as
  // it is.
  manager->CloseWindow(a);
  EXPECT_EQ(Calls(), Log{});
}

TEST_F(ExtendedWindowTest, AnAnimatedOpeningTellsAtOpeningAndAgainOnceOpened) {
  // The one segment holds the window in Opening until ReportOpen, which separates the "will" call
  // from the "set" call by several frames.
  WindowDefinition* shop = DefineExtended("Shop", CurrencyDefinitionList{coins}, 1);
  StartManager();
  MakeExtensions();
  Frames(1);
  // Throws away the clearing call from the service's start.
  Calls();
  WindowDetailPtr a = manager->OpenWindowOnRoot(shop);
  EXPECT_EQ(Calls(), (Log{"will:coins"}));
  Frames(3);
  EXPECT_EQ(Calls(), Log{}) << "nothing while it animates";
  ReportOpen(a);
  EXPECT_EQ(Calls(), (Log{"set:coins"}));
}

TEST_F(ExtendedWindowTest, WithoutTheServiceOrItsOverlayNothingIsTold) {
  WindowDefinition* shop = DefineExtended("Shop", CurrencyDefinitionList{coins});
  StartManager();
  WindowDetailPtr a = manager->OpenWindowOnRoot(shop);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->State(), zindle::WindowDetail::WindowState::Opened);
  manager->CloseWindow(a);

  // The second half has a service without an overlay. The window must still reach Opened, and the
  // direct call at the end must simply return.
  MakeExtensions(false);
  Frames(1);
  a = manager->OpenWindowOnRoot(shop);
  EXPECT_EQ(a->State(), zindle::WindowDetail::WindowState::Opened);
  extensions->IndicateOnNotEnoughCurrency(coins);
}

TEST_F(ExtendedWindowTest, TheServiceForwardsEachCallToTheOverlay) {
  StartManager();
  MakeExtensions();
  Frames(1);
  Calls();
  extensions->SetRequiredCurrencies(CurrencyDefinitionList{gems});
  // Empty but present: the overlay must get a list with no entries, which the log tells apart from
  // "will:null".
  extensions->WillRequireCurrencies(CurrencyDefinitionList{});
  extensions->IndicateOnNotEnoughCurrency(coins);
  EXPECT_EQ(Calls(), (Log{"set:gems", "will:", "lacks:coins"}));
}

// ---- sounds ----

TEST_F(ExtendedWindowTest, OpeningAndClosingSoundsPlayOnceAtFullVolume) {
  auto& mixer = engine::AudioMixer::Shared();
  mixer.RegisterGroup("Window_Open", {});
  mixer.RegisterGroup("Window_Close", {});
  WindowDefinition* loud = Define({.id = "Loud", .makeController = [](engine::GameObject& root) {
                                     auto* window = root.AddComponent<WindowControllerExtended>();
                                     window->OpeningSound = "Window_Open";
                                     window->ClosingSound = "Window_Close";
                                     return window;
                                   }});
  WindowDefinition* quiet = Define({.id = "Quiet", .makeController = [](engine::GameObject& root) {
                                      return root.AddComponent<WindowControllerExtended>();
                                    }});
  StartManager();
  // The silent window is opened and closed first, because the mixer's total also counts the
  // requests of the other one.
  WindowDetailPtr q = manager->OpenWindowOnRoot(quiet);
  manager->CloseWindow(q);
  EXPECT_EQ(mixer.TotalRequests(), 0u) << "no sound is named: nothing is asked for";

  WindowDetailPtr w = manager->OpenWindowOnRoot(loud);
  EXPECT_EQ(mixer.PlayedGroups(), (std::vector<std::string>{"Window_Open"}));
  // Frames spent open must not repeat the opening sound; the next list would show the extra entry.
  Frames(2);
  manager->CloseWindow(w);
  EXPECT_EQ(mixer.PlayedGroups(), (std::vector<std::string>{"Window_Open", "Window_Close"}));
  // Looks at the requests themselves: the windows set no volume here, so the full 1.0 has to come
  // from the controller or its defaults.
  for (const auto& record : mixer.History()) EXPECT_FLOAT_EQ(record.request.volume, 1.0f);
}

}  // namespace
