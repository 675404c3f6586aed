#pragma once
// The small value types shared by the screen records, the screen controllers and the screen
// manager.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace zindle {

class BaseScreenController;

// What happens to a screen's scene once the screen is left.
enum class ScreenPreloadType : int {
  UnloadOnExit = 0,      // unloaded when the screen is left
  Preload = 1,           // loaded by preloading and kept
  StoreOnFirstLoad = 2,  // loaded on first use and kept
};

enum class ScreenOcclusionMode : int { NoAction = 0, Hide = 1 };

// When the listed screens are preloaded.
enum class ScreensPreloadTime : int {
  Disabled = 0,
  OnAwake = 1,
  OnStart = 2,
  OnFirstScreenChange = 3,
  Manual = 4,
  InLoadingCoroutine = 5,
};

struct ScreenPreloadSettings {
  // The screen's scene name.
  std::string ID;
  ScreenPreloadType PreloadType = ScreenPreloadType::UnloadOnExit;
};

// The parameters a screen change hands to the new screen's PrepareScreen. Values are matched by
// their exact stored type (GetParam), so class-typed values go in as the type the screen asks for.
using ScreenParams = std::vector<std::any>;

struct ScreenData {
  // Absent for "no screen" (the old half of the first change).
  std::optional<std::string> Name;
  engine::Ref<BaseScreenController> ScreenController;
};

struct ScreenChangingData {
  ScreenData NewScreen;
  ScreenData OldScreen;
};

}  // namespace zindle
