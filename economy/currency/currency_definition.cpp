/*
 * Maps a sprite size to the matching asset id of a definition, and ties each concrete amount and
 * pocket record class to the short tag under which JSON knows it.
 */
#include "economy/currency/currency_definition.h"

#include <stdexcept>
#include <string>

#include "economy/currency/currency_amount.h"

namespace zindle {

const std::string& ABaseCurrencyDefinition::GetSprite(SpriteSize size) const {
  switch (size) {
    case SpriteSize::Small: return SmallSprite;
    case SpriteSize::Normal: return NormalSprite;
    case SpriteSize::Large: return LargeSprite;
    case SpriteSize::Huge: return HugeSprite;
    case SpriteSize::Outline: return OutlineSprite;
  }
  // Reached only by a value cast from outside the enumerators: static_cast<SpriteSize>(5) matches
  // no case and reports size 5.
  throw std::out_of_range("[ABaseCurrencyDefinition] GetSprite() - size: " + std::to_string(static_cast<int>(size)) +
                          " is out of range");
}

void RegisterCurrencyJsonTypes() {
  using engine::json::TypeRegistry;
  // Data already written carries these tags, so renaming one would stop old records from finding
  // their class.
  TypeRegistry::Register<CurrencyPocketIntSO, ACurrencyPocketSO>("_CInt");
  TypeRegistry::Register<CurrencyPocketDoubleSO, ACurrencyPocketSO>("_CDbl");
  TypeRegistry::Register<CurrencyAmountInt, ICurrencyAmount>("CAInt");
  TypeRegistry::Register<CurrencyAmountDouble, ICurrencyAmount>("CADbl");
}

}  // namespace zindle
