// zindle: boots the game headless and plays it.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <string>

#include "core/game/agame.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"

namespace {

struct PlayOptions {
  int frames = 10;
  std::string data;
  std::uint32_t seed = 1;
  bool realtime = false;
  std::string clockOffset;
};

// Until the game itself boots, the program shows the root at work with one plain service.
struct FrameCounter : zindle::IUpdateHandler, zindle::IApplicationQuitHandler {
  int updates = 0;
  bool quit = false;
  void Update() override { ++updates; }
  void OnApplicationQuit() override { quit = true; }
};

int Play(const PlayOptions& options) {
  zindle::DomainReloadHandler::OnRuntimeLoad();
  if (!options.data.empty()) engine::Application::SetPersistentDataPath(options.data);
  if (!options.clockOffset.empty()) {
    std::int64_t ticks = 0;
    if (!engine::Clock::ParseOffset(options.clockOffset, ticks)) {
      std::cerr << "zindle: --clock-offset: not a time span: " << options.clockOffset << "\n";
      return 2;
    }
    // As if the device clock had been moved: every "now" of the game is shifted.
    engine::Clock::SetOffsetTicks(ticks);
    std::cout << "zindle: device clock moved by " << options.clockOffset << "\n";
  }
  engine::Random::InitState(options.seed);

  engine::Player player(options.realtime ? engine::Player::Clock::Real : engine::Player::Clock::Manual);
  std::cout << "zindle: engine started (" << (options.realtime ? "real" : "manual") << " clock)\n";

  auto* rootObject = engine::GameObject::Create("[Game]");
  auto* root = rootObject->AddComponent<zindle::DefaultGame>();
  std::cout << "zindle: root " << rootObject->Name() << " in scene " << rootObject->scene()->name()
            << (zindle::AGame::Instance() == root ? ", current" : ", not current") << "\n";

  FrameCounter counter;
  zindle::AGame::RegisterService<FrameCounter>(&counter);
  std::cout << "zindle: registered service FrameCounter (found by lookup: "
            << (zindle::AGame::Service<FrameCounter>() == &counter ? "yes" : "no") << ")\n";

  const int ran = player.RunFrames(options.frames);
  player.Quit();
  std::cout << "zindle: ran " << ran << " frames; the root fanned out " << counter.updates << " updates"
            << (counter.quit ? " and the quit" : "") << "\n";
  return counter.updates == ran && counter.quit ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zindle: the football game's logic, played headless"};
  app.require_subcommand(1);
  PlayOptions options;
  auto* play = app.add_subcommand("play", "boot the game headless and play it");
  play->add_option("--frames", options.frames, "frames to run")->check(CLI::NonNegativeNumber);
  play->add_option("--data", options.data, "the data directory for saves and logs");
  play->add_option("--seed", options.seed, "the random seed");
  play->add_flag("--realtime", options.realtime, "play at the phone's pace instead of as fast as possible");
  play->add_option("--clock-offset", options.clockOffset,
                   "play as if the device clock were moved, e.g. 36h, -90m, 1.5d, 2h30m");
  int status = 0;
  play->callback([&] { status = Play(options); });
  CLI11_PARSE(app, argc, argv);
  return status;
}
