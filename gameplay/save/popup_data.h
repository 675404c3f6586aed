#pragma once
// What the app data remembers of one popup, under its popup id in "popups".

#include "gameplay/save/save_members.h"

namespace zindle {

class PopupData {
 public:
  // The level index after which the popup was last shown.
  int LastShownAtLevel = 0;

  template <class V>
  void Describe(V& v) {
    SaveMembers::Member(v, "PopupData", "lvl", LastShownAtLevel);
  }
};

}  // namespace zindle
