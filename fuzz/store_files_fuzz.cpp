// The store stand-in's two files: the pending purchases it keeps in the data directory and the
// product catalogue. The input is read as each. What the pending reader keeps writes back and reads
// again the same, without a problem; every product the catalogue keeps has an id, a known type, a
// price from 0 up to the store's limit and a three-letter code, no id twice, and a price text the
// store can write.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sdk/store.h"

namespace {

bool SamePending(const engine::PendingPurchasesFile& a, const engine::PendingPurchasesFile& b) {
  if (a.nextTransaction != b.nextTransaction || a.purchases.size() != b.purchases.size()) return false;
  for (std::size_t i = 0; i < a.purchases.size(); ++i) {
    const engine::PendingPurchase& x = a.purchases[i];
    const engine::PendingPurchase& y = b.purchases[i];
    if (x.productID != y.productID || x.transactionID != y.transactionID || x.deferred != y.deferred) return false;
  }
  return true;
}

void CheckPending(const std::string& text) {
  std::vector<std::string> problems;
  const engine::PendingPurchasesFile read = engine::ParsePendingPurchases(text, problems);
  const std::string written = engine::WritePendingPurchases(read);
  std::vector<std::string> again;
  const engine::PendingPurchasesFile back = engine::ParsePendingPurchases(written, again);
  if (!again.empty()) fuzz::Fail("written pending purchases do not read: " + again.front() + "\n" + written);
  if (!SamePending(read, back)) fuzz::Fail("written and read again, the pending purchases changed:\n" + written);
}

void CheckCatalog(const std::string& text) {
  std::vector<std::string> problems;
  const engine::ProductCatalog catalog = engine::ParseProductCatalog(text, problems);
  std::set<std::string> ids;
  for (const engine::CatalogProduct& p : catalog.products) {
    if (p.id.empty() || !ids.insert(p.id).second) fuzz::Fail("a product without an id, or twice: " + p.id);
    if (p.price.IsNegative() || p.price > engine::Decimal::FromInteger(1'000'000'000)) {
      fuzz::Fail("a price out of range was taken: " + p.price.ToString());
    }
    if (p.isoCurrencyCode.size() != 3) fuzz::Fail("a currency code that is not three letters: " + p.isoCurrencyCode);
    if (engine::LocalizedPriceString(p.price, p.isoCurrencyCode).empty()) fuzz::Fail("a price without text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  CheckPending(text);
  CheckCatalog(text);
  return 0;
}
