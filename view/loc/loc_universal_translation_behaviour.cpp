/*
 * Shows a translation by setting the text's colour, then the parameters, then the term. The term
 * comes last because SetTerm renders and reads the parameters while doing so. Awake has to run
 * before the first SetTranslation, or a translation without its own colour gets the initial white
 * instead of the text's colour.
 */
#include "view/loc/loc_universal_translation_behaviour.h"

#include "core/util/component_helpers.h"
#include "platform/engine/ui/text.h"

namespace zindle {

void LocUniversalTranslationBehaviour::Awake() {
  if (engine::Text* text = Text.Get()) _defaultColor = text->color();
}

void LocUniversalTranslationBehaviour::SetTranslation(const LocUniversalTranslation& translation) {
  if (engine::Text* text = Text.Get()) text->SetColor(translation.ChangeColor ? translation.TextColor : _defaultColor);
  SetParams(translation.LocalizeParams);
  if (zindle::Localize* localize = Localize.Get()) localize->SetTerm(translation.Term);
}

void LocUniversalTranslationBehaviour::SetParams(const LocalizeParamList& params) {
  if (params.empty()) {
    if (!_paramProvider) _paramProvider = GetComponent<LocUniversalParamProvider>();
    if (LocUniversalParamProvider* provider = _paramProvider.Get()) provider->Params.clear();
    return;
  }
  if (!_paramProvider) _paramProvider = BehaviourExtensions::GetOrAddComponent<LocUniversalParamProvider>(this);
  if (LocUniversalParamProvider* provider = _paramProvider.Get()) provider->Params = params;
}

}  // namespace zindle
