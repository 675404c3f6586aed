#pragma once
// The list of scenes the game loader brings up, as a definition asset. Content JSON:
//   { "ScenesToLoad": [ { "SceneName": "Managers", "RunLoadingCoroutines": true }, ... ] }
// read with engine::json::PopulateText(text, list); missing keys keep their defaults.

#include <string>
#include <vector>

#include "core/loader/scene_setup.h"
#include "platform/engine/object.h"

namespace zindle {

class SceneLoadList : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::vector<SceneSetup> ScenesToLoad;

  template <class V>
  void Describe(V& v) {
    v("ScenesToLoad", ScenesToLoad);
  }
};

}  // namespace zindle
