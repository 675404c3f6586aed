#pragma once
// One popup that may follow a finished level: from which level on, its priority among the others,
// how many levels it waits after it was shown, and its own condition, which also opens its window.
//
// A popup counts as shown (recorded in the app data under its id, so that its cooldown starts)
// only when its window actually opened: a window manager that opens nothing leaves the popup
// eligible for the next level.

#include <string>

#include "platform/engine/object.h"

namespace zindle {

// Fields missing from a record read as 0.
struct PopupDefinitionData {
  // The smallest level index (from 0) after which the popup may show.
  int ShowFromLevel = 0;
  // Higher first.
  int Priority = 0;
  // Levels to wait after the popup was shown.
  int NumLevelsCooldown = 0;

  bool operator==(const PopupDefinitionData&) const = default;
};

class PopupDefinition : public engine::ScriptableObject {
 public:
  // ---- editor data ----
  std::string _popupId;
  PopupDefinitionData _data;

  const std::string& PopupId() const { return _popupId; }
  int ShowFromLevel() const { return _data.ShowFromLevel; }
  int Priority() const { return _data.Priority; }
  int NumLevelsCooldown() const { return _data.NumLevelsCooldown; }

  // Requirements met and the popup's window opened: recorded as shown at this level, true.
  bool TryShowPopup(int levelIndex);
  // At or past ShowFromLevel and not in cooldown.
  bool IsAllRequirementsMet(int levelIndex) const;
  // A record exists and the level is before the one it was shown at plus the cooldown. Without
  // the app data nothing is in cooldown.
  bool IsInCooldown(int levelIndex) const;
  // Replaces the whole record.
  void OverrideData(const PopupDefinitionData& data) { _data = data; }

 protected:
  // The popup's own condition; true only when it opened its window.
  virtual bool TryShowPopupInternal(int levelIndex) = 0;
};

}  // namespace zindle
