/*
 * Writes a fly-in chunk's amount and applies its currency's text colour, sprite and icon colour,
 * skipping a label or icon that is not set.
 */
#include "economy/flyin/currency_chunk.h"

#include <string>

#include "core/util/format_helper.h"

namespace zindle {

void CurrencyChunk::SetValue(int value) {
  engine::Text* text = Value.Get();
  if (text == nullptr) return;
  text->SetText(UsePresetFormat ? FormatHelper::FormatLargeNumber(value) : std::to_string(value));
}

void CurrencyChunk::SetCurrency(const ABaseCurrencyDefinition* definition) {
  // With no definition the chunk keeps the look it has, such as one from an earlier use.
  if (definition == nullptr) return;
  if (UpdateTextColor) {
    if (engine::Text* text = Value.Get()) text->SetColor(definition->TextColor);
  }
  if (engine::Image* icon = Icon.Get()) {
    const std::string& sprite = definition->GetSprite(SpriteSize);
    if (icon->sprite() != sprite) icon->SetSprite(sprite);
    if (UpdateIconColor) icon->SetColor(definition->IconColor);
  }
}

}  // namespace zindle
