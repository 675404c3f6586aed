#pragma once
// What the currency file on disk holds, read back through a storage of its own (decrypted as
// the game reads it), to hold the run's printed balance against the saved one.

#include <optional>
#include <string>

namespace zindle::content {

// One currency's saved value, or why there is none.
struct SavedBalanceReading {
  // The record's value when the currency is kept as a double.
  std::optional<double> value;
  // A file is there but could not be read (no access, a folder in its place, bytes that do not
  // decrypt or parse): the reader says so instead of failing the run.
  bool unreadable = false;

  // The value in its shortest form, "unreadable" or "nothing".
  std::string Text() const;
};

// Nothing without a running currency service, a file or such a record.
SavedBalanceReading ReadSavedBalance(const std::string& currencyID);
// The value alone.
std::optional<double> SavedBalance(const std::string& currencyID);

// The coins the wallet holds, and what their counters show (0 without a currency service).
double CoinsHeld();
double CoinsShown();

}  // namespace zindle::content
