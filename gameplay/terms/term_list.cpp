/*
 * Deals terms from a queue of copies that is refilled from Terms once it runs dry. Translations
 * are looked up only while the queue is built, and edits to Terms also wait for the next build.
 */
#include "gameplay/terms/term_list.h"

#include <numeric>

#include "core/util/collection_helpers.h"
#include "platform/localization/localizer.h"

namespace zindle {

std::optional<std::string> TermList::GetRandomTerm() {
  EnsureInitialized();
  // Still empty after a refill only when Terms itself is empty.
  if (_randomOrder->empty()) return std::nullopt;
  std::string term = std::move(_randomOrder->front());
  _randomOrder->pop_front();
  return term;
}

void TermList::EnsureInitialized() {
  if (!_randomOrder || _randomOrder->empty()) InitRandomOrder();
}

void TermList::InitRandomOrder() {
  if (_randomOrder) {
    _randomOrder->clear();
  } else {
    _randomOrder.emplace();
  }
  std::vector<int> order(Terms.size());
  std::iota(order.begin(), order.end(), 0);
  ListExtensions::RandomizeOrder(order);

  // An unknown term has no translation, so it counts as untranslated.
  const engine::Localizer& localizer = engine::Localizer::Shared();
  // With order 2, 0, 1 and no translation for term 2, the queue becomes 0, 1.
  for (int index : order) {
    const std::string& term = Terms[static_cast<std::size_t>(index)];
    if (localizer.HasTranslation(term)) _randomOrder->push_back(term);
  }
  if (_randomOrder->empty()) {
    for (int index : order) _randomOrder->push_back(Terms[static_cast<std::size_t>(index)]);
  }
}

}  // namespace zindle
