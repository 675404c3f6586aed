#pragma once
// What the currency file on disk holds, read back through a storage of its own (decrypted as
// the game reads it), to hold the run's printed balance against the saved one.

#include <optional>
#include <string>

namespace zindle::content {

// The saved value of a currency kept as a double; none without a running currency service, a file
// or such a record.
std::optional<double> SavedBalance(const std::string& currencyID);

// The coins the wallet holds, and what their counters show (0 without a currency service).
double CoinsHeld();
double CoinsShown();

}  // namespace zindle::content
