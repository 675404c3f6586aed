/*
 * Lets the player switch language and keeps a marker on the matching button. OnShow gives each
 * usable button its own handler and records it in _subscriptions, and OnHide walks that list to
 * take the handlers off. A click applies the language, plays the optional sound and places the
 * marker again from the localizer's current language, not from the button clicked.
 */
#include "interface/meta_windows/language_window_controller.h"

#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/localization/localizer.h"
#include "view/loc/set_language.h"

namespace zindle {

void LanguageWindowController::PrepareToOpenWindow(const std::any& context) {
  WindowControllerExtended::PrepareToOpenWindow(context);
  if (engine::RectTransform* marker = Selection.Get()) marker->GetGameObject()->SetActive(false);
}

void LanguageWindowController::OnWindowOpened() {
  WindowControllerExtended::OnWindowOpened();
  if (engine::RectTransform* marker = Selection.Get()) marker->GetGameObject()->SetActive(true);
  UpdateSelection();
}

void LanguageWindowController::OnShow() {
  WindowControllerExtended::OnShow();
  for (const engine::Ref<engine::GameObject>& ref : LanguageObjects) {
    engine::GameObject* go = ref.Get();
    auto* button = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    // Entries without a button add no subscription, so slots stay consecutive: with buttons on the
    // first and third objects only, they get slots 1 and 2.
    if (button == nullptr) continue;
    SetLanguage* language = go->GetComponent<SetLanguage>();
    // One handler per button; the slot tells the buttons apart.
    button->onClick().Add(engine::Event<>::Handler(this, static_cast<engine::SlotId>(_subscriptions.size() + 1),
                                                   [this, ref = engine::Ref<SetLanguage>(language)] {
                                                     OnLanguageSelected(ref.Get());
                                                   }));
    _subscriptions.push_back({button, language});
  }
}

void LanguageWindowController::OnHide() {
  engine::SlotId slot = 0;
  for (const Subscription& s : _subscriptions) {
    // Counts up even when the button is gone, because slots follow the order of OnShow. If the
    // second of three buttons has vanished, slots 1 and 3 are still removed from the right
    // buttons.
    ++slot;
    if (engine::Button* button = s.button.Get()) button->onClick().Remove(engine::Event<>::Handler::Key(this, slot));
  }
  // Must be emptied, since the next OnShow derives its slots from the list's size and starts again
  // at 1.
  _subscriptions.clear();
  WindowControllerExtended::OnHide();
}

void LanguageWindowController::OnLanguageSelected(SetLanguage* language) {
  // Has to come before UpdateSelection, which reads the current language. With no SetLanguage the
  // sound still plays and the marker is placed for the unchanged language.
  if (language != nullptr) language->ApplyLanguage();
  if (!SelectionSoundName.empty()) {
    engine::SoundRequest request;
    request.volume = 1.0f;
    engine::AudioMixer::Shared().Play(SelectionSoundName, request);
  }
  UpdateSelection();
}

void LanguageWindowController::UpdateSelection() {
  engine::RectTransform* marker = Selection.Get();
  if (marker == nullptr || LanguageObjects.empty()) return;
  const std::string& current = engine::Localizer::Shared().CurrentLanguage();
  for (const engine::Ref<engine::GameObject>& ref : LanguageObjects) {
    engine::GameObject* go = ref.Get();
    SetLanguage* language = go != nullptr ? go->GetComponent<SetLanguage>() : nullptr;
    // The first exact match wins; later objects with the same language are not looked at.
    if (language == nullptr || language->_Language != current) continue;
    marker->GetTransform()->SetPosition(go->GetTransform()->position());
    return;
  }
}

}  // namespace zindle
