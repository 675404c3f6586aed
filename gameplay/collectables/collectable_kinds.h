#pragma once
// The collectable kinds a level file can place in a stage's "Objects" (see level_data.h):
//
//   "CoinsAlongShot"  Count coins along the stage's expected shot (PrefabsAlongShotTrajectory);
//                     AmplitudeSide is the side bend of the stage's shot at aim 1
//   "GiftBox"         one gift at the object's place (SinglePrefabSpawner)
//
// Both take their objects from the game's pool PrefabPoolID, which the game sets up at start
// ("Coins" and "Gifts" unless the file names another). Each belongs to the stage it is placed in
// and places its objects again whenever that stage is set up. RegisterCollectableKinds() adds the
// kinds to the serializer's registry; it must run before level files are read.
//
// MakeCoin and MakeGift build the pooled objects themselves (a trigger sphere and the item) for
// the game's pool templates.

#include <string>

#include <glm/vec3.hpp>

#include "gameplay/levels/level_data.h"

namespace zindle {

class Coin;
class GiftCollectable;

void RegisterCollectableKinds();

// The pooled coin and gift: a trigger sphere of the radius and the item on the given object.
Coin* MakeCoin(engine::GameObject& object, float radius = 0.5f);
GiftCollectable* MakeGift(engine::GameObject& object, float radius = 0.75f);

class CoinsAlongShotData : public StageObjectData {
 public:
  std::string PrefabPoolID = "Coins";
  int Count = 5;
  float StartFrom = 0.1f;
  float EndAt = 0.9f;
  glm::vec3 Offset{0.0f};
  bool OverrideHeight = false;
  float HeightOverride = 0.0f;
  float AmplitudeSide = 0.0f;

  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("PrefabPoolID", PrefabPoolID);
    v("Count", Count);
    v("StartFrom", StartFrom);
    v("EndAt", EndAt);
    v("Offset", Offset);
    v("OverrideHeight", OverrideHeight);
    v("HeightOverride", HeightOverride);
    v("AmplitudeSide", AmplitudeSide);
  }
  // Refuses an empty pool id, a count outside 1..64 and numbers that are not finite.
  void OnDeserialized() const;
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class GiftBoxData : public StageObjectData {
 public:
  std::string PrefabPoolID = "Gifts";

  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("PrefabPoolID", PrefabPoolID);
  }
  void OnDeserialized() const;
  engine::GameObject* Build(StageBuildContext& context) const override;
};

}  // namespace zindle
