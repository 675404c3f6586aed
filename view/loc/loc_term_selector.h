#pragma once
// A localisation term picked in the editor.

#include <string>

namespace zindle {

struct LocTermSelector {
  std::string Term;
};

}  // namespace zindle
