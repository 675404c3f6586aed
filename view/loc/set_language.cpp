/*
 * A click runs ApplyLanguage(), which checks the name with the shared localizer, switches to it
 * and saves it under kPreferenceKey. RestoreSavedLanguage() reads the same key and is static, so
 * it needs no button. The click subscription lasts from OnEnable() to OnDisable(), and _subscribed
 * both blocks a second one and records which button to leave.
 */
#include "view/loc/set_language.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui/button.h"
#include "platform/localization/localizer.h"

namespace zindle {

void SetLanguage::OnEnable() {
  if (auto* button = GetComponent<engine::Button>(); button != nullptr && !_subscribed) {
    // First in the list, so that a window's own handler of the same click sees the new language.
    button->onClick().Add({this, &SetLanguage::ApplyLanguage});
    _subscribed = button;
  }
}

void SetLanguage::OnDisable() {
  if (engine::Button* button = _subscribed.Get()) button->onClick().Remove({this, &SetLanguage::ApplyLanguage});
  // If this stayed set, the next OnEnable() would skip subscribing and clicks would do nothing.
  _subscribed.Reset();
}

void SetLanguage::ApplyLanguage() {
  engine::Localizer& localizer = engine::Localizer::Shared();
  if (!localizer.HasLanguage(_Language)) {
    engine::Log::Warning("[SetLanguage] ApplyLanguage() - Unknown language '" + _Language + "'");
    return;
  }
  localizer.SetCurrentLanguage(_Language);
  engine::PlayerPrefs::SetString(kPreferenceKey, _Language);
  engine::PlayerPrefs::Save();
}

void SetLanguage::RestoreSavedLanguage() {
  const std::string saved = engine::PlayerPrefs::GetString(kPreferenceKey);
  if (saved.empty()) return;
  // A false from SetCurrentLanguage() is not enough for the warning; HasLanguage() must also deny
  // the name.
  if (!engine::Localizer::Shared().SetCurrentLanguage(saved) && !engine::Localizer::Shared().HasLanguage(saved)) {
    engine::Log::Warning("[SetLanguage] RestoreSavedLanguage() - The saved language '" + saved + "' is unknown; kept " +
                         engine::Localizer::Shared().CurrentLanguage());
  }
}

}  // namespace zindle
