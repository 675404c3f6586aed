/*
 * Lets a test define a level window, open it with a context, press its buttons and read the money,
 * sounds and answer that follow. DefineAfterLevel and DefineRestart register a factory that builds
 * the widgets when a window is made and stores pointers to them in afterLevel or restart, so those
 * are null until then. The usual order is define, start the manager, open, press and, for a video,
 * finish the advert. Tweens, mixer, localizer and the main thread queue are shared by the whole
 * process, so they are cleared on both sides of each test.
 */
#pragma once
// The game window fixture with what the level windows need around them: a currency service over
// "coins" (saved in a fresh data directory), an advert service the test answers, the window queue,
// a fresh mixer, tweens and term tables, and the "AfterLevel" and "RestartLevel" windows built
// with all their widgets. Frames are 0.1 s.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/reload/global_data.h"
#include "core/saving/storage_settings.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency_display/currency_display.h"
#include "interface/buttons/video_button.h"
#include "interface/level_windows/after_level_window_controller.h"
#include "meta/game_windows/level_window_contexts.h"
#include "interface/level_windows/restart_level_window_controller.h"
#include "interface/widgets/progress_bar_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/application.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/system_info.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"
#include "platform/serialization/serializer.h"
#include "platform/tween/tween.h"
#include "view/loc/localize.h"
#include "tests/core/saving/saving_test_support.h"
#include "tests/support/data_directory.h"
#include "tests/interface/buttons/fake_ads.h"
#include "tests/support/game_window_test_support.h"
#include "view/loc/localize.h"

namespace levelwindowtest {

using windowtest::Log;
using zindle::AfterLevelContext;
using zindle::AfterLevelResult;
using zindle::RestartLevelContext;
using zindle::RestartLevelResult;
using zindle::RestartType;
using zindle::WindowDetailPtr;
using zindle::WindowReturnData;

// Given to the player as a fixed step, so ten frames make one second however fast the test runs.
inline constexpr float kFrame = 0.1f;
// Put on the video button as its location id. A test finishes the advert under the same id, so
// both sides must use this constant.
inline constexpr const char* kAfterLevelVideo = "after-level-video";
inline constexpr const char* kContinueVideo = "continue-video";

// The after-level window's widgets as its template built them.
struct AfterLevelParts {
  // Plain pointers that own nothing: the widgets belong to the window's objects, and the pointers
  // dangle once that window is destroyed.
  zindle::AfterLevelWindowController* window = nullptr;
  engine::Button* claim = nullptr;
  engine::Button* decline = nullptr;
  zindle::VideoButton* video = nullptr;
  engine::GameObject* normalDisplay = nullptr;
  engine::GameObject* bonusDisplay = nullptr;
  zindle::CurrencyDisplay* normalAmount = nullptr;
  zindle::CurrencyDisplay* bonusAmount = nullptr;
  engine::Text* levelNumber = nullptr;
  engine::Text* multiplier = nullptr;
};

// The same for the restart window, filled when the factory from DefineRestart runs and valid as
// long as that window exists.
struct RestartParts {
  zindle::RestartLevelWindowController* window = nullptr;
  engine::Text* progressNumber = nullptr;
  zindle::ProgressBarController* progress = nullptr;
  zindle::VideoButton* video = nullptr;
  engine::Button* counterCircle = nullptr;
  engine::GameObject* restartIcon = nullptr;
  engine::Button* restart = nullptr;
  engine::Button* tapToRestart = nullptr;
  engine::Image* countdownFill = nullptr;
  engine::Text* countdownNumber = nullptr;
};

// What a window's closed callback received.
struct Answer {
  // Counted, so a test can tell a window that never answered from one that answered twice.
  int calls = 0;
  // Holds the latest answer only, and is empty when the window closed without a result.
  std::any result;

  template <class R>
  const R* As() const {
    // The pointer form of any_cast gives null when the value is empty or of another type, where
    // the reference form would throw. The type must match exactly. The pointer leads into this
    // Answer and ends with it or with the next result.
    return std::any_cast<R>(&result);
  }
};

// Each test gets a balance of 50 coins, no recorded sounds and no fly-ins; nothing is recorded as
// a fly-in until RecordFlyIns is called.
class LevelWindowTest : public gamewindowtest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // Drops work queued by an earlier test, which could otherwise run against this test's objects.
    engine::MainThreadQueue::Main().Clear();
    dir_ = saving_test::UseFreshDataDirectory("zindle-level-windows");
    // An empty path ends SetUp here, before the currency service is created.
    ASSERT_FALSE(dir_.empty());
    // Needed for every test, because TearDown resets the type registry.
    zindle::RegisterCurrencyJsonTypes();
    engine::TweenManager::Reset();
    engine::AudioMixer::ResetShared();
    engine::Localizer::ResetShared();
    // Loaded after the reset, which would otherwise drop it. The window fills in {[NUM]}, so level
    // index 0 shows "Level 1".
    engine::Localizer::Shared().LoadFromString(
        R"({"languages": ["English"], "terms": {"AfterLevel/Level": {"English": "Level {[NUM]}"}}})");
    player->SetManualDelta(kFrame);

    ListCoinsGlobally();
    ads = fakeads::FakeAds::Register();
    MakeCurrencies();
    MakeQueue();
  }

  void TearDown() override {
    // Tweens go before the base class takes the fixture down, so none is left to act on a
    // destroyed target.
    engine::TweenManager::Reset();
    GameWindowTest::TearDown();
    // Cleared again after the base teardown, so work queued during it does not reach the next
    // test.
    engine::MainThreadQueue::Main().Clear();
    engine::AudioMixer::ResetShared();
    engine::Localizer::ResetShared();
    engine::json::TypeRegistry::Reset();
    // Comes last, when the objects that might still write to the directory have been taken down.
    test_support::LeaveDataDirectory(dir_);
  }

  // ---- the windows ----

  // "AfterLevel" with a claim, a decline and a video button, a display for normal and one for
  // bonus levels, the level number and the multiplier.
  zindle::WindowDefinition* DefineAfterLevel(
      int segments = -1,
      zindle::WindowPreloadSetting preload = zindle::WindowPreloadSetting::LoadAndDestroy) {
    // Passing 1 for segments gives a window whose close stays in progress until the test reports
    // it, as the late video test needs. With LoadAndStore a closed window is kept and opened again
    // instead of being built anew.
    return Define(
        {.id = "AfterLevel",
         .preload = preload,
         .segments = segments,
         .framesDelay = 0,
         .makeController = [this](engine::GameObject& root) -> zindle::BaseWindowController* {
           auto* window = root.AddComponent<zindle::AfterLevelWindowController>();
           // Collected locally and copied to the fixture in one go at the end, so afterLevel never
           // mixes widgets of two windows.
           AfterLevelParts parts;
           parts.window = window;
           parts.claim = MakeButton("claim", root);
           // Away from the origin, so a fly-in that starts here cannot be mistaken for one with a
           // default position.
           parts.claim->GetTransform()->SetPosition({30.0f, -40.0f, 0.0f});
           parts.decline = MakeButton("decline", root);
           parts.video = MakeVideoButton("video", root, kAfterLevelVideo);
           // Builds the normal and the bonus display alike. The first value of each RewardDisplays
           // entry says which kind of level it is for, and the window shows the one that matches
           // its context.
           for (bool bonus : {false, true}) {
             engine::GameObject* display =
                 engine::GameObject::Create(bonus ? "bonus" : "normal", root.GetTransform());
             auto* amount = engine::GameObject::Create("amount", display->GetTransform());
             auto* currency = amount->AddComponent<zindle::CurrencyDisplay>();
             currency->TextField = amount->AddComponent<engine::Text>();
             window->RewardDisplays.push_back({bonus, display, currency});
             (bonus ? parts.bonusDisplay : parts.normalDisplay) = display;
             (bonus ? parts.bonusAmount : parts.normalAmount) = currency;
           }
           engine::GameObject* level = engine::GameObject::Create("level", root.GetTransform());
           parts.levelNumber = level->AddComponent<engine::Text>();
           // Sits on the same object as the text, so the translated term ends up in levelNumber,
           // where tests read it.
           auto* localize = level->AddComponent<zindle::Localize>();
           localize->SetTerm("AfterLevel/Level");
           parts.multiplier =
               engine::GameObject::Create("multiplier", root.GetTransform())->AddComponent<engine::Text>();

           window->ClaimButton = parts.claim;
           window->DeclineButton = parts.decline;
           window->ClaimVideoButton = parts.video;
           window->LevelNumberDisplay = localize;
           window->MultiplierDisplay = parts.multiplier;
           // Runs once for each window built. A stored window that opens again does not pass
           // through here, so the pointers stay the same, and a test can recognise reuse by
           // comparing them.
           afterLevel = parts;
           return window;
         }});
  }

  // "RestartLevel" with every widget; the video button asks under kContinueVideo.
  zindle::WindowDefinition* DefineRestart(
      zindle::WindowPreloadSetting preload = zindle::WindowPreloadSetting::LoadAndDestroy) {
    // Sets no segments and no frame delay, so Define's own defaults apply to both.
    return Define(
        {.id = "RestartLevel",
         .preload = preload,
         .makeController = [this](engine::GameObject& root) -> zindle::BaseWindowController* {
           auto* window = root.AddComponent<zindle::RestartLevelWindowController>();
           RestartParts parts;
           parts.window = window;
           parts.progressNumber = engine::GameObject::Create("progressNumber", root.GetTransform())
                                      ->AddComponent<engine::Text>();
           // The bar needs a separate child for its fill, because MainFill refers to an image and
           // the controller sits on the parent.
           engine::GameObject* bar = engine::GameObject::Create("progress", root.GetTransform());
           auto* mainFill =
               engine::GameObject::Create("fill", bar->GetTransform())->AddComponent<engine::Image>();
           parts.progress = bar->AddComponent<zindle::ProgressBarController>();
           parts.progress->MainFill = mainFill;
           parts.video = MakeVideoButton("continue", root, kContinueVideo);
           parts.counterCircle = MakeButton("counterCircle", root);
           parts.restartIcon = engine::GameObject::Create("restartIcon", root.GetTransform());
           parts.restart = MakeButton("restart", root);
           parts.tapToRestart = MakeButton("tapToRestart", root);
           parts.countdownFill = engine::GameObject::Create("countdownFill", root.GetTransform())
                                     ->AddComponent<engine::Image>();
           parts.countdownNumber = engine::GameObject::Create("countdownNumber", root.GetTransform())
                                       ->AddComponent<engine::Text>();

           window->ProgressNumberDisplay = parts.progressNumber;
           window->ProgressDisplay = parts.progress;
           window->ButtonContinueVideo = parts.video;
           window->ButtonCounterCircle = parts.counterCircle;
           window->RestartIcon = parts.restartIcon;
           window->ButtonRestart = parts.restart;
           window->ButtonTapToRestartTxt = parts.tapToRestart;
           window->CountdownFill = parts.countdownFill;
           window->CountdownNumberDisplay = parts.countdownNumber;
           // The fixture's copy replaces the previous one as a whole, as with afterLevel.
           restart = parts;
           return window;
         }});
  }

  // Opens a window directly (not through the queue); its closed callback fills `into`.
  WindowDetailPtr Open(const std::string& id, const std::any& context, Answer& into) {
    // The callback keeps a reference to `into`, so the Answer must live until the window has
    // closed. If the window closes during the call, `into` is filled before this returns and the
    // result is null.
    return manager->OpenWindowOnRoot(id, context, [&into](const WindowReturnData& data) {
      ++into.calls;
      into.result = data.Result;
    });
  }

  std::shared_ptr<AfterLevelContext> AfterLevel(double base, float multiplier, int levelIndex = 0,
                                                bool bonus = false) const {
    // Uses the fixture's own coin definition instead of an id, so a returned amount can be
    // compared with coins by pointer. The base stays a double and the multiplier a float, as the
    // claim tests rely on.
    return std::make_shared<AfterLevelContext>(zindle::CurrencyAmountDouble(coins, base), multiplier,
                                               levelIndex, bonus);
  }
  static std::shared_ptr<RestartLevelContext> Restart(int stageIndex, int stageCount) {
    return std::make_shared<RestartLevelContext>(RestartLevelContext{stageIndex, stageCount});
  }

  // ---- the player's hands ----

  // A press as the event system delivers it: nothing while the button is off or not interactable.
  static void Press(engine::Button* button) {
    // Calling onClick().Invoke() instead would skip the check for a hidden or disabled button,
    // which a test does on purpose when it wants a late event.
    engine::PointerEventData data;
    button->OnPointerClick(data);
  }
  // The click goes to the plain button on the same object, so the video button reacts through its
  // own listener.
  static void Press(zindle::VideoButton* button) { Press(button->Button()); }

  // Looks at the object's own flag only, so a parent that is switched off does not turn the answer
  // to false.
  static bool Active(const engine::Component* c) { return c->GetGameObject()->activeSelf(); }

  // ---- money and sound ----

  double Coins() const { return currencies->GetDoubleCurrencyPocket("coins")->Value(); }
  // Lags behind Coins until the fly-in has played: right after claiming 100 from a balance of 50,
  // Coins gives 150 and this still gives 50.
  double ShownCoins() const { return currencies->GetDoubleCurrencyPocket("coins")->DisplayValue(); }

  // Every fly-in the coins pocket was asked for.
  struct FlyIn {
    double from = 0.0;
    double to = 0.0;
    // Empty when the window had no claim button to start from, which is not the same as a position
    // of zero.
    std::optional<glm::vec3> position;
    float delay = 0.0f;
  };
  void RecordFlyIns() {
    // Connects to the pocket's signal, so call it before the claim; earlier fly-ins are not
    // recorded. The records stay in flyIns in the order they were raised.
    currencies->GetDoubleCurrencyPocket("coins")->SignalOnCurrencyAnimateChange().Connect(
        this, [this](zindle::ACurrencyPocketT<double>*, zindle::CurrencyAnimatedChange<double> change) {
          flyIns.push_back(
              {change.Change.PreviousValue, change.Change.CurrentValue, change.FromPosition, change.Delay});
        });
  }

  // Gives the group names in the order they were played since SetUp reset the mixer. The log keeps
  // growing during a test, so a later check must list the earlier sounds as well.
  static Log Sounds() {
    Log out;
    for (const auto& record : engine::AudioMixer::Shared().History()) out.push_back(record.group);
    return out;
  }

  // Set in SetUp and not deleted by the fixture; a test answers its video requests through this
  // pointer.
  fakeads::FakeAds* ads = nullptr;
  // A component of the "currency" object, so it dangles if a test destroys that object.
  zindle::CurrencyManager* currencies = nullptr;
  AfterLevelParts afterLevel;
  RestartParts restart;
  std::vector<FlyIn> flyIns;

 private:
  static engine::Button* MakeButton(const std::string& name, engine::GameObject& root) {
    return engine::GameObject::Create(name, root.GetTransform())->AddComponent<engine::Button>();
  }
  static zindle::VideoButton* MakeVideoButton(const std::string& name, engine::GameObject& root,
                                              const std::string& id) {
    engine::GameObject* go = engine::GameObject::Create(name, root.GetTransform());
    // Added before the video button, which works with the button on its own object.
    go->AddComponent<engine::Button>();
    auto* video = go->AddComponent<zindle::VideoButton>();
    video->UniqueLocationID = id;
    return video;
  }

  // Amounts built from the id "coins" find the fixture's definition.
  void ListCoinsGlobally() {
    // The list holds the same definition object the currency service uses, so an amount made from
    // "coins" and a pocket agree on their currency.
    auto list = std::make_unique<zindle::CurrencyDefinitions>();
    list->_availableCurrencies.emplace_back(coins);
    // Registering takes over the ownership and hands back a plain pointer, which the global data
    // below refers to; the list must therefore be registered first.
    auto* registered = engine::Resources::RegisterAsset("CurrencyDefinitions", std::move(list));
    auto data = std::make_unique<zindle::GlobalData>();
    data->RegisteredScriptableObjectList = std::vector<zindle::GlobalData::RegisteredScriptableObjectData>{
        {{"CurrencyDefinitions", ""}, engine::Ref<engine::ScriptableObject>(registered)}};
    engine::Resources::RegisterAsset("GlobalData", std::move(data));
  }

  void MakeCurrencies() {
    // Set before the service wakes, so the pocket is created with 50 coins. The data directory is
    // fresh, so no saved balance takes its place, and the balances expected in the tests start
    // from this number.
    coins->InitialAmount = 50.0;
    engine::GameObject* go = engine::GameObject::Create("currency");
    // Inactive while the fields are filled, so the service wakes with its definitions in place.
    go->SetActive(false);
    currencies = go->AddComponent<zindle::CurrencyManager>();
    currencies->RegInGlobalManager = true;
    currencies->MoveUnderGlobalManager = false;
    currencies->CurrencyDefinitions.emplace_back(coins);
    go->SetActive(true);
  }

  // Remembered from SetUp so that TearDown can leave the same directory.
  std::filesystem::path dir_;
};

}  // namespace levelwindowtest
