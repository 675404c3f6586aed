#pragma once
// The component on each fly-in chunk object: the amount the chunk carries and the currency's look.

#include "economy/currency/currency_definition.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"

namespace zindle {

class CurrencyChunk : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Value;
  bool UpdateTextColor = true;
  engine::Ref<engine::Image> Icon;
  bool UpdateIconColor = true;
  ABaseCurrencyDefinition::SpriteSize SpriteSize = ABaseCurrencyDefinition::SpriteSize::Normal;
  // Digits grouped by thousands instead of the plain number.
  bool UsePresetFormat = true;

  void SetValue(int value);
  void SetCurrency(const ABaseCurrencyDefinition* definition);
};

}  // namespace zindle
