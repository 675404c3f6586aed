#pragma once
// Creates the game's object pools from a list of presets before its first frame.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace zindle {

struct SpawnPoolPreset {
  // The pool's id.
  std::string ObjectID;
  // What the pool makes copies of.
  engine::Ref<engine::Template> Prefab;
  // Copies made.
  int Capacity = 10;
  // Make the copies at once.
  bool Instantiate = true;
  // Parent of the copies; none for the scene root.
  engine::Ref<engine::Transform> InitialParent;
};

class SpawnPoolInitializer : public engine::Behaviour {
 public:
  // ---- editor data ----
  std::vector<SpawnPoolPreset> SpawnPools;

  // In list order, one pool per preset in the game's pools; an id that already has a pool makes
  // nothing. A preset without a template stops the list with the pools' error
  // ("CreatePool - prefab null"); the pools made before it stay.
  void Start() override;
};

}  // namespace zindle
