#pragma once
// The popups that may follow a finished level, in order, and the walk that shows at most one of
// them. The remote value "popups" ({"<popupId>": {"lvl", "priority", "cooldown"}}) replaces the
// records of the popups it names, whole; once it has answered (or failed) the list is sorted by
// priority, highest first, equal priorities keeping their order. Until then the editor order
// holds.
//
// A remote value that is not such an object, or any of whose records is not one (a field that is
// not a whole number, say), is logged and rejected whole: every popup keeps its editor record.

#include <optional>
#include <string_view>
#include <map>
#include <string>
#include <vector>

#include "interface/popups/popup_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class RemoteConfigValue;

class PopupManager : public engine::ScriptableObject {
 public:
  static constexpr const char* kRemoteKey = "popups";

  // ---- editor data ----
  std::vector<engine::Ref<PopupDefinition>> Popups;

  // Asks for the remote value, once.
  void Initialize();
  bool IsInitialized() const { return _isInitialized; }
  // Initialises when needed, then shows the first popup, in the current order, whose rules and
  // own condition pass. True when one showed.
  bool TryShowPopup(int levelIndex);

  // The remote answer: overrides, then the sort.
  void OnRemoteValue(const RemoteConfigValue& value);

  // The records of a remote value; none (logged) when it does not read whole.
  static std::optional<std::map<std::string, PopupDefinitionData>> ParseRemoteValue(std::string_view text);

 private:
  void SortByPriority();

  bool _isInitialized = false;
};

}  // namespace zindle
