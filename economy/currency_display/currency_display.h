#pragma once
// A view that shows one amount of one currency: the number (grouped by thousands or plain, with an
// optional prefix and suffix), the currency's icon in a chosen size, its localised title and its
// colours. Without a currency it shows "N/A" and hides the icon; amounts set on it still write
// their number.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_definition.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "platform/signals/event.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class CurrencyDisplay : public AViewBehaviour {
 public:
  using SpriteSizeType = ABaseCurrencyDefinition::SpriteSize;

  bool UpdateText = true;
  bool UpdateIcon = true;
  bool UpdateTitle = false;
  bool UpdateTextColor = false;
  bool UpdateIconColor = false;
  bool UpdateTitleColor = false;
  bool UpdateBkgColor = false;
  bool UseTextAdditions = false;
  std::string Prefix;
  std::string Suffix;
  SpriteSizeType SpriteSize = SpriteSizeType::Normal;
  // Digits grouped by thousands instead of the plain number.
  bool UsePresetFormat = true;
  engine::Ref<engine::Text> TextField;
  engine::Ref<engine::Text> TitleField;
  engine::Ref<engine::Image> CurrencyImage;
  engine::Ref<engine::Image> Background;

  // Raised after each write of the amount text (also when the amount did not change).
  engine::Event<CurrencyDisplay*> OnDisplayUpdateEvent;

  // ---- the shown currency ----
  virtual ABaseCurrencyDefinition* CurrencyDefinition() const { return _currencyDefinition.Get(); }
  // The property's setter; controllers also re-bind their pocket here.
  virtual void SetCurrencyDefinition(ABaseCurrencyDefinition* definition) { SetCurrencyDefinitionInternal(definition); }
  // Stores the definition and refreshes the graphic; nothing for the current one.
  void SetCurrencyDefinitionInternal(ABaseCurrencyDefinition* definition);

  // ---- amounts ----
  virtual void AddCurrency(std::int64_t amount);
  virtual void AddCurrency(double amount);
  void AddCurrency(int amount) { AddCurrency(static_cast<std::int64_t>(amount)); }
  virtual void SetAmount(int amount);
  virtual void SetAmount(std::int64_t amount);
  virtual void SetAmount(double amount);
  virtual void SetAmount(ABaseCurrencyDefinition* definition, std::int64_t amount);
  virtual void SetAmount(ABaseCurrencyDefinition* definition, std::int64_t amount, const glm::vec4& overrideTextColor);
  virtual void SetAmount(ABaseCurrencyDefinition* definition, double amount);
  virtual void SetAmount(ABaseCurrencyDefinition* definition, double amount, const glm::vec4& overrideTextColor);
  // Whole amounts with a definition go the 64-bit way.
  void SetAmount(ABaseCurrencyDefinition* definition, int amount) { SetAmount(definition, static_cast<std::int64_t>(amount)); }
  void SetAmount(ABaseCurrencyDefinition* definition, int amount, const glm::vec4& overrideTextColor) {
    SetAmount(definition, static_cast<std::int64_t>(amount), overrideTextColor);
  }
  void SetAmount(const CurrencyAmountInt& amount);
  void SetAmount(const CurrencyAmountDouble& amount);
  void SetAmount(const CurrencyAmountInt& amount, const glm::vec4& overrideTextColor);
  void SetAmount(const CurrencyAmountDouble& amount, const glm::vec4& overrideTextColor);
  // By the amount's kind; nothing for none or another kind.
  void SetAmount(const ICurrencyAmount* amount);
  void SetAmount(const ICurrencyAmount* amount, const glm::vec4& overrideTextColor);

  std::int64_t LongAmount() const { return _longAmount; }
  void SetLongAmount(std::int64_t value) { SetAmount(value); }
  // The low 32 bits of the whole amount.
  int IntAmount() const { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(_longAmount))); }
  void SetIntAmount(int value) { SetAmount(value); }
  double DoubleAmount() const { return _doubleAmount; }
  void SetDoubleAmount(double value) { SetAmount(value); }
  double FloatAmount() const { return _doubleAmount; }
  void SetFloatAmount(double value) { SetAmount(value); }

  // ---- text ----
  // Writes the text (with the additions when on) and raises OnDisplayUpdateEvent; nothing while
  // UpdateText is off.
  void SetCurrencyText(const std::string& text);
  void SetCurrencyText(ABaseCurrencyDefinition* definition, const std::string& text);
  void SetCurrencyText(ABaseCurrencyDefinition* definition, const std::string& text, const glm::vec4& color);
  // The text SetAmount(double) would show, additions included; sets nothing.
  std::string GetFormattedValue(double amount) const;

  virtual void UpdateGraphic();

  // The one builder all displays join their additions in; emptied by the reload reset.
  static void ResetClassState();

 protected:
  void OnShow() override;

  std::string FormatWhole(std::int64_t amount) const;
  std::string FormatFractional(double amount) const;
  std::string WithAdditions(const std::string& text) const;

  engine::Ref<ABaseCurrencyDefinition> _currencyDefinition;
  std::int64_t _longAmount = 0;
  double _doubleAmount = 0.0;
};

}  // namespace zindle
