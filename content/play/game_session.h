#pragma once
// The whole game in a test or a benchmark: registered content, the boot scene loaded and played to screen "Main"
// over a data directory of the test's own, as one application start.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/game_content.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"
#include "platform/sdk/remote_config.h"
#include "view/screens/screen_manager.h"

namespace zindle::content {

class GameSession {
 public:
  explicit GameSession(const std::filesystem::path& data) {
    DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
    engine::Application::SetPersistentDataPath(data.string());
    engine::RemoteConfig::Shared().SetResponseDelay(0.0);
    player_ = std::make_unique<engine::Player>();
    content::RegisterGameContent();
    engine::SceneManager::LoadScene(content::kBootScene);
    // The remote answer and the save load come from workers: poll, with a generous bound.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
      player_->Step();
      ScreenManager* screens = ZindleGame::ScreenMgr();
      if (screens != nullptr && ZindleGame::IsLoaded() && screens->CurrentScreenID() == content::kMainScreen) {
        reachedMain_ = true;
        break;
      }
    }
  }

  // Lets the end-of-frame saves run, then quits the application.
  ~GameSession() {
    player_->RunFrames(2);
    player_->Quit();
    player_.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
  }

  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  bool ReachedMain() const { return reachedMain_; }
  engine::Player& Player() { return *player_; }

  // Steps frames, calling each() after every one, until done() holds; false when maxFrames ran out.
  bool RunUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& each = {}) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (each) each();
      player_->Step();
    }
    return done();
  }

 private:
  std::unique_ptr<engine::Player> player_;
  bool reachedMain_ = false;
};

}  // namespace zindle::content
