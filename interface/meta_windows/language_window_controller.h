#pragma once
// The language window: a button per language and a marker on the current language's button. The
// marker is hidden while the window opens and moves to the current language once it has opened
// and after each choice; a current language no button names leaves it where it was.

#include <string>
#include <vector>

#include "meta/game_windows/window_controller_extended.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace zindle {

class SetLanguage;

class LanguageWindowController : public WindowControllerExtended {
 public:
  // ---- editor data ----
  // Each carries a button and the SetLanguage naming its language.
  std::vector<engine::Ref<engine::GameObject>> LanguageObjects;
  engine::Ref<engine::RectTransform> Selection;
  std::string SelectionSoundName;

  void PrepareToOpenWindow(const std::any& context) override;
  void OnWindowOpened() override;
  void OnShow() override;
  void OnHide() override;

  // A language button was clicked: its language is switched to first, then the sound and the
  // marker follow.
  void OnLanguageSelected(SetLanguage* language);
  void UpdateSelection();

 private:
  struct Subscription {
    engine::Ref<engine::Button> button;
    engine::Ref<SetLanguage> language;
  };
  std::vector<Subscription> _subscriptions;
};

}  // namespace zindle
