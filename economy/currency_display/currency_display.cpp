/*
 * Turns amounts into text, and a currency definition into icon, title and colours. The SetAmount
 * overloads store the number and end in SetCurrencyText, which joins the additions, writes the
 * field and raises the update event. Whole and fractional amounts are separate fields, so setting
 * one leaves the other as it was. Overloads that take a definition apply it before writing the
 * text, so the number replaces an "N/A" that the graphic refresh may have put there.
 */
#include "economy/currency_display/currency_display.h"

#include "core/util/format_helper.h"
#include "core/reload/domain_reload_handler.h"
#include "core/variables/numeric_format.h"
#include "platform/engine/game_object.h"
#include "view/loc/localizable_string.h"

namespace zindle {

namespace {
constexpr std::size_t kBuilderCapacity = 15;

// Built on first use, so it is ready even for code that runs during static initialisation. It has
// no lock, so displays must join their texts on one thread.
std::string& SharedBuilder() {
  static std::string builder = [] {
    std::string s;
    s.reserve(kBuilderCapacity);
    return s;
  }();
  return builder;
}

// The constant exists for its initialiser, which registers the reset when the program starts.
const bool kResetBuilder =
    DomainReloadHandler::RegisterClearOnReload("CurrencyDisplay::_textBuilder", [] { CurrencyDisplay::ResetClassState(); });
}  // namespace

void CurrencyDisplay::ResetClassState() { SharedBuilder().clear(); }

void CurrencyDisplay::SetCurrencyDefinitionInternal(ABaseCurrencyDefinition* definition) {
  // The same definition is skipped, so after editing a definition's own fields UpdateGraphic has
  // to be called directly.
  if (_currencyDefinition.Get() == definition) return;
  _currencyDefinition = definition;
  UpdateGraphic();
}

// ---- amounts ----

std::string CurrencyDisplay::FormatWhole(std::int64_t amount) const {
  return UsePresetFormat ? FormatHelper::FormatLargeNumber(amount) : std::to_string(amount);
}

std::string CurrencyDisplay::FormatFractional(double amount) const {
  return UsePresetFormat ? FormatHelper::FormatLargeNumber(amount) : NumericFormat::Format(amount, "");
}

// Each overload adds to the field of its own kind: with 10 whole and 2.5 fractional stored, adding
// a whole 5 shows 15 and leaves 2.5 untouched.
void CurrencyDisplay::AddCurrency(std::int64_t amount) { SetAmount(_longAmount + amount); }
void CurrencyDisplay::AddCurrency(double amount) { SetAmount(_doubleAmount + amount); }

void CurrencyDisplay::SetAmount(int amount) {
  // Stored even when UpdateText is off; in that case neither the text nor the update event
  // follows.
  _longAmount = amount;
  if (UpdateText) SetCurrencyText(FormatWhole(amount));
}

void CurrencyDisplay::SetAmount(std::int64_t amount) {
  _longAmount = amount;
  if (UpdateText) SetCurrencyText(FormatWhole(amount));
}

void CurrencyDisplay::SetAmount(double amount) {
  _doubleAmount = amount;
  if (UpdateText) SetCurrencyText(FormatFractional(amount));
}

void CurrencyDisplay::SetAmount(ABaseCurrencyDefinition* definition, std::int64_t amount) {
  _longAmount = amount;
  SetCurrencyDefinitionInternal(definition);
  if (UpdateText) SetCurrencyText(FormatWhole(amount));
}

void CurrencyDisplay::SetAmount(ABaseCurrencyDefinition* definition, std::int64_t amount, const glm::vec4& overrideTextColor) {
  SetAmount(definition, amount);
  if (!UpdateText) return;
  // Comes last because applying a new definition can set the text colour too. A later
  // UpdateGraphic with UpdateTextColor on puts the definition's colour back.
  if (engine::Text* text = TextField.Get()) text->SetColor(overrideTextColor);
}

void CurrencyDisplay::SetAmount(ABaseCurrencyDefinition* definition, double amount) {
  _doubleAmount = amount;
  SetCurrencyDefinitionInternal(definition);
  if (UpdateText) SetCurrencyText(FormatFractional(amount));
}

void CurrencyDisplay::SetAmount(ABaseCurrencyDefinition* definition, double amount, const glm::vec4& overrideTextColor) {
  SetAmount(definition, amount);
  if (!UpdateText) return;
  if (engine::Text* text = TextField.Get()) text->SetColor(overrideTextColor);
}

void CurrencyDisplay::SetAmount(const CurrencyAmountInt& amount) {
  SetAmount(amount.CurrencyDefinition, static_cast<std::int64_t>(amount.Value));
}
void CurrencyDisplay::SetAmount(const CurrencyAmountDouble& amount) { SetAmount(amount.CurrencyDefinition, amount.Value); }
void CurrencyDisplay::SetAmount(const CurrencyAmountInt& amount, const glm::vec4& overrideTextColor) {
  SetAmount(amount.CurrencyDefinition, static_cast<std::int64_t>(amount.Value), overrideTextColor);
}
void CurrencyDisplay::SetAmount(const CurrencyAmountDouble& amount, const glm::vec4& overrideTextColor) {
  SetAmount(amount.CurrencyDefinition, amount.Value, overrideTextColor);
}

void CurrencyDisplay::SetAmount(const ICurrencyAmount* amount) {
  // A dynamic_cast of a null pointer gives null, so a missing amount falls through both branches
  // without a check of its own.
  if (const auto* i = dynamic_cast<const CurrencyAmountInt*>(amount)) {
    SetAmount(*i);
  } else if (const auto* d = dynamic_cast<const CurrencyAmountDouble*>(amount)) {
    SetAmount(*d);
  }
}

void CurrencyDisplay::SetAmount(const ICurrencyAmount* amount, const glm::vec4& overrideTextColor) {
  if (const auto* i = dynamic_cast<const CurrencyAmountInt*>(amount)) {
    SetAmount(*i, overrideTextColor);
  } else if (const auto* d = dynamic_cast<const CurrencyAmountDouble*>(amount)) {
    SetAmount(*d, overrideTextColor);
  }
}

// ---- text ----

std::string CurrencyDisplay::WithAdditions(const std::string& text) const {
  if (!UseTextAdditions) return text;
  std::string& builder = SharedBuilder();
  builder.clear();
  builder += Prefix;
  builder += text;
  builder += Suffix;
  // Copied out before the builder is emptied, so the result does not depend on the shared buffer.
  // Prefix "+", text "250" and suffix " XP" give "+250 XP".
  std::string joined = builder;
  builder.clear();
  return joined;
}

void CurrencyDisplay::SetCurrencyText(const std::string& text) {
  // SetAmount tests the flag earlier to spare the formatting; this test covers callers that pass
  // their own text.
  if (!UpdateText) return;
  const std::string shown = WithAdditions(text);
  if (engine::Text* field = TextField.Get()) field->SetText(shown);
  // Raised even without a text field, so listeners can follow the amount on a display that draws
  // no number.
  OnDisplayUpdateEvent.Invoke(this);
}

void CurrencyDisplay::SetCurrencyText(ABaseCurrencyDefinition* definition, const std::string& text) {
  SetCurrencyDefinitionInternal(definition);
  SetCurrencyText(text);
}

void CurrencyDisplay::SetCurrencyText(ABaseCurrencyDefinition* definition, const std::string& text, const glm::vec4& color) {
  SetCurrencyText(definition, text);
  // The colour is applied even when UpdateText is off, unlike in the SetAmount overloads that take
  // a colour.
  if (engine::Text* field = TextField.Get()) field->SetColor(color);
}

std::string CurrencyDisplay::GetFormattedValue(double amount) const { return WithAdditions(FormatFractional(amount)); }

// ---- graphic ----

void CurrencyDisplay::UpdateGraphic() {
  ABaseCurrencyDefinition* definition = _currencyDefinition.Get();
  engine::Text* text = TextField.Get();
  engine::Image* image = CurrencyImage.Get();
  // Returns early, so title, background and colours keep what the previous currency gave them.
  if (definition == nullptr) {
    if (text != nullptr && UpdateText) text->SetText("N/A");
    if (image != nullptr) image->SetEnabled(false);
    return;
  }
  if (image != nullptr) {
    image->SetEnabled(true);
    if (UpdateIcon) {
      const std::string& sprite = definition->GetSprite(SpriteSize);
      // A definition without a sprite in this size leaves the image's present sprite in place.
      if (!sprite.empty()) image->SetSprite(sprite);
      // Enabling the image does not wake an inactive object, so the object is activated as well,
      // though just when the icon is managed here.
      image->GetGameObject()->SetActive(true);
    }
    if (UpdateIconColor) image->SetColor(definition->IconColor);
  }
  if (text != nullptr && UpdateTextColor) text->SetColor(definition->TextColor);
  if (UpdateBkgColor) {
    if (engine::Image* background = Background.Get()) background->SetColor(definition->BackgroundColor);
  }
  if (engine::Text* title = TitleField.Get()) {
    if (UpdateTitle) title->SetText(LocalizableString::FromTerm(definition->CurrencyTitleTerm).GetTranslation());
    // The title takes the same colour as the amount text; the definition's TextColor serves both.
    if (UpdateTitleColor) title->SetColor(definition->TextColor);
  }
}

void CurrencyDisplay::OnShow() {
  AViewBehaviour::OnShow();
  // Repaints on each show, even for an unchanged definition, which the setter would skip.
  UpdateGraphic();
}

}  // namespace zindle
