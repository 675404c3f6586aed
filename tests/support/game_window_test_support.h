#pragma once
// The game's window layer on top of the window manager fixture: the window queue and the
// window-extensions service in the scene, an overlay that writes down what it is told, two
// currencies, and typed game windows whose preparation the test scripts.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/currency/currency_definition.h"
#include "meta/game_windows/a_currency_overlay.h"
#include "meta/game_windows/window_controller_extended.h"
#include "meta/game_windows/window_extensions.h"
#include "meta/game_windows/window_queue.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "tests/support/window_test_support.h"

namespace gamewindowtest {

using windowtest::Log;

// The entries of the log that start with one of the prefixes, in order.
inline Log Only(const Log& log, const std::vector<std::string>& prefixes) {
  Log out;
  for (const std::string& e : log) {
    for (const std::string& p : prefixes) {
      if (e.rfind(p, 0) == 0) {
        out.push_back(e);
        break;
      }
    }
  }
  return out;
}

// Writes "set:<ids>", "will:<ids>" (ids joined by ",", "null" for no list) and "lacks:<id>".
class RecordingOverlay : public zindle::ACurrencyOverlay {
 public:
  Log calls;

  void SetWindowCurrencies(const zindle::OptionalCurrencyList& currencies) override {
    calls.push_back("set:" + Ids(currencies));
  }
  void WillRequireCurrencies(const zindle::OptionalCurrencyList& currencies) override {
    calls.push_back("will:" + Ids(currencies));
  }
  void IndicateNotEnoughCurrency(zindle::ABaseCurrencyDefinition* currency) override {
    calls.push_back("lacks:" + (currency != nullptr ? currency->UniqueID : std::string("null")));
  }

  static std::string Ids(const zindle::OptionalCurrencyList& currencies) {
    if (!currencies) return "null";
    std::string out;
    for (const auto& c : *currencies) {
      if (!out.empty()) out += ",";
      out += c ? c->UniqueID : std::string("none");
    }
    return out;
  }
};

// A plain record context and one of another kind.
struct TestContext {
  int value = 0;
};
struct OtherContext {
  int value = 0;
};

// A typed game window: records each typed preparation with the context it got, and throws when
// the test asks it to.
class TypedWindow : public zindle::ZindleWindowController<TestContext> {
 public:
  Log* log = nullptr;
  bool throwOnPrepare = false;
  std::vector<const TestContext*> prepared;

 protected:
  void PrepareToOpenWindow(TestContext* context) override {
    prepared.push_back(context);
    if (log != nullptr) log->push_back("typed:" + (context != nullptr ? std::to_string(context->value) : "null"));
    if (throwOnPrepare) throw std::runtime_error("the claim button is missing");
  }
};

class GameWindowTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    windowtest::WindowTest::SetUp();
    coins = MakeCurrency("coins");
    gems = MakeCurrency("gems");
  }

  // The queue, woken and registered.
  zindle::WindowQueue* MakeQueue() {
    engine::GameObject* go = engine::GameObject::Create("WindowQueue");
    go->SetActive(false);
    queue = go->AddComponent<zindle::WindowQueue>();
    queue->RegInGlobalManager = true;
    queue->MoveUnderGlobalManager = false;
    go->SetActive(true);
    return queue;
  }

  // The extensions service with an overlay (unless told otherwise), woken and registered; it
  // starts in the next frame.
  zindle::WindowExtensions* MakeExtensions(bool withOverlay = true) {
    engine::GameObject* go = engine::GameObject::Create("WindowExtensions");
    go->SetActive(false);
    extensions = go->AddComponent<zindle::WindowExtensions>();
    extensions->RegInGlobalManager = true;
    extensions->MoveUnderGlobalManager = false;
    if (withOverlay) {
      overlay = engine::GameObject::Create("Overlay")->AddComponent<RecordingOverlay>();
      extensions->SetCurrencyOverlay(overlay);
    }
    go->SetActive(true);
    return extensions;
  }

  static zindle::CurrencyDefinitionDouble* MakeCurrency(const std::string& id) {
    auto made = std::make_unique<zindle::CurrencyDefinitionDouble>();
    made->UniqueID = id;
    return engine::Resources::RegisterAsset("currencies/" + id, std::move(made));
  }

  // A typed game window of that id.
  zindle::WindowDefinition* DefineTyped(const std::string& id, bool throwOnPrepare = false, int segments = -1) {
    return Define({.id = id, .segments = segments, .makeController = [this, id, throwOnPrepare](engine::GameObject& root) {
                     auto* window = root.AddComponent<TypedWindow>();
                     window->log = &log;
                     window->throwOnPrepare = throwOnPrepare;
                     return window;
                   }});
  }

  static TypedWindow* TypedOf(const zindle::WindowDetailPtr& d) {
    return d ? dynamic_cast<TypedWindow*>(d->WindowController()) : nullptr;
  }

  // A closed callback that writes "closed:<id>:<result>" ("-" for no result, the int otherwise).
  zindle::WindowDetail::ClosedCallback Closed(const std::string& id) {
    return [this, id](const zindle::WindowReturnData& data) {
      std::string result = "-";
      if (const int* value = std::any_cast<int>(&data.Result)) result = std::to_string(*value);
      log.push_back("closed:" + id + ":" + result);
    };
  }

  // Whether a window of that id is open.
  bool IsOpen(const std::string& id) const { return manager->GetOpenedWindow(id) != nullptr; }

  engine::ScopedLogCapture logs;
  zindle::WindowQueue* queue = nullptr;
  zindle::WindowExtensions* extensions = nullptr;
  RecordingOverlay* overlay = nullptr;
  zindle::CurrencyDefinitionDouble* coins = nullptr;
  zindle::CurrencyDefinitionDouble* gems = nullptr;
};

}  // namespace gamewindowtest
