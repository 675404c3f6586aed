// The game's window controllers frame by frame: the overlay currencies a window in front tells,
// its sounds, the typed context check that closes a window which cannot be prepared, and the
// window-extensions service with the shop window.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "tests/meta/game_windows/game_window_test_support.h"

namespace {

using namespace gamewindowtest;
using zindle::CurrencyDefinitionList;
using zindle::OptionalCurrencyList;
using zindle::WindowControllerExtended;
using zindle::WindowDefinition;
using zindle::WindowDetailPtr;
using zindle::WindowReturnData;

// ---- overlay currencies ----

class ExtendedWindowTest : public GameWindowTest {
 protected:
  // The currencies are captured by value because the maker runs later, when the window opens. An
  // empty optional and an empty list are different requests, logged as "null" and as nothing after
  // the colon. With segments at -1 a window is Opened within the open call; with 1 it stays
  // Opening until ReportOpen.
  WindowDefinition* DefineExtended(const std::string& id, OptionalCurrencyList currencies, int segments = -1) {
    return Define({.id = id, .segments = segments, .framesDelay = 0,
                   .makeController = [currencies](engine::GameObject& root) {
                     auto* window = root.AddComponent<WindowControllerExtended>();
                     window->OverlayCurrencies = currencies;
                     return window;
                   }});
  }
  // Hands over the recorded calls and leaves the record empty, so an expectation sees what
  // happened since the last one. Called without using the result, it drops the entries a test does
  // not care about.
  Log Calls() { return std::exchange(overlay->calls, {}); }
};

TEST_F(ExtendedWindowTest, TheWindowInFrontTellsTheOverlayItsCurrenciesAtOpeningAndOpened) {
  WindowDefinition* shop = DefineExtended("Shop", CurrencyDefinitionList{coins, gems});
  WindowDefinition* plain = DefineExtended("Plain", std::nullopt);
  StartManager();
  MakeExtensions();
  Frames(1);
  EXPECT_EQ(Calls(), (Log{"set:null"})) << "the service clears the overlay when it starts";

  WindowDetailPtr a = manager->OpenWindowOnRoot(shop);
  // Focus comes after the change to Opening and runs the hook again, still Opening.
  EXPECT_EQ(Calls(), (Log{"will:coins,gems", "set:coins,gems"}));

  // The missing list is passed on as null and not skipped; otherwise the overlay would go on
  // showing the shop's coins and gems over a window that asks for nothing.
  WindowDetailPtr b = manager->OpenWindowOnRoot(plain);
  EXPECT_EQ(Calls(), (Log{"will:null", "set:null"})) << "the window below, losing focus, tells nothing";

  manager->CloseWindow(b);
  // Only the window with focus speaks: the closing one has lost it, the one below is Opened again.
  EXPECT_EQ(Calls(), (Log{"set:coins,gems"}));
  // No window is left to take the focus, so the overlay gets no call at all, not even one to clear
  // it.
  manager->CloseWindow(a);
  EXPECT_EQ(Calls(), Log{});
}

TEST_F(ExtendedWindowTest, AnAnimatedOpeningTellsAtOpeningAndAgainOnceOpened) {
  WindowDefinition* shop = DefineExtended("Shop", CurrencyDefinitionList{coins}, 1);
  StartManager();
  MakeExtensions();
  Frames(1);
  // Drops the "set:null" from the service's start, so the next check holds the window's own calls
  // alone.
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

  // Now the service exists but has no overlay, so the check for a missing service no longer helps
  // and the service has to cope by itself. The last call of the test has no expectation: it passes
  // by returning.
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
  // An empty list arrives as a list, logged as "will:", and must not turn into null on the way.
  extensions->WillRequireCurrencies(CurrencyDefinitionList{});
  extensions->IndicateOnNotEnoughCurrency(coins);
  EXPECT_EQ(Calls(), (Log{"set:gems", "will:", "lacks:coins"}));
}

// ---- sounds ----

TEST_F(ExtendedWindowTest, OpeningAndClosingSoundsPlayOnceAtFullVolume) {
  // One mixer is shared by the windows and the test, so its counts take in the requests of both
  // windows. The quiet window has to go first, while a total of zero can still be expected.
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
  WindowDetailPtr q = manager->OpenWindowOnRoot(quiet);
  manager->CloseWindow(q);
  EXPECT_EQ(mixer.TotalRequests(), 0u) << "no sound is named: nothing is asked for";

  WindowDetailPtr w = manager->OpenWindowOnRoot(loud);
  EXPECT_EQ(mixer.PlayedGroups(), (std::vector<std::string>{"Window_Open"}));
  // Two more frames with the window open: a sound asked for on each frame would add entries to the
  // list checked below.
  Frames(2);
  manager->CloseWindow(w);
  EXPECT_EQ(mixer.PlayedGroups(), (std::vector<std::string>{"Window_Open", "Window_Close"}));
  for (const auto& record : mixer.History()) EXPECT_FLOAT_EQ(record.request.volume, 1.0f);
}

// ---- typed windows ----

class TypedWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // Both definitions use the same context type; the one marked true throws from its preparation
    // after it has logged its entry.
    typed = DefineTyped("Typed");
    faulty = DefineTyped("Faulty", true);
    StartManager();
    // Empties the log of what the start wrote, so a test's first Take holds its own entries.
    Take();
  }
  WindowDefinition* typed = nullptr;
  WindowDefinition* faulty = nullptr;
};

TEST_F(TypedWindowTest, TheContextIsCheckedAgainstTheWindowsTypeAndAWrongOneClosesTheWindowAtOnce) {
  // The shared pointer passes ownership along, while the plain context is passed as a bare pointer
  // and has to outlive the window that reads it.
  auto shared = std::make_shared<TestContext>(TestContext{5});
  TestContext plain{6};
  // An empty typedEntry marks a context that must be refused; loggedType is then the piece of the
  // type's name that the error has to contain.
  struct Case {
    const char* name;
    std::any context;
    bool opens;
    std::string typedEntry;  // empty: the typed preparation does not run
    std::string loggedType;
  };
  // A missing context and both kinds of null reach the preparation as a null pointer, and the
  // window opens. It is a value of another type that closes it, even one held in a shared pointer
  // like the right one.
  const Case cases[] = {
      {"shared context", std::any(shared), true, "typed:5", ""},
      {"pointer to a context", std::any(&plain), true, "typed:6", ""},
      {"no context", std::any(), true, "typed:null", ""},
      {"null pointer", std::any(nullptr), true, "typed:null", ""},
      {"null pointer to a context", std::any(static_cast<TestContext*>(nullptr)), true, "typed:null", ""},
      {"a number", std::any(5), false, "", "'int'"},
      {"another record", std::any(std::make_shared<OtherContext>()), false, "", "OtherContext"},
      {"a text", std::any(std::string("AfterLevel")), false, "", "string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the counts of one below cannot be met by an error from the case
    // before.
    logs.Clear();
    std::optional<WindowReturnData> got;
    WindowDetailPtr record =
        manager->OpenWindowOnRoot(typed, c.context, [&](const WindowReturnData& data) { got = data; });
    // Take empties the whole log and Only then filters it, so entries of other kinds do not pile
    // up from case to case.
    const Log entries = Only(Take(), {"typed:"});
    EXPECT_EQ(record != nullptr, c.opens);
    if (c.typedEntry.empty()) {
      EXPECT_EQ(entries, Log{});
      ASSERT_TRUE(got.has_value()) << "the opener hears of the close at once";
      EXPECT_FALSE(got->Result.has_value());
      EXPECT_EQ(logs.Count(engine::LogType::Error, "Window 'Typed'"), 1);
      EXPECT_EQ(logs.Count(engine::LogType::Error, c.loggedType), 1);
      EXPECT_FALSE(manager->IsWindowOpened(typed));
    } else {
      EXPECT_EQ(entries, (Log{c.typedEntry}));
      EXPECT_FALSE(got.has_value());
      EXPECT_EQ(logs.Count(engine::LogType::Error), 0);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->State(), zindle::WindowDetail::WindowState::Opened);
      // Closing within the iteration lets the next case open afresh. It also has to happen while
      // got is alive, since the opener's callback holds a reference to it.
      manager->CloseWindowImmediately(record);
    }
  }
}

TEST_F(TypedWindowTest, AFailureInsideTheTypedPreparationClosesTheWindowWithoutResultAndIsLogged) {
  std::optional<WindowReturnData> got;
  // The context has the right type, so the type check passes and the preparation starts: "typed:0"
  // is logged before the throw. What is tested is the failure itself, which ends as a null record,
  // a close without a result and a logged error.
  WindowDetailPtr record = manager->OpenWindowOnRoot(faulty, std::any(std::make_shared<TestContext>()),
                                                     [&](const WindowReturnData& data) { got = data; });
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(Only(Take(), {"typed:"}), (Log{"typed:0"}));
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->Result.has_value());
  EXPECT_FALSE(manager->IsWindowOpened(faulty));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Window 'Faulty'"), 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "TestContext"), 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "the claim button is missing"), 1);
  // Later frames must not bring the window back or leave its record among the opened ones.
  Frames(2);
  EXPECT_TRUE(manager->OpenedWindows.empty());
}

TEST_F(TypedWindowTest, APooledWindowKeepsItsContextAfterClosingUntilTheNextPreparation) {
  // LoadAndStore sends the closed window to the pool instead of destroying it, so the same
  // controller, with its stored context, serves the next opening.
  WindowDefinition* kept = Define({.id = "Kept", .preload = zindle::WindowPreloadSetting::LoadAndStore,
                                   .makeController = [](engine::GameObject& root) {
                                     return root.AddComponent<TypedWindow>();
                                   }});
  auto first = std::make_shared<TestContext>(TestContext{1});
  WindowDetailPtr record = manager->OpenWindowOnRoot(kept, std::any(first));
  TypedWindow* window = TypedOf(record);
  ASSERT_NE(window, nullptr);
  manager->CloseWindow(record);
  ASSERT_EQ(record->State(), zindle::WindowDetail::WindowState::Pooled);
  EXPECT_EQ(window->Context(), first.get());
  // The weak pointer watches without owning, and the reset gives up the test's own share, so
  // whatever keeps the context alive now is on the window's side. Opening with the second context
  // must release it.
  std::weak_ptr<TestContext> watch = first;
  first.reset();
  EXPECT_FALSE(watch.expired()) << "a shared context lives as long as the window keeps it";

  auto second = std::make_shared<TestContext>(TestContext{2});
  WindowDetailPtr again = manager->OpenWindowOnRoot(kept, std::any(second));
  ASSERT_EQ(TypedOf(again), window) << "the same pooled window";
  EXPECT_EQ(window->Context(), second.get());
  EXPECT_TRUE(watch.expired());
  manager->CloseWindow(again);
  manager->OpenWindowOnRoot(kept);
  EXPECT_EQ(window->Context(), nullptr) << "a null context replaces the last one";
}

// An engine object as the context: found through a plain object pointer, and read as none once
// the object is gone.
class AssetContext : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
};

class AssetWindow : public zindle::ZindleWindowController<AssetContext> {
 public:
  int prepared = 0;

 protected:
  // Counts preparations that got a real object, so a context lost in the conversion would leave
  // the count at 0 although the window opened.
  void PrepareToOpenWindow(AssetContext* context) override { prepared += context != nullptr ? 1 : 0; }
};

TEST_F(TypedWindowTest, AnEngineObjectContextIsFoundThroughItsBaseAndReadsAsNoneOnceDestroyed) {
  WindowDefinition* asset = Define({.id = "Asset", .makeController = [](engine::GameObject& root) {
                                      return root.AddComponent<AssetWindow>();
                                    }});
  AssetContext* context = engine::Resources::RegisterAsset("contexts/one", std::make_unique<AssetContext>());
  // std::any matches the exact stored type, and here that is engine::Object*, not AssetContext*.
  // The controller has to look for the base pointer as well and cast it down.
  WindowDetailPtr record =
      manager->OpenWindowOnRoot(asset, std::any(static_cast<engine::Object*>(context)));
  auto* window = dynamic_cast<AssetWindow*>(record->WindowController());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->prepared, 1);
  EXPECT_EQ(window->Context(), context);
  // The window is still open when its context goes, so the check for a destroyed object has to
  // happen when the context is read, not just once at preparation.
  context->Unload();
  EXPECT_EQ(window->Context(), nullptr);
}

// The untyped base: whatever its own preparation throws closes the window.
class SettingsWindow : public zindle::ZindleWindowController<> {
 public:
  bool fail = false;

 protected:
  void PrepareToOpenWindowImpl(const std::any& context) override {
    // The base part runs first, so the throw comes from a preparation that is already under way.
    ZindleWindowController<>::PrepareToOpenWindowImpl(context);
    if (fail) throw std::out_of_range("no such tab");
  }
};

TEST_F(TypedWindowTest, TheUntypedBaseClosesItsWindowWhenItsPreparationThrows) {
  bool fail = true;
  // The flag is captured by reference: the maker reads it at each opening, so the same definition
  // fails the first time and opens after the flag is cleared.
  WindowDefinition* settings = Define({.id = "Settings", .makeController = [&fail](engine::GameObject& root) {
                                         auto* window = root.AddComponent<SettingsWindow>();
                                         window->fail = fail;
                                         return window;
                                       }});
  int closed = 0;
  EXPECT_EQ(manager->OpenWindowOnRoot(settings, std::any(3), [&](const WindowReturnData&) { ++closed; }), nullptr);
  // Exactly one call: the opener must hear of the failed opening, but not a second time from the
  // closing that follows it.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "no such tab"), 1);
  fail = false;
  EXPECT_NE(manager->OpenWindowOnRoot(settings, std::any(3)), nullptr) << "any context is fine for it";
}

// ---- the shop window ----

class ShopTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    Define({.id = "Shop", .segments = 1, .framesDelay = 0});
    StartManager();
    MakeExtensions();
    // Define adds to the end of definitions, so back() is the shop as long as nothing is defined
    // after it. Its one segment makes opening and closing wait for ReportOpen and ReportClose,
    // which gives the tests time to call in between.
    extensions->ShopWindowDefinition = definitions.back();
    Frames(1);
    Take();
  }
  // Counts by ID over the manager's own list, in which a shop that is still opening or closing is
  // included. It does not rely on what the service remembers.
  int ShopsOpen() const {
    int n = 0;
    for (const auto& record : manager->OpenedWindows) n += record->WindowDefinition->ID == "Shop" ? 1 : 0;
    return n;
  }
};

TEST_F(ShopTest, TwoCallsInARowOpenOneShopAndAfterItClosesTheNextCallOpensItAgain) {
  extensions->ShowShop(coins);
  // The first shop is still Opening, so this call must not open a second one. It does not change
  // the context either: the window keeps the coins of the first call.
  extensions->ShowShop(gems);
  EXPECT_EQ(ShopsOpen(), 1);
  WindowDetailPtr shop = extensions->ShopWindowDetail();
  ASSERT_NE(shop, nullptr);
  auto* window = dynamic_cast<windowtest::TestWindow*>(shop->WindowController());
  EXPECT_EQ(zindle::ContextAs<zindle::ABaseCurrencyDefinition>(window->lastContext), coins)
      << "the currency is the shop's context";

  ReportOpen(shop);
  ASSERT_TRUE(manager->CloseWindow(shop));
  extensions->ShowShop(gems);
  EXPECT_EQ(ShopsOpen(), 1) << "still closing: still the one shop";
  // The end of the closing animation is the moment the service forgets the shop; until then a call
  // neither opens a new one nor is kept for later.
  ReportClose(shop);
  EXPECT_EQ(extensions->ShopWindowDetail(), nullptr);
  EXPECT_EQ(ShopsOpen(), 0);

  extensions->ShowShop(gems);
  EXPECT_EQ(ShopsOpen(), 1);
  window = dynamic_cast<windowtest::TestWindow*>(extensions->ShopWindowDetail()->WindowController());
  EXPECT_EQ(zindle::ContextAs<zindle::ABaseCurrencyDefinition>(window->lastContext), gems);
}

TEST_F(ShopTest, AShopThatDoesNotOpenIsNotRemembered) {
  // With no definition there is nothing to open. If the failed attempt were remembered as the
  // current shop, the call after the definition is restored would open nothing.
  extensions->ShopWindowDefinition = nullptr;
  extensions->ShowShop(coins);
  EXPECT_EQ(extensions->ShopWindowDetail(), nullptr);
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
  manager->CloseWindowImmediately(shop);
  // The close handlers were removed, so the service got no word of the closing. It has to see from
  // the record that the shop is gone, or ShowShop would go on treating it as open.
  EXPECT_EQ(extensions->ShopWindowDetail(), nullptr);
  extensions->ShowShop(coins);
  EXPECT_EQ(ShopsOpen(), 1);
}

}  // namespace
