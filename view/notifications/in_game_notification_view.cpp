/*
 * Fills and shows the lines of a toast through helpers that skip references which are not set.
 * Title, description and info each pair a Text with a Localize: plain text turns the Localize off
 * and a term turns it on, so the last call decides. Filling a line does not show it, so a
 * notification's Apply() must also enable the lines it uses and disable the others.
 */
#include "view/notifications/in_game_notification_view.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "view/loc/loc_universal_param_provider.h"

namespace zindle {

namespace {

// Switches the whole game object of the text, so other components on it go with it.
void SetObjectActive(const engine::Ref<engine::Text>& text, bool active) {
  if (engine::Text* t = text.Get()) t->GetGameObject()->SetActive(active);
}

void SetPlainText(const engine::Ref<engine::Text>& text, const engine::Ref<Localize>& localize, const std::string& value) {
  // Off first, so that the term it showed before cannot come back over the text.
  if (Localize* l = localize.Get()) l->SetEnabled(false);
  if (engine::Text* t = text.Get()) t->SetText(value);
}

void SetTermOn(const engine::Ref<Localize>& localize, const std::string& term) {
  if (Localize* l = localize.Get()) {
    // An earlier plain text on this reused toast may have left it off.
    l->SetEnabled(true);
    l->SetTerm(term);
  }
}

void SetParamsOn(const engine::Ref<Localize>& localize, const LocalizeParamList& params) {
  if (Localize* l = localize.Get()) {
    // Parameters reach only a provider on the same object as the Localize; without one they are
    // dropped.
    if (auto* provider = l->GetComponent<LocUniversalParamProvider>()) provider->Params = params;
  }
}

// Changes alpha alone, so the image's tint survives for the fade-in.
void ZeroAlpha(const engine::Ref<engine::Image>& image) {
  if (engine::Image* i = image.Get()) {
    glm::vec4 c = i->color();
    c.a = 0.0f;
    i->SetColor(c);
  }
}

}  // namespace

// Runs once per copy of the template, not at each reuse, so later showings start from the alpha
// the last animation left.
void InGameNotificationView::Awake() {
  ZeroAlpha(Icon);
  ZeroAlpha(IconBkg);
}

void InGameNotificationView::EnableTitle() { SetObjectActive(TitleText, true); }

void InGameNotificationView::DisableTitle() { SetObjectActive(TitleText, false); }

void InGameNotificationView::EnableDescription() { SetObjectActive(DescriptionText, true); }

void InGameNotificationView::DisableDescription() { SetObjectActive(DescriptionText, false); }

void InGameNotificationView::EnableInfo() { SetObjectActive(InfoText, true); }

void InGameNotificationView::DisableInfo() { SetObjectActive(InfoText, false); }

void InGameNotificationView::SetTitleText(const std::string& text) { SetPlainText(TitleText, TitleLocalize, text); }

void InGameNotificationView::SetDescriptionText(const std::string& text) {
  SetPlainText(DescriptionText, DescriptionLocalize, text);
}

void InGameNotificationView::SetInfoText(const std::string& text) { SetPlainText(InfoText, InfoLocalize, text); }

void InGameNotificationView::SetTitleTerm(const std::string& term) { SetTermOn(TitleLocalize, term); }

void InGameNotificationView::SetDescriptionTerm(const std::string& term) { SetTermOn(DescriptionLocalize, term); }

void InGameNotificationView::SetInfoTerm(const std::string& term, const std::optional<std::string>& param) {
  (void)param;
  SetTermOn(InfoLocalize, term);
}

void InGameNotificationView::SetTitleUniversalParams(const LocalizeParamList& params) {
  SetParamsOn(TitleLocalize, params);
}

void InGameNotificationView::SetDescriptionUniversalParams(const LocalizeParamList& params) {
  SetParamsOn(DescriptionLocalize, params);
}

void InGameNotificationView::SetInfoUniversalParams(const LocalizeParamList& params) {
  SetParamsOn(InfoLocalize, params);
}

}  // namespace zindle
