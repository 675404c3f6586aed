#pragma once
// Small components around screens: the low-memory guard that turns preloading off, a button that
// changes the screen, and the pause toggle.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"

namespace zindle {

// On the device's low-memory warning, screens and windows stop being preloaded and kept, and the
// assets nothing uses any more are freed. Screens and windows already loaded stay loaded.
class LowMemoryDetectionForPreload : public engine::Behaviour {
 public:
  static void OnLowMemory();

  // Subscribes once before the first frame; never unsubscribes (the reload reset drops it).
  void Start() override;

  // Drops every subscription of OnLowMemory, as at application start.
  static void ResetClassState();
};

// A click changes to the screen ScreenID.
class ChangeScreenButton : public engine::Behaviour {
 public:
  std::string ScreenID;

  void Awake() override;
  void OnDestroy() override;
  void OnClick();

 private:
  engine::Ref<engine::Button> _button;
};

// The Escape key (the device's back button) pauses and resumes the game: the time scale goes to 0
// and back to 1, and the canvas on the object (the pause interface) is shown and hidden.
class PauseManager : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  void Pause();
  void Quit();

 private:
  engine::Ref<engine::Canvas> _canvas;
};

}  // namespace zindle
