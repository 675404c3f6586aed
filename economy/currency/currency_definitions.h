#pragma once
// The list of every available currency (an editor-made asset), handed out by GlobalData, and the
// look-up of a definition by id that amounts read from a file rely on.

#include <string>
#include <vector>

#include "economy/currency/currency_definition.h"
#include "platform/engine/object.h"

namespace zindle {

// The list of every available currency, handed out by GlobalData.
class CurrencyDefinitions final : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  std::vector<engine::Ref<ABaseCurrencyDefinition>> _availableCurrencies;

  // First entry with that id (ordinal equality); none when nothing matches.
  ABaseCurrencyDefinition* GetCurrencyDefinition(const std::string& uniqueID) const;

  // Through GlobalData; none when there is no list, no such id, or the entry is of another kind.
  template <class T>
  static T* GetDefinition(const std::string& uniqueID) {
    CurrencyDefinitions* list = Global();
    if (list == nullptr) return nullptr;
    return dynamic_cast<T*>(list->GetCurrencyDefinition(uniqueID));
  }

 private:
  static CurrencyDefinitions* Global();
};

}  // namespace zindle
