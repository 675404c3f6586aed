#pragma once
// The obstacle kinds a level file can place in a stage's "Objects" (see level_data.h):
//
//   "StaticObstacle"  a box that never moves (a wall, a kerb): box collider, no body
//   "Obstacle"        one body of one shape (box, sphere or capsule) that falls when hit
//   "FallingWall"     Rows x Columns bricks, each its own body, that topple together
//   "Stack"           a pyramid of boxes, Count at the bottom and one fewer on each layer
//   "Figure"          a standing figure: a capsule body with an animator; knock-downs count
//   "Hydrant"         a hydrant that sprays and throws its body up when hit
//   "BounceMarker"    a static box with a bounce marker sending the ball towards BounceTowards
//
// Every kind but "StaticObstacle" and "BounceMarker" carries the obstacle's editor data; parts
// (bricks, boxes) are children relaying their collisions to the obstacle on the kind's object.
// Sizes are full edge lengths in the object's space. RegisterObstacleKinds() adds the kinds to the
// serializer's registry; it must run before level files are read (again after a reset of the
// registry).

#include <string>

#include <glm/vec3.hpp>

#include "gameplay/levels/level_data.h"
#include "gameplay/obstacles/obstacle.h"

namespace zindle {

void RegisterObstacleKinds();

// One collider's shape. Kind: "Box" (Size), "Sphere" (Radius) or "Capsule" (Radius, Height,
// Direction 0 x, 1 y, 2 z).
struct ColliderShapeData {
  std::string Kind = "Box";
  glm::vec3 Center{0.0f};
  glm::vec3 Size{1.0f};
  float Radius = 0.5f;
  float Height = 2.0f;
  int Direction = 1;

  template <class V>
  void Describe(V& v) {
    v("Kind", Kind);
    v("Center", Center);
    v("Size", Size);
    v("Radius", Radius);
    v("Height", Height);
    v("Direction", Direction);
  }
  void OnDeserialized() const;
  // Adds the collider to the object.
  void AddTo(engine::GameObject& object) const;
};

// The obstacle's editor data, shared by the falling kinds.
class ObstacleKindData : public StageObjectData {
 public:
  ObstaclePhysicsState DrivenBy = ObstaclePhysicsState::AnimationOrKinematic;
  bool IsNPC = false;
  bool EnablePhysicsOnCollisionWithAnything = true;
  bool EnablePhysicsOnCollisionWithNonKinematic = false;
  bool EnablePhysicsOnCollisionWithBall = true;
  int ResetLayers = ~0;
  bool PlaySoundOnBallHit = true;
  std::string BallHitSoundGroup = "Ball_Hit";
  bool PlaySoundOnImpact = true;
  std::string ImpactSoundGroup = "Impact_Default";
  // Mass of each body.
  float Mass = 1.0f;

  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("DrivenBy", DrivenBy);
    v("IsNPC", IsNPC);
    v("EnablePhysicsOnCollisionWithAnything", EnablePhysicsOnCollisionWithAnything);
    v("EnablePhysicsOnCollisionWithNonKinematic", EnablePhysicsOnCollisionWithNonKinematic);
    v("EnablePhysicsOnCollisionWithBall", EnablePhysicsOnCollisionWithBall);
    v("ResetLayers", ResetLayers);
    v("PlaySoundOnBallHit", PlaySoundOnBallHit);
    v("BallHitSoundGroup", BallHitSoundGroup);
    v("PlaySoundOnImpact", PlaySoundOnImpact);
    v("ImpactSoundGroup", ImpactSoundGroup);
    v("Mass", Mass);
  }
  // Refuses a state other than 1 (Physics) or 2 (AnimationOrKinematic) and a mass that is not a
  // positive finite number.
  void OnDeserialized() const;

 protected:
  // Puts the obstacle's editor data on it, its root to reset being its own transform.
  void Configure(Obstacle& obstacle) const;
  // A child part with its own body and collider that relays its collisions to the obstacle.
  engine::GameObject* AddPart(engine::GameObject& root, Obstacle& obstacle, const std::string& partName,
                              const glm::vec3& localPosition, const ColliderShapeData& shape) const;
};

class StaticObstacleData : public StageObjectData {
 public:
  ColliderShapeData Shape;

  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("Shape", Shape);
  }
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class ObstacleData : public ObstacleKindData {
 public:
  ColliderShapeData Shape;

  template <class V>
  void Describe(V& v) {
    ObstacleKindData::Describe(v);
    v("Shape", Shape);
  }
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class FallingWallData : public ObstacleKindData {
 public:
  int Rows = 3;
  int Columns = 3;
  glm::vec3 BrickSize{1.0f, 0.5f, 0.5f};
  // Space between neighbouring bricks.
  float Gap = 0.0f;

  template <class V>
  void Describe(V& v) {
    ObstacleKindData::Describe(v);
    v("Rows", Rows);
    v("Columns", Columns);
    v("BrickSize", BrickSize);
    v("Gap", Gap);
  }
  void OnDeserialized() const;
  // Bricks stand on the object's origin: the bottom row's base is at y 0, the wall centred on x.
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class StackData : public ObstacleKindData {
 public:
  int Count = 3;
  glm::vec3 BoxSize{1.0f};
  float Gap = 0.0f;

  template <class V>
  void Describe(V& v) {
    ObstacleKindData::Describe(v);
    v("Count", Count);
    v("BoxSize", BoxSize);
    v("Gap", Gap);
  }
  void OnDeserialized() const;
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class FigureData : public ObstacleKindData {
 public:
  FigureData() { IsNPC = true; }
  float Radius = 0.3f;
  float Height = 1.8f;
  // The animator applies root motion.
  bool RootMotion = false;

  template <class V>
  void Describe(V& v) {
    ObstacleKindData::Describe(v);
    v("Radius", Radius);
    v("Height", Height);
    v("RootMotion", RootMotion);
  }
  void OnDeserialized() const;
  // The capsule stands on the object's origin.
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class HydrantData : public ObstacleKindData {
 public:
  ColliderShapeData Shape;
  float VerticalForceOnBreak = 5.0f;

  template <class V>
  void Describe(V& v) {
    ObstacleKindData::Describe(v);
    v("Shape", Shape);
    v("VerticalForceOnBreak", VerticalForceOnBreak);
  }
  void OnDeserialized() const;
  engine::GameObject* Build(StageBuildContext& context) const override;
};

class BounceMarkerData : public StageObjectData {
 public:
  ColliderShapeData Shape;
  // Where a bounce should send the ball, in the stage's space.
  glm::vec3 BounceTowards{0.0f};
  int Priority = 0;
  bool OverrideAngleTolerance = false;
  float AngleToleranceOverride = 100.0f;

  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("Shape", Shape);
    v("BounceTowards", BounceTowards);
    v("Priority", Priority);
    v("OverrideAngleTolerance", OverrideAngleTolerance);
    v("AngleToleranceOverride", AngleToleranceOverride);
  }
  void OnDeserialized() const;
  engine::GameObject* Build(StageBuildContext& context) const override;
};

}  // namespace zindle
