#pragma once
// A list of localisation terms handed out in a random order without repeats. Each cycle is a new
// shuffle of the terms that have a text in the current language; when none has, all terms take
// part. A change of language counts from the next cycle.
//
// The queue lives with the loaded asset and is never saved.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace zindle {

class TermList : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  // ---- editor data ----
  // For the designer's own filtering; not read here.
  std::string TermFilter;
  std::vector<std::string> Terms;

  // The next term of the current cycle; a new cycle starts when the last one is used up. Nothing
  // for a list without terms.
  std::optional<std::string> GetRandomTerm();
  // Builds the order when there is none yet or it is used up.
  void EnsureInitialized();
  // A new shuffled cycle, whatever is left of the current one.
  void InitRandomOrder();

  // Terms left in the current cycle; 0 before the first use.
  int DebugQueueCount() const { return _randomOrder ? static_cast<int>(_randomOrder->size()) : 0; }

 private:
  std::optional<std::deque<std::string>> _randomOrder;
};

}  // namespace zindle
