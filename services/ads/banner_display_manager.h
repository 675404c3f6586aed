#pragma once
// One bottom banner, from a level on (level index 2, or the remote "banner_min_lvl" when it reads
// as a whole number), on the screens and windows that allow it (IBannerPermission), unless it is
// suspended or adverts are removed.
//
// Whether the view allows the banner is read afresh from the windows open at each window event:
// the topmost window still open decides, and with none open the active game screen. A window that
// forbids it hides the banner as it starts opening; one that allows it shows it once open; as a
// window starts closing the banner hides when the view below forbids it, and once closed the view
// below decides. So windows closed out of order never leave the banner over a window that forbids
// it. Once the level requirement was met it is not tested again.

#include <optional>

#include "gameplay/events/event_level_changed.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "gameplay/listeners/level_requirement.h"
#include "platform/engine/object.h"
#include "view/windows/window_manager.h"

namespace zindle {

class ScreenManager;

class BannerDisplayManager : public AEventListenerBehaviour<EventLevelChanged> {
 public:
  static constexpr const char* kRemoteKey = "banner_min_lvl";

  zindle::LevelRequirement LevelRequirement{2};

  void AllowBannerInCurrentView();
  void DisallowBannerInCurrentView();
  void TryShowBanner();
  void TryHideBanner();
  void TryUnlock();
  void SetBannerSuspended(bool suspended);
  void SuspendBanner() { SetBannerSuspended(true); }
  void ResumeBanner() { SetBannerSuspended(false); }

  bool IsUnlocked() const { return _unlocked; }
  bool IsVisible() const { return _visible; }
  bool IsAllowedInCurrentView() const { return _allowed; }
  bool IsSuspended() const { return _suspended; }

  void OnEventTriggered(EventLevelChanged& evt) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnScreenChanged();
  void OnWindowEvent(WindowEventType type, const WindowDetailPtr& detail);
  // The banner permission of the view in front, leaving out `closing`; none when no window is
  // open and the active screen does not say.
  std::optional<bool> ViewAllows(const WindowDetail* closing) const;
  void Apply(bool allowed);

  engine::Ref<zindle::ScreenManager> _screens;
  engine::Ref<zindle::WindowManager> _windows;
  std::optional<bool> _screenAllows;
  bool _unlocked = false;
  bool _visible = false;
  bool _allowed = false;
  bool _suspended = false;
};

}  // namespace zindle
