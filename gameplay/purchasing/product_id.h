#pragma once
// A store product id chosen in the editor.

#include <string>

namespace zindle {

struct ProductID {
  std::string ID;
};

}  // namespace zindle
