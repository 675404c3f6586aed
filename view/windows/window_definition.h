#pragma once
// The definition asset that names a window and says how it is loaded and kept.

#include <string>

#include "platform/engine/object.h"

namespace zindle {

enum class WindowPreloadSetting : int {
  Preload = 0,         // loaded by the preload passes and kept after closing
  LoadAndStore = 1,    // loaded at the first opening and kept after closing
  LoadAndDestroy = 2,  // loaded at every opening and destroyed at every close
};

// How a put-away window is kept.
enum class WindowHidingBehaviour : int {
  Hide = 0,        // the object stays active; the controller makes it invisible and non-blocking
  Deactivate = 1,  // the object is deactivated
};

// Compared by identity of the asset; ID is unique within the manager's list.
class WindowDefinition : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::string ID;
  // The path of the window's template among the engine's resources.
  std::string ResourcePath;
  WindowPreloadSetting PreloadSetting = WindowPreloadSetting::LoadAndDestroy;
  WindowHidingBehaviour PoolingBehaviour = WindowHidingBehaviour::Hide;
};

}  // namespace zindle
