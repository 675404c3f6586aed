// zindle: boots the game headless and plays it.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <fstream>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/debug_window_content.h"
#include "content/game_content.h"
#include "content/meta_windows_content.h"
#include "content/play/built_in_player.h"
#include "content/play/notifications_report.h"
#include "content/play/play_options.h"
#include "content/play/saved_balance.h"
#include "core/display_settings/display_settings.h"
#include "core/loader/loader_display.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/failed_saves.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/remote_config.h"
#include "content/play/skins_report.h"
#include "view/screens/screen_manager.h"
#include "view/windows/window_manager.h"
#include "view/windows/confirmation_window_controller.h"
#include "view/windows/confirmation_window_setup.h"

namespace {

// The boot may take this many frames and (on the real clock, where the remote values and the saves
// arrive in real time) this long in real time, before the program gives up on the first screen.
constexpr int kBootFrameLimit = 60 * 60;
constexpr auto kBootTimeLimit = std::chrono::seconds(20);
constexpr double kRewardedVideoFillSeconds = 25.0;

const char* FetchStateName(zindle::RemoteConfigFetcher::FetchState state) {
  switch (state) {
    case zindle::RemoteConfigFetcher::FetchState::Initial: return "initial";
    case zindle::RemoteConfigFetcher::FetchState::Fetching: return "fetching";
    case zindle::RemoteConfigFetcher::FetchState::Successful: return "successful";
    case zindle::RemoteConfigFetcher::FetchState::Failed: return "failed";
  }
  return "?";
}

const char* WindowStateName(zindle::WindowDetail::WindowState state) {
  using S = zindle::WindowDetail::WindowState;
  switch (state) {
    case S::Undefined: return "Undefined";
    case S::Closed: return "Closed";
    case S::Opening: return "Opening";
    case S::Opened: return "Opened";
    case S::Closing: return "Closing";
    case S::Pooled: return "Pooled";
  }
  return "?";
}

// Watches the boot from outside, as a person watching the phone would: what the loader shows,
// what the remote fetch and the save load end with, and which screen comes up.
class BootWatcher {
 public:
  void Frame() {
    WatchPercentage();
    const auto fetch = zindle::RemoteConfigFetcher::CurrentState();
    if (fetch != lastFetch_) {
      lastFetch_ = fetch;
      if (fetch == zindle::RemoteConfigFetcher::FetchState::Successful ||
          fetch == zindle::RemoteConfigFetcher::FetchState::Failed)
        std::cout << "zindle: remote values fetch " << FetchStateName(fetch) << "\n";
    }
    if (!saveReported_ && zindle::SaveData::IsLoaded()) {
      saveReported_ = true;
      std::cout << "zindle: storages loaded: \"" << zindle::SaveData::kAppDataID << "\", \""
                << zindle::SaveData::kCampaignDataID << "\", \"" << zindle::SaveData::kPlayerDataID << "\"\n";
    }
  }

  // The screen the screen manager has changed to, once the game counts as started.
  std::optional<std::string> ReachedScreen() const {
    zindle::ScreenManager* screens = zindle::ZindleGame::ScreenMgr();
    if (screens == nullptr || !zindle::ZindleGame::IsLoaded()) return std::nullopt;
    return screens->CurrentScreenID();
  }

 private:
  void WatchPercentage() {
    if (display_.Get() == nullptr) display_ = engine::FindObjectOfType<zindle::LoaderDisplay>();
    zindle::LoaderDisplay* display = display_.Get();
    if (display == nullptr) return;
    engine::Text* text = display->LoadPercentageText.Get();
    if (text == nullptr || text->text() == shown_) return;
    shown_ = text->text();
    std::cout << "zindle: loading " << shown_ << "\n";
  }

  engine::Ref<zindle::LoaderDisplay> display_;
  std::string shown_;
  zindle::RemoteConfigFetcher::FetchState lastFetch_ = zindle::RemoteConfigFetcher::FetchState::Initial;
  bool saveReported_ = false;
};

// The most memory the process has held, from the kernel's own count; 0 where it is not told.
double PeakMemoryMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// Plays until the built-in player has completed the levels and the next level is up (so its
// index is saved), or gives up after a generous number of frames.
int PlayLevels(engine::Player& player, int levels, std::uint32_t seed) {
  zindle::content::BuiltInPlayer bot(seed, [](const std::string& line) { std::cout << "zindle: " << line << "\n"; });
  const std::int64_t frameLimit = zindle::content::LevelFrameBudget(levels);
  std::int64_t frame = 0;
  for (; frame < frameLimit && !bot.FinishedLevels(levels); ++frame) {
    bot.Frame();
    player.Step();
  }
  const auto& t = bot.Totals();
  std::cout << "zindle: played " << t.levelsCompleted << " level(s): " << t.shots << " shot(s), " << t.goals
            << " goal(s), " << t.misses << " miss(es), " << t.coins << " coin(s) collected, " << t.windowsShown
            << " window(s) shown, " << t.videosWatched << " video(s) watched, " << frame << " frames\n";
  // The balance as the wallet holds it, as the counter shows it once the chunks have landed, and
  // as the currency file on disk says after the end-of-frame save.
  player.RunUntil([] { return zindle::content::CoinsShown() == zindle::content::CoinsHeld(); }, 600);
  player.RunFrames(2);
  const zindle::content::SavedBalanceReading saved = zindle::content::ReadSavedBalance("coins");
  std::cout << "zindle: coins " << zindle::content::CoinsHeld() << " (counter shows " << zindle::content::CoinsShown()
            << ", saved " << saved.Text() << ")\n";
  std::cout << "zindle: " << bot.PurchasesSummary() << "\n";
  if (!bot.FinishedLevels(levels)) {
    std::cerr << "zindle: the levels were not finished within " << frameLimit << " frames\n";
    return 1;
  }
  return 0;
}

// Queues one start-up callback at every priority, in the reverse order, to show the release order.
void QueueStartupProbes() {
  using P = zindle::CallOrderPriority;
  const std::pair<P, const char*> probes[] = {
      {P::VeryLate, "VeryLate"}, {P::Late, "Late"}, {P::Standard, "Standard"}, {P::Early, "Early"}, {P::VeryEarly, "VeryEarly"}};
  static const int owner = 0;
  int slot = 0;
  for (const auto& [priority, name] : probes) {
    const std::string label = name;
    zindle::ZindleGame::DoWhenLoaded(
        zindle::CallbacksOnReady::Callback(&owner, slot++,
                                           [label] { std::cout << "zindle: start-up callback released: " << label << "\n"; }),
        priority);
  }
}

// Presses a button as a finger would: down and up over its centre, through the event system.
void Press(engine::Player& player, engine::Button* button) {
  const auto corners = button->GetGameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  const glm::vec2 at = engine::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
  engine::Input::PointerDown(at);
  engine::Input::PointerUp(at);
  player.Step();
}

int OpenWindow(engine::Player& player, const std::string& id) {
  zindle::WindowManager* windows = zindle::ZindleGame::WindowMgr();
  if (windows == nullptr) {
    std::cerr << "zindle: no window manager\n";
    return 1;
  }
  static const char* const kEvents[] = {"Opening", "Open", "Closing", "Closed", "AllClosed"};
  static const int listener = 0;
  windows->OnWindowEventSignal()->Connect(&listener, [](zindle::WindowEventType type, zindle::WindowDetailPtr d) {
    std::cout << "zindle: window event " << kEvents[static_cast<int>(type)];
    if (d && d->WindowDefinition) std::cout << " \"" << d->WindowDefinition->ID << "\" (" << WindowStateName(d->State()) << ")";
    std::cout << "\n";
  });
  // The confirmation window asks the quit question; other windows open without a context.
  std::any context;
  if (id == "Confirmation") {
    if (auto* setup = engine::Resources::Load<zindle::ConfirmationWindowSetup>("Windows/Setups/Quit")) context = setup;
  }
  std::optional<std::string> result;
  bool closed = false;
  zindle::WindowDetailPtr detail = windows->OpenWindowOnRoot(id, context, [&](const zindle::WindowReturnData& data) {
    closed = true;
    if (!data.Result.has_value()) {
      result = "none";
    } else if (const bool* b = std::any_cast<bool>(&data.Result)) {
      result = *b ? "true" : "false";
    } else {
      result = "a value of another kind";
    }
  });
  if (!detail) {
    std::cerr << "zindle: window \"" << id << "\" did not open\n";
    windows->OnWindowEventSignal()->DisconnectAll(&listener);
    return 1;
  }
  player.RunUntil([&] { return detail->State() == zindle::WindowDetail::WindowState::Opened; }, 600);

  // The built-in player answers with the right-hand button (yes, in the default layout).
  zindle::BaseWindowController* controller = detail->WindowController();
  auto* confirmation = dynamic_cast<zindle::ConfirmationWindowController*>(controller);
  engine::Button* button = confirmation != nullptr ? confirmation->RightButton.Get() : nullptr;
  player.Step();  // a frame of the open window, so that what it shows is up to date
  const zindle::content::DebugWindowChoice debug = zindle::content::ChooseOnDebugWindow(controller);
  if (!debug.shown.empty()) std::cout << "zindle: " << debug.shown << "\n";
  const zindle::content::MetaWindowChoice meta = zindle::content::ChooseOnMetaWindow(controller);
  if (meta.change != nullptr) {
    // A setting is changed, read back and the window closed.
    std::cout << "zindle: " << zindle::content::DescribeMetaWindow(controller) << "\n";
    std::cout << "zindle: the player presses " << meta.changed << "\n";
    Press(player, meta.change);
    player.Step();
    std::cout << "zindle: " << zindle::content::DescribeMetaWindow(controller) << "\n";
    button = meta.close;
  }
  if (button != nullptr) {
    std::cout << "zindle: the player presses \"" << button->GetGameObject()->Name() << "\"\n";
    Press(player, button);
  } else if (debug.button != nullptr) {
    std::cout << "zindle: the player presses " << debug.pressed << "\n";
    Press(player, debug.button);
  } else {
    std::cout << "zindle: the player presses the back key\n";
    engine::Input::PressKey(engine::KeyCode::Escape);
    player.Step();
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
  }
  player.RunUntil([&] { return closed; }, 600);
  std::cout << "zindle: window \"" << id << "\" result: " << result.value_or("(still open)") << "\n";
  windows->OnWindowEventSignal()->DisconnectAll(&listener);
  return closed ? 0 : 1;
}

// On the manual clock the device's date and time move with the frames, from the start time (the
// wall clock's now unless one is given), so timers, offers and daily rewards run their course as on
// a phone however fast the run plays; the real clock keeps the wall clock.
void SetDeviceClock(const zindle::content::PlayOptions& options) {
  if (options.realtime && !options.startTimeTicks) return;
  const std::int64_t start = options.startTimeTicks.value_or(engine::SystemClockSource().UtcNowTicks());
  if (options.realtime) {
    // The wall clock moved to the start time.
    engine::Clock::SetOffsetTicks(engine::clock_ticks::SaturatingSub(start, engine::SystemClockSource().UtcNowTicks()));
    return;
  }
  engine::Clock::SetSource(std::make_shared<engine::SteppedClockSource>(start, [] {
    const engine::Player* player = engine::Player::Current();
    return player != nullptr ? player->UnscaledTimeExact() : 0.0;
  }));
}

int Play(const zindle::content::PlayOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  zindle::DomainReloadHandler::OnRuntimeLoad();
  if (!options.data.empty()) engine::Application::SetPersistentDataPath(options.data);
  // Made (or found) before anything needs it: the first part of the boot to find it unusable
  // would throw where nothing can answer, and the run would end on an uncaught exception.
  try {
    engine::Application::persistentDataPath();
  } catch (const std::exception& e) {
    std::cerr << "zindle: " << e.what() << "\n";
    return 2;
  }
  SetDeviceClock(options);
  if (!options.startTime.empty()) std::cout << "zindle: device clock starts at " << options.startTime << "\n";
  if (options.clockOffsetTicks) {
    // As if the device clock had been moved: every "now" of the game is shifted.
    engine::Clock::SetOffsetTicks(engine::clock_ticks::SaturatingAdd(engine::Clock::OffsetTicks(), *options.clockOffsetTicks));
    std::cout << "zindle: device clock moved by " << options.clockOffset << "\n";
  }
  if (!options.remote.empty()) engine::RemoteConfig::Shared().SetValuesFile(options.remote);
  if (!options.appVersion.empty()) {
    engine::Application::SetVersion(options.appVersion);
    std::cout << "zindle: app version " << options.appVersion << "\n";
  }
  engine::Random::InitState(options.seed);

  engine::Player player(options.realtime ? engine::Player::Clock::Real : engine::Player::Clock::Manual);
  player.SetSavePreferencesOnQuit(true);
  // The advert network takes its time to fill the next rewarded video, so one is not always there.
  engine::AdMediation::Shared().SetLoadDelay(engine::AdUnit::RewardedVideo, kRewardedVideoFillSeconds);
  try {
    zindle::content::RegisterGameContent();
  } catch (const std::exception& e) {
    std::cerr << "zindle: " << e.what() << "\n";
    return 2;
  }
  std::cout << "zindle: engine started (" << (options.realtime ? "real" : "manual") << " clock), data in "
            << engine::Application::persistentDataPath() << "\n";

  // The skins worn, once restored, and the world skin each time it changes.
  auto* skinsReport = engine::GameObject::Create("[SkinsReport]");
  engine::DontDestroyOnLoad(skinsReport);
  skinsReport->AddComponent<zindle::content::SkinsReport>()->Print = [](const std::string& line) {
    std::cout << "zindle: " << line << "\n";
  };

  engine::SceneManager::LoadScene(zindle::content::kBootScene);
  // The frame rate and render scale are applied once the first scene is in, as on the phone.
  zindle::FrameRateSetter::OnRuntimeMethodLoad();
  QueueStartupProbes();

  BootWatcher watcher;
  std::optional<std::string> screen;
  const auto bootStart = std::chrono::steady_clock::now();
  int bootFrames = 0;
  for (; !screen && (bootFrames < kBootFrameLimit ||
                     (options.realtime && std::chrono::steady_clock::now() - bootStart < kBootTimeLimit));
       ++bootFrames) {
    player.Step();
    watcher.Frame();
    screen = watcher.ReachedScreen();
  }
  if (!screen) {
    std::cerr << "zindle: the first screen was not reached\n";
    player.Quit();
    return 1;
  }
  std::cout << "zindle: screen \"" << *screen << "\" reached after " << bootFrames << " frames";
  if (zindle::AppDataSO* app = zindle::SaveData::AppData()) std::cout << " (app opened " << app->AppOpenCount() << " times)";
  std::cout << "\n";
  if (zindle::LevelManager* levels = zindle::LevelManager::Instance(); levels != nullptr && levels->CurrentLevel() != nullptr) {
    const zindle::IntVariable* index = levels->CurrentLevelIndex();
    std::cout << "zindle: level " << (index != nullptr ? index->Value() + 1 : 0) << " \""
              << levels->CurrentLevel()->GetGameObject()->Name() << "\" on screen, "
              << levels->CurrentLevel()->Stages.size() << " stage(s)\n";
  }

  zindle::content::ReportNotificationClick([](const std::string& line) { std::cout << "zindle: " << line << "\n"; });
  int status = 0;
  if (!options.openWindow.empty()) status = OpenWindow(player, options.openWindow);
  if (status == 0 && options.levels > 0) status = PlayLevels(player, options.levels, options.seed);

  // Let the end-of-frame saves of the last frames run before quitting.
  player.RunFrames(2);
  // The player leaves: the phone sends the app to the background before it ends it.
  player.SetApplicationPaused(true);
  std::cout << "zindle: the player leaves; " << zindle::content::ScheduledNotificationsText() << "\n";
  player.Quit();
  std::cout << "zindle: quit\n";
  std::cout << "zindle: peak memory " << fmt::format("{:.1f}", PeakMemoryMB()) << " MB\n";
  const double gameSeconds = player.UnscaledTimeExact();
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::cout << "zindle: game time " << fmt::format("{:.1f}", gameSeconds) << " s, wall time "
            << fmt::format("{:.2f}", wallSeconds) << " s ("
            << fmt::format("{:.0f}", wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0) << " times real time)\n";
  // The quit saved what was pending; a storage whose last save did not land lost progress, which
  // the exit status says (3) unless the run failed already.
  if (const std::vector<std::string> failed = zindle::FailedSaves::Ids(); !failed.empty()) {
    std::cout << std::flush;
    std::cerr << "zindle: save failed: " << fmt::format("{}", fmt::join(failed, ", ")) << "\n";
    return status != 0 ? status : 3;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const zindle::content::PlayCommandLine line = zindle::content::ReadPlayCommandLine(argc, argv, std::cout, std::cerr);
  return line.options ? Play(*line.options) : line.status;
}
