#pragma once
// The authored form of a level, as a level file holds it (JSON, through the shared serializer):
//
//   {
//     "guid": "7c1e...",                 the level's asset id; stable, never regenerated
//     "name": "Level 12",
//     "IsBonusLevel": false,
//     "WorldSkins": "Skins_City",        a world-skin group asset by name; "" for none
//     "Stages": [{
//       "name": "Stage 1",
//       "transform": {"position": {...}, "rotation": {...}, "scale": {...}},   in the level
//       "CameraPosition": {...}, "BallOrigin": {...}, "PlayerCharacterOrigin": {...},
//       "LeftTarget": {...}, "RightTarget": {...},                             in the stage
//       "ExpectedShotAim": 0.0, "ShotHeight": 0.1,
//       "BoundingVolume": {"center": {...}, "size": {...}},                    in the stage
//       "Objects": [{"$type": "<kind>", "name": "...", "transform": {...}, "layer": 0, "tag": "", ...}]
//     }]
//   }
//
// Rotations are Euler angles in degrees (the engine's order). Objects are the stage's obstacles,
// collectables, goal and scenery: each kind is a StageObjectData subclass registered with the
// serializer's TypeRegistry under its kind name (as a StageObjectData), describing its own fields
// after the base's and building its objects in Build(). An object without "$type" is a plain
// object (a named, placed empty). Every number must be finite and within the bounds of
// level_file_checks.h, and the ball origin and aim targets must lie within them in the level too.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/serialization/serializer.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zindle {

class Level;
class Stage;

// A local pose.
struct TransformData {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};

  template <class V>
  void Describe(V& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
  // Refuses a number that is not finite.
  void OnDeserialized() const;

  void ApplyTo(engine::Transform& transform) const;
};

// A box in the stage's space: centre and full edge lengths.
struct BoundingVolumeData {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  template <class V>
  void Describe(V& v) {
    v("center", center);
    v("size", size);
  }
  void OnDeserialized() const;
};

// Where a kind builds its objects.
struct StageBuildContext {
  Level* level = nullptr;
  Stage* stage = nullptr;
  // The stage's transform: objects are made under it.
  engine::Transform* parent = nullptr;
};

class StageObjectData {
 public:
  virtual ~StageObjectData() = default;

  std::string name;
  TransformData transform;
  int layer = 0;
  std::string tag;

  template <class V>
  void Describe(V& v) {
    v("name", name);
    v("transform", transform);
    v("layer", layer);
    v("tag", tag);
  }
  // Refuses a layer outside 0..31. A kind with checks of its own calls this first.
  void OnDeserialized() const;

  // Makes the object under context.parent; the base makes a plain object (CreateObject).
  virtual engine::GameObject* Build(StageBuildContext& context) const;

 protected:
  // A new object under context.parent with this record's name, pose, layer and tag.
  engine::GameObject* CreateObject(StageBuildContext& context) const;
};

struct StageData {
  std::string name;
  TransformData transform;
  TransformData CameraPosition;
  TransformData BallOrigin;
  TransformData PlayerCharacterOrigin;
  TransformData LeftTarget;
  TransformData RightTarget;
  float ExpectedShotAim = 0.0f;
  float ShotHeight = 0.1f;
  BoundingVolumeData BoundingVolume;
  std::vector<std::shared_ptr<StageObjectData>> Objects;

  template <class V>
  void Describe(V& v) {
    v("name", name);
    v("transform", transform);
    v("CameraPosition", CameraPosition);
    v("BallOrigin", BallOrigin);
    v("PlayerCharacterOrigin", PlayerCharacterOrigin);
    v("LeftTarget", LeftTarget);
    v("RightTarget", RightTarget);
    v("ExpectedShotAim", ExpectedShotAim);
    v("ShotHeight", ShotHeight);
    v("BoundingVolume", BoundingVolume);
    v("Objects", Objects);
  }
  void OnDeserialized() const;
};

struct LevelData {
  std::string guid;
  std::string name;
  bool IsBonusLevel = false;
  std::string WorldSkins;
  std::vector<StageData> Stages;

  template <class V>
  void Describe(V& v) {
    v("guid", guid);
    v("name", name);
    v("IsBonusLevel", IsBonusLevel);
    v("WorldSkins", WorldSkins);
    v("Stages", Stages);
  }
};

// The levels list file: the level files in campaign order, relative to the list file's folder.
struct LevelsListData {
  std::vector<std::string> levels;

  template <class V>
  void Describe(V& v) {
    v("levels", levels);
  }
};

}  // namespace zindle
