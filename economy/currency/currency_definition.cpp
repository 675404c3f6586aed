#include "economy/currency/currency_definition.h"

#include "core/reload/global_data.h"

namespace zindle {

namespace {
const bool kTypeId = GlobalData::RegisterTypeId<CurrencyDefinitions>("CurrencyDefinitions");
}

const std::string& ABaseCurrencyDefinition::GetSprite(SpriteSize size) const {
  switch (size) {
    case SpriteSize::Small: return SmallSprite;
    case SpriteSize::Normal: return NormalSprite;
    case SpriteSize::Large: return LargeSprite;
    case SpriteSize::Huge: return HugeSprite;
    case SpriteSize::Outline: return OutlineSprite;
  }
  throw std::out_of_range("[ABaseCurrencyDefinition] GetSprite() - size: " + std::to_string(static_cast<int>(size)) +
                          " is out of range");
}

ABaseCurrencyDefinition* CurrencyDefinitions::GetCurrencyDefinition(const std::string& uniqueID) const {
  for (const auto& entry : _availableCurrencies) {
    ABaseCurrencyDefinition* d = entry.Get();
    if (d != nullptr && d->UniqueID == uniqueID) return d;
  }
  return nullptr;
}

CurrencyDefinitions* CurrencyDefinitions::Global() {
  (void)kTypeId;
  return GlobalData::Get<CurrencyDefinitions>();
}

void RegisterCurrencyJsonTypes() {
  using engine::json::TypeRegistry;
  TypeRegistry::Register<CurrencyPocketIntSO, ACurrencyPocketSO>("_CInt");
  TypeRegistry::Register<CurrencyPocketDoubleSO, ACurrencyPocketSO>("_CDbl");
  TypeRegistry::Register<CurrencyAmountInt, ICurrencyAmount>("CAInt");
  TypeRegistry::Register<CurrencyAmountDouble, ICurrencyAmount>("CADbl");
}

}  // namespace zindle
