#pragma once
// Rendering quality settings the game sets; nothing is drawn here, so they are read back only.

namespace engine {

class QualitySettings {
 public:
  // Frames between buffer swaps: 0 leaves the frame rate to Application::targetFrameRate; 1 (the
  // default) waits for every vertical blank.
  static int vSyncCount();
  // Kept within 0 to 4, as the engine does.
  static void SetVSyncCount(int count);
  static void Reset();
};

}  // namespace engine
