/*
 * Renders a term into the text on the same object, resolving placeholders through the providers
 * found there. Setting a term, enabling, a language change and provider updates all end in
 * OnLocalize, which does the writing. The language subscription lasts from enable to disable or
 * destruction.
 */
#include "view/loc/localize.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"

namespace zindle {

Localize::~Localize() {
  // Teardown paths that skip the disable hook must not leave the shared tables calling us.
  OnDisable();
}

void Localize::SetTerm(std::string term) {
  _term = std::move(term);
  OnLocalize(true);
}

void Localize::OnLocalize(bool force) {
  (void)force;
  // A term set while disabled is only stored; OnEnable renders it later.
  if (_term.empty() || !IsActiveAndEnabled()) return;
  engine::Text* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  engine::GameObject* owner = GetGameObject();
  const engine::ParamResolver resolver = [owner](std::string_view name) -> std::optional<std::string> {
    for (ILocalizationParamsProvider* provider : owner->GetComponents<ILocalizationParamsProvider>()) {
      // The first provider that answers wins, so one that accepts any name hides those after it.
      if (auto value = provider->GetParameterValue(name)) return value;
    }
    return std::nullopt;
  };
  text->SetText(engine::Localizer::Shared().Localize(_term, resolver));
  ++_renders;
}

void Localize::OnEnable() {
  // The flag keeps repeated enables from adding the handler twice.
  if (!_subscribed) {
    engine::Localizer::Shared().OnLanguageChanged.Add(
        engine::Event<const std::string&>::Handler(this, &Localize::OnLanguageChanged));
    _subscribed = true;
  }
  OnLocalize(true);
}

void Localize::OnDisable() {
  if (_subscribed) {
    engine::Localizer::Shared().OnLanguageChanged.Remove(
        engine::Event<const std::string&>::Handler(this, &Localize::OnLanguageChanged));
    _subscribed = false;
  }
}

void Localize::OnLanguageChanged(const std::string& language) {
  (void)language;
  OnLocalize(true);
}

}  // namespace zindle
