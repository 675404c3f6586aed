#pragma once
// Reads the game's currency definitions from a content folder: one file per currency
//   {"kind":"CurrencyDefinitionDouble","name":"coins","definition":{...members...}}
// and "currencies.json", the ordered list {"name":"CurrencyDefinitions","available":["coins"]}.
// Each definition and the list are registered as assets under their names.

#include <string>

#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_definitions.h"

namespace zindle {

// Throws std::runtime_error naming the file for a file that cannot be read, an unknown kind or a
// listed currency that has no file.
CurrencyDefinitions* LoadCurrencyDefinitions(const std::string& folder);

}  // namespace zindle
