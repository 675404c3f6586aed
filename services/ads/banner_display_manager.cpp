/*
 * Keeps four flags (unlocked, allowed, suspended, visible) and turns changes in them into show and
 * hide calls on the advert service. Screen changes and window events get their answer from
 * ViewAllows and pass it to Apply, which records it and then tries to show or hide; level changes
 * and suspension reach those two steps directly. The visible flag is set only when the service
 * accepts a show, and it stops repeated calls from reaching the service.
 */
#include "services/ads/banner_display_manager.h"

#include "gameplay/ads/i_ads.h"
#include "gameplay/ads/i_banner_permission.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/log.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_manager.h"
#include "view/windows/base_window_controller.h"

namespace zindle {

namespace {
template <class Controller>
std::optional<bool> PermissionOf(const Controller* controller) {
  // An empty result means the controller does not say, which is kept apart from false: screens
  // then leave the banner as it is, windows forbid it.
  const auto* permission = dynamic_cast<const IBannerPermission*>(controller);
  if (permission == nullptr) return std::nullopt;
  return permission->AllowsBanner();
}

bool WindowAllowsBanner(const WindowDetail& detail) {
  // A window whose controller does not say forbids the banner.
  return PermissionOf(detail.WindowController()).value_or(false);
}

bool IsOnScreen(const WindowDetail& detail) {
  using S = WindowDetail::WindowState;
  return detail.State() == S::Opening || detail.State() == S::Opened;
}
}  // namespace

void BannerDisplayManager::Awake() {
  engine::Ref<BannerDisplayManager> self(this);
  RemoteConfigFetcher::GetValue(kRemoteKey, [self](const RemoteConfigValue& value) {
    // The answer may come after this object is gone, hence the Ref. It counts only until the
    // banner is unlocked, as the level is not read after that.
    if (!self || !value.HasValue()) return;
    int level = 0;
    if (value.TryGetIntValue(level)) {
      self->LevelRequirement.RequiredLevel = level;
    } else {
      engine::Log::Warning(std::string("[BannerDisplayManager] remote \"") + kRemoteKey + "\" = \"" +
                           value.StringValue() + "\" is not a whole number; level index " +
                           std::to_string(self->LevelRequirement.RequiredLevel) + " kept");
    }
  });
}

void BannerDisplayManager::Start() {
  _screens = ZindleGame::ScreenMgr();
  _windows = ZindleGame::WindowMgr();
  if (ScreenManager* screens = _screens.Get()) {
    screens->OnScreenChangedSignal().Connect(this, [this](const std::string&) { OnScreenChanged(); });
  }
  if (WindowManager* windows = _windows.Get(); windows != nullptr && windows->OnWindowEventSignal() != nullptr) {
    windows->OnWindowEventSignal()->Connect(
        this, [this](WindowEventType type, WindowDetailPtr detail) { OnWindowEvent(type, detail); });
  }
}

void BannerDisplayManager::OnDestroy() {
  // HasScreenChangedSignal is asked first, so that teardown does not fetch a signal that is not
  // there.
  if (ScreenManager* screens = _screens.Get(); screens != nullptr && screens->HasScreenChangedSignal()) {
    screens->OnScreenChangedSignal().DisconnectAll(this);
  }
  if (WindowManager* windows = _windows.Get(); windows != nullptr && windows->OnWindowEventSignal() != nullptr) {
    windows->OnWindowEventSignal()->DisconnectAll(this);
  }
}

std::optional<bool> BannerDisplayManager::ViewAllows(const WindowDetail* closing) const {
  if (const WindowManager* windows = _windows.Get()) {
    // Walked from the back, where the topmost window is. With A opened and B above it closing, B
    // is passed over and A decides, even if A's answer differs from the screen's.
    for (auto it = windows->OpenedWindows.rbegin(); it != windows->OpenedWindows.rend(); ++it) {
      const WindowDetail* d = it->get();
      if (d == nullptr || d == closing || !IsOnScreen(*d)) continue;
      return WindowAllowsBanner(*d);
    }
  }
  // Still empty until some screen has given an answer; callers then leave the banner alone.
  return _screenAllows;
}

void BannerDisplayManager::Apply(bool allowed) {
  _allowed = allowed;
  if (allowed) {
    TryShowBanner();
  } else {
    TryHideBanner();
  }
}

void BannerDisplayManager::OnScreenChanged() {
  ScreenManager* screens = _screens.Get();
  BaseScreenController* controller = screens != nullptr ? screens->ActiveSceneController() : nullptr;
  const std::optional<bool> allows = controller != nullptr ? PermissionOf(controller) : std::nullopt;
  // Another kind of screen controller, or none, changes nothing.
  if (!allows) return;
  // Stored even when a window is in front and decides for now, because it is the answer used once
  // no window is on screen.
  _screenAllows = allows;
  if (const std::optional<bool> view = ViewAllows(nullptr)) Apply(*view);
}

void BannerDisplayManager::OnWindowEvent(WindowEventType type, const WindowDetailPtr& detail) {
  const WindowDetail* window = detail.get();
  switch (type) {
    case WindowEventType::Opening:
      // An event without a detail is treated like a window that forbids the banner.
      if (window == nullptr || !WindowAllowsBanner(*window)) Apply(false);
      break;
    case WindowEventType::Open:
      // Asks for the topmost window rather than the one in the event, since another may already
      // lie above it.
      if (const std::optional<bool> view = ViewAllows(nullptr)) Apply(*view);
      break;
    case WindowEventType::Closing:
      // Only a refusal is acted on here. If the view below allows the banner, showing it waits for
      // Closed, so it does not appear under a window still on its way out.
      if (const std::optional<bool> view = ViewAllows(window); view && !*view) Apply(false);
      break;
    case WindowEventType::Closed:
      if (const std::optional<bool> view = ViewAllows(window)) Apply(*view);
      break;
    // Closed already falls back to the screen's answer when no window remains on screen.
    case WindowEventType::AllClosed:
      break;
  }
}

// A new level may meet the requirement, and it also retries a show that the service refused
// earlier.
void BannerDisplayManager::OnEventTriggered(EventLevelChanged&) { TryShowBanner(); }

void BannerDisplayManager::TryUnlock() { _unlocked = LevelRequirement.Evaluate(); }

void BannerDisplayManager::TryShowBanner() {
  if (!_unlocked) TryUnlock();
  if (_visible || !_unlocked || _suspended || !_allowed) return;
  IAds* ads = ZindleGame::AdsManager();
  // A refusal leaves the visible flag false, so the next event that allows the banner tries again;
  // there is no timer here.
  if (ads != nullptr && ads->ShowBannerIfReady(BannerPosition::Bottom, BannerSize::Normal)) _visible = true;
}

void BannerDisplayManager::TryHideBanner() {
  if (!_visible) return;
  if (IAds* ads = ZindleGame::AdsManager()) ads->HideBanner(BannerPosition::All);
  _visible = false;
}

void BannerDisplayManager::AllowBannerInCurrentView() { Apply(true); }

void BannerDisplayManager::DisallowBannerInCurrentView() { Apply(false); }

void BannerDisplayManager::SetBannerSuspended(bool suspended) {
  // The allowed flag is left untouched, so resuming follows the latest view: if a forbidding
  // window opened during the suspension, nothing is shown.
  _suspended = suspended;
  if (suspended) {
    TryHideBanner();
  } else {
    TryShowBanner();
  }
}

}  // namespace zindle
