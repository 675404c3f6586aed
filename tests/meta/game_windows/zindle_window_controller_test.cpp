// The typed window controller: the context check that closes a window which cannot be prepared,
// and what a pooled window keeps of its context.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/game_window_test_support.h"

namespace {

using namespace gamewindowtest;
using zindle::WindowDefinition;
using zindle::WindowDetailPtr;
using zindle::WindowReturnData;

// ---- typed windows ----

class TypedWindowTest : public GameWindowTest {
 protected:
  // Both typed windows share one kind of controller; the second argument makes the preparation of
  // "Faulty" throw. They are defined before the manager starts, and Take clears the setup's log
  // entries.
  void SetUp() override {
    GameWindowTest::SetUp();
    typed = DefineTyped("Typed");
    faulty = DefineTyped("Faulty", true);
    StartManager();
    Take();
  }
  WindowDefinition* typed = nullptr;
  WindowDefinition* faulty = nullptr;
};

TEST_F(TypedWindowTest, TheContextIsCheckedAgainstTheWindowsTypeAndAWrongOneClosesTheWindowAtOnce) {
  auto shared = std::make_shared<TestContext>(TestContext{5});
  // Lives on the stack and is passed by address, so the window only borrows it. It outlives the
  // loop, and each window that opens is closed at the end of its pass.
  TestContext plain{6};
  struct Case {
    const char* name;
    std::any context;
    bool opens;
    std::string typedEntry;  // empty: the typed preparation does not run
    std::string loggedType;
  };
  // Three kinds of "nothing" are accepted and all prepare with null: an empty any, a nullptr and a
  // typed null pointer. A value that is present but of another type is refused, and its type name
  // has to appear in the error.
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
    logs.Clear();
    // Filled only by the closed callback, so an empty optional means that the opener has not been
    // told of any close.
    std::optional<WindowReturnData> got;
    WindowDetailPtr record =
        manager->OpenWindowOnRoot(typed, c.context, [&](const WindowReturnData& data) { got = data; });
    // Take empties the log as it reads it, so each pass sees only its own entries, narrowed to
    // those the typed preparation writes.
    const Log entries = Only(Take(), {"typed:"});
    EXPECT_EQ(record != nullptr, c.opens);
    // An empty entry marks a refused context. The open then returns null, and the callback has
    // already run without a result by the time it returns.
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
      // Frees the definition for the next row. This runs the closed callback too, which is why got
      // is checked before it.
      manager->CloseWindowImmediately(record);
    }
  }
}

TEST_F(TypedWindowTest, AFailureInsideTheTypedPreparationClosesTheWindowWithoutResultAndIsLogged) {
  // The context is of the right type here, so the check passes and the preparation does start:
  // "typed:0" is logged from the default value, and only then does it throw.
  std::optional<WindowReturnData> got;
  WindowDetailPtr record = manager->OpenWindowOnRoot(faulty, std::any(std::make_shared<TestContext>()),
                                                     [&](const WindowReturnData& data) { got = data; });
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(Only(Take(), {"typed:"}), (Log{"typed:0"}));
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->Result.has_value());
  EXPECT_FALSE(manager->IsWindowOpened(faulty));
  // The error names the window, the context's type and the exception's text, each found once, so
  // the failure can be traced although the opener only sees an empty result.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Window 'Faulty'"), 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "TestContext"), 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "the claim button is missing"), 1);
  // Nothing may remain half open: the list has to be empty after further frames as well, not just
  // at the moment of failure.
  Frames(2);
  EXPECT_TRUE(manager->OpenedWindows.empty());
}

TEST_F(TypedWindowTest, APooledWindowKeepsItsContextAfterClosingUntilTheNextPreparation) {
  // LoadAndStore makes the closed window go to the pool instead of away, so its controller
  // survives and can be looked at between two openings.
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
  std::weak_ptr<TestContext> watch = first;
  // Drops the test's own reference. From here the pooled window holds the context alone, which the
  // weak pointer shows without prolonging its life.
  first.reset();
  EXPECT_FALSE(watch.expired()) << "a shared context lives as long as the window keeps it";

  auto second = std::make_shared<TestContext>(TestContext{2});
  WindowDetailPtr again = manager->OpenWindowOnRoot(kept, std::any(second));
  // The rest depends on this being the same controller: only then does the second context replace
  // the first one in it.
  ASSERT_EQ(TypedOf(again), window) << "the same pooled window";
  EXPECT_EQ(window->Context(), second.get());
  // The first context is released by the next preparation and not by the close, so a pooled window
  // can keep a context alive for as long as it sits in the pool.
  EXPECT_TRUE(watch.expired());
  manager->CloseWindow(again);
  // Opens without any context. The old one must be cleared here too, otherwise a reused window
  // would show the data of its last opening.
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
  // Counts only the preparations that were given a context, so a value of 1 shows both that it ran
  // and that the cast from the base pointer succeeded.
  void PrepareToOpenWindow(AssetContext* context) override { prepared += context != nullptr ? 1 : 0; }
};

TEST_F(TypedWindowTest, AnEngineObjectContextIsFoundThroughItsBaseAndReadsAsNoneOnceDestroyed) {
  WindowDefinition* asset = Define({.id = "Asset", .makeController = [](engine::GameObject& root) {
                                      return root.AddComponent<AssetWindow>();
                                    }});
  // The asset registry owns the object; the window receives a plain pointer and keeps nothing
  // alive, unlike the shared contexts above.
  AssetContext* context = engine::Resources::RegisterAsset("contexts/one", std::make_unique<AssetContext>());
  WindowDetailPtr record =
      manager->OpenWindowOnRoot(asset, std::any(static_cast<engine::Object*>(context)));
  auto* window = dynamic_cast<AssetWindow*>(record->WindowController());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->prepared, 1);
  EXPECT_EQ(window->Context(), context);
  // After this the test compares only with null and does not use the old pointer. The controller
  // has to notice the destroyed object itself, since nobody tells it.
  context->Unload();
  EXPECT_EQ(window->Context(), nullptr);
}

// The untyped base: whatever its own preparation throws closes the window.
class SettingsWindow : public zindle::ZindleWindowController<> {
 public:
  bool fail = false;

 protected:
  // Runs the base preparation first and throws afterwards, from the override itself. The failure
  // must therefore be handled by what calls this method, not by the base version of it.
  void PrepareToOpenWindowImpl(const std::any& context) override {
    ZindleWindowController<>::PrepareToOpenWindowImpl(context);
    if (fail) throw std::out_of_range("no such tab");
  }
};

TEST_F(TypedWindowTest, TheUntypedBaseClosesItsWindowWhenItsPreparationThrows) {
  // Captured by reference and read whenever a controller is made. Setting it to false below lets
  // the same definition open properly the second time.
  bool fail = true;
  WindowDefinition* settings = Define({.id = "Settings", .makeController = [&fail](engine::GameObject& root) {
                                         auto* window = root.AddComponent<SettingsWindow>();
                                         window->fail = fail;
                                         return window;
                                       }});
  int closed = 0;
  // Null is returned and the opener's callback has run once before the call ends: the window is
  // closed inside its own failed opening.
  EXPECT_EQ(manager->OpenWindowOnRoot(settings, std::any(3), [&](const WindowReturnData&) { ++closed; }), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "no such tab"), 1);
  fail = false;
  EXPECT_NE(manager->OpenWindowOnRoot(settings, std::any(3)), nullptr) << "any context is fine for it";
}

}  // namespace
