/*
 * Gives the game root its version and supplies the version checker with a way to open windows. The
 * version lives in one shared asset that the root points to, and comparisons reach it through a
 * provider function. The checker sees only an interface, whose implementation here packs its
 * arguments into a context and passes them to the window manager.
 */
#include "content/version_content.h"

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "core/game/a_game.h"
#include "core/versioning/game_version.h"
#include "core/versioning/version_number.h"
#include "gameplay/root/zindle_game.h"
#include "interface/meta_windows/claim_reward_window_controller.h"
#include "interface/meta_windows/force_update_window_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "services/version/i_version_windows.h"
#include "services/version/version_checker.h"
#include "view/windows/window_manager.h"

namespace zindle::content {

namespace {

constexpr const char* kGameVersionAsset = "GameVersion";

// An empty function stays an empty callback; wrapping it would throw std::bad_function_call when
// the window closes.
WindowManager::ClosedCallback WhenClosed(std::function<void()> onClosed) {
  if (!onClosed) return {};
  return [onClosed = std::move(onClosed)](const WindowReturnData&) { onClosed(); };
}

// Holds no state and looks the window manager up on each call, so it can be created before there
// is one. Without a window manager the result is false and onClosed is not called.
class VersionWindows final : public IVersionWindows {
 public:
  bool OpenForceUpdate(const VersionNumber& userVersion, const VersionNumber& newVersion,
                       std::shared_ptr<AZindleRewardInstance> reward, bool forced,
                       std::function<void()> onClosed) override {
    WindowManager* windows = ZindleGame::WindowMgr();
    if (windows == nullptr) return false;
    // The std::any holds a shared_ptr to the context, not the context itself, so the receiver must
    // cast to exactly that pointer type.
    auto context = std::make_shared<ForceUpdateContext>(ForceUpdateContext{userVersion, newVersion, std::move(reward), forced});
    return windows->OpenWindowOnRoot("ForceUpdate", std::any(context), WhenClosed(std::move(onClosed))) != nullptr;
  }

  bool OpenClaimReward(std::shared_ptr<AZindleRewardInstance> reward, RewardFeedback claimCallback,
                       std::function<void()> onClosed) override {
    WindowManager* windows = ZindleGame::WindowMgr();
    if (windows == nullptr) return false;
    auto context = std::make_shared<ClaimRewardContext>(ClaimRewardContext{std::move(reward), std::move(claimCallback)});
    return windows->OpenWindowOnRoot("ClaimReward", std::any(context), WhenClosed(std::move(onClosed))) != nullptr;
  }
};

}  // namespace

void SetUpGameVersion() {
  AGame* root = AGame::Instance();
  if (root == nullptr) return;
  // Stays in force when Parse throws, since the assignment is then never reached.
  VersionNumber running{0, 1, 0, 0};
  const std::string text = engine::Application::version();
  try {
    running = VersionNumber::Parse(text);
  } catch (const std::exception& e) {
    engine::Log::Error("[GameContent] the application version \"" + text + "\" does not read (" + e.what() +
                       "), running as " + running.ToString());
  }
  // A second call finds the asset and updates it in place, so pointers handed out earlier stay
  // valid.
  auto* version = engine::Resources::Load<GameVersion>(kGameVersionAsset);
  if (version == nullptr) {
    auto made = std::make_unique<GameVersion>();
    // Taken before the move, which leaves `made` empty.
    version = made.get();
    engine::Resources::RegisterAsset(kGameVersionAsset, std::move(made));
  }
  version->Major = running.Major;
  version->Minor = running.Minor;
  version->Revision = running.Revision;
  version->Package = running.Package;
  root->GameVersion = version;
  // Asks for the version at every call instead of capturing the pointer, so it follows whatever
  // the game holds at that moment.
  VersionNumber::SetCurrentGameVersionProvider([]() -> const GameVersion* { return ZindleGame::Version(); });
}

void AddVersionChecker(engine::Transform* managers) {
  auto* checker = engine::GameObject::Create("VersionChecker", managers)->AddComponent<VersionChecker>();
  checker->Windows = std::make_shared<VersionWindows>();
}

}  // namespace zindle::content
