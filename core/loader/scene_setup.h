#pragma once
// One entry of the loader's scene list: which scene to load and what to do with it once loaded.
// Read from the game's content JSON; the keys are the member names below.

#include <string>

namespace zindle {

class SceneSetup {
 public:
  std::string SceneName;
  bool SetActiveOnLoad = true;
  bool UnloadAfterActivation = false;
  bool WaitForUnloadToComplete = false;
  float LoadPercentageWeight = 1.0f;
  bool RunLoadingCoroutines = false;

  // Switched off by hand, or by the build's symbols (kept up to date by the content tooling).
  bool Disabled() const { return _disabled || _isCurrentlyDisabledByDefines; }
  void SetDisabled(bool disabled) { _disabled = disabled; }
  bool IsCurrentlyDisabledByDefines() const { return _isCurrentlyDisabledByDefines; }
  void SetIsCurrentlyDisabledByDefines(bool disabled) { _isCurrentlyDisabledByDefines = disabled; }

  // Loaded at all: it names a scene and is not switched off.
  bool TakesPart() const { return !SceneName.empty() && !Disabled(); }

  template <class V>
  void Describe(V& v) {
    v("SceneName", SceneName);
    v("SetActiveOnLoad", SetActiveOnLoad);
    v("UnloadAfterActivation", UnloadAfterActivation);
    v("WaitForUnloadToComplete", WaitForUnloadToComplete);
    v("_disabled", _disabled);
    v("LoadPercentageWeight", LoadPercentageWeight);
    v("RunLoadingCoroutines", RunLoadingCoroutines);
    v("_isCurrentlyDisabledByDefines", _isCurrentlyDisabledByDefines);
  }

 private:
  bool _disabled = false;
  bool _isCurrentlyDisabledByDefines = false;
};

}  // namespace zindle
