#pragma once
// The controller of a screen: the root of the screen's view tree, on a root object of the screen's
// scene. It carries the screen's active, focus and occlusion states and the hooks the screen
// manager calls as the screen enters and leaves.
//
// Entering: HideScreenAfterLoad (with HideScreenOnLoad), InitializeScreen, then SetActive(true),
// PrepareScreen(list), OnScreenOpened(), SetFocus, SetOccluded. Leaving: OnScreenClosing(),
// OnScreenWillDestroy() when the scene will be unloaded, SetFocus(false), SetActive(false). A kept
// screen entered again starts at SetActive(true).

#include <any>
#include <optional>

#include "platform/engine/routine.h"
#include "view/screens/screen_types.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/i_root_parent_behaviour.h"

namespace zindle {

class BaseScreenController : public BaseParentViewBehaviour, public IRootParentBehaviour {
 public:
  // ---- editor data ----
  // The screen starts hidden and inactive once loaded.
  bool HideScreenOnLoad = true;
  ScreenOcclusionMode OcclusionMode = ScreenOcclusionMode::NoAction;

  bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) override {
    return BaseParentViewBehaviour::LinkViewBehavior(viewBehaviour);
  }
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const override {
    return BaseParentViewBehaviour::IsViewBehaviorLinked(viewBehaviour);
  }

  virtual bool HasFocus() const { return _hasFocus; }
  virtual bool IsOccluded() const { return _isOccluded; }
  virtual bool IsActive() const { return _isActive; }

  // Stepped once per frame by the screen's record after loading; the base ends at once.
  virtual engine::Routine InitializeScreen();
  virtual void PrepareScreen(const ScreenParams& list) { (void)list; }
  virtual void OnScreenOpened() {}
  // The first focus after each opening.
  virtual void OnScreenReady() {}
  // The base clears the first-focus flag, so the next opening gets OnScreenReady again.
  virtual void OnScreenClosing() { _firstFocus = false; }
  virtual void OnScreenWillDestroy() {}
  virtual void OnScreenOccludedChange(bool occluded) { (void)occluded; }
  virtual void OnScreenActiveChange(bool active) { (void)active; }
  virtual void OnScreenFocusChange(bool hasFocus) { (void)hasFocus; }
  virtual void HandleBackKeyPress() {}
  virtual void ShowScreen() {}
  virtual void HideScreen() {}

  // Activating shows the screen unless an occlusion keeps it hidden (only with OcclusionMode Hide:
  // a screen that ignores occlusion is never kept hidden by it); deactivating hides it when shown.
  void SetActive(bool active);
  void SetFocus(bool focus);
  // With OcclusionMode Hide an active screen hides while occluded and shows again when freed.
  void SetOccluded(bool occluded);

  void HideScreenAfterLoad();
  void ShowScreenInternal();
  void HideScreenInternal();

  // The first parameter that is exactly a T; absent when the list is absent or holds none.
  template <class T>
  static std::optional<T> GetParam(const ScreenParams* p) {
    if (p == nullptr) return std::nullopt;
    for (const std::any& value : *p) {
      if (const T* typed = std::any_cast<T>(&value)) return *typed;
    }
    return std::nullopt;
  }
  template <class T>
  static std::optional<T> GetParam(const ScreenParams& p) {
    return GetParam<T>(&p);
  }

 protected:
  bool _isOccluded = false;
  bool _hasFocus = false;
  bool _isActive = false;
  bool _firstFocus = false;
};

}  // namespace zindle
