/*
 * Checks the level data of the obstacle kinds and builds their game objects. Each kind is
 * registered by name as StageObjectData, its OnDeserialized tests the values, and its Build relies
 * on them when it creates the object and adds colliders, bodies and components. Kinds with an
 * Obstacle share Configure for the common settings; walls and stacks also use AddPart for their
 * separate bodies. An obstacle's bodies and animator must be filled in before its Start runs,
 * since that is where the physics state is applied to them.
 */
#include "gameplay/obstacles/obstacle_kinds.h"

#include <string>

#include "gameplay/ball/goal.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/levels/level_file_checks.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/serialization/serializer.h"

namespace zindle {

using namespace level_file_checks;

// A new kind needs its own line here. The registered names are separate from the class names, so
// renaming a class does not require changing its string.
void RegisterObstacleKinds() {
  using engine::json::TypeRegistry;
  TypeRegistry::Register<StaticObstacleData, StageObjectData>("StaticObstacle");
  TypeRegistry::Register<ObstacleData, StageObjectData>("Obstacle");
  TypeRegistry::Register<FallingWallData, StageObjectData>("FallingWall");
  TypeRegistry::Register<StackData, StageObjectData>("Stack");
  TypeRegistry::Register<FigureData, StageObjectData>("Figure");
  TypeRegistry::Register<HydrantData, StageObjectData>("Hydrant");
  TypeRegistry::Register<BounceMarkerData, StageObjectData>("BounceMarker");
}

// ---- shapes ----

void ColliderShapeData::OnDeserialized() const {
  RequireFinite("Center", Center);
  // Only the fields the chosen Kind uses are checked, so a sphere with a zero Size passes. Center
  // is checked for each kind of shape.
  if (Kind == "Box") {
    RequirePositive("Size", Size);
  } else if (Kind == "Sphere") {
    RequirePositive("Radius", Radius);
  } else if (Kind == "Capsule") {
    RequirePositive("Radius", Radius);
    RequirePositive("Height", Height);
    if (Direction < 0 || Direction > 2) Refuse("'Direction' must be 0, 1 or 2, not " + std::to_string(Direction));
  } else {
    Refuse("'Kind' must be \"Box\", \"Sphere\" or \"Capsule\", not \"" + Kind + "\"");
  }
}

void ColliderShapeData::AddTo(engine::GameObject& object) const {
  if (Kind == "Sphere") {
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    sphere->SetCenter(Center);
    sphere->SetRadius(Radius);
  } else if (Kind == "Capsule") {
    auto* capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter(Center);
    capsule->SetRadius(Radius);
    capsule->SetHeight(Height);
    capsule->SetDirection(Direction);
  } else {
    // Any Kind other than the two above ends up as a box, so misspelt names have to be caught in
    // OnDeserialized. Walls and stacks fill their shapes in code and set "Box" themselves.
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(Center);
    box->SetSize(Size);
  }
}

// ---- shared obstacle data ----

void ObstacleKindData::OnDeserialized() const {
  StageObjectData::OnDeserialized();
  // Undefined is refused here, although it is the default of Obstacle::_drivenBy, because an
  // obstacle needs a definite state to return to on reset.
  if (DrivenBy != ObstaclePhysicsState::Physics && DrivenBy != ObstaclePhysicsState::AnimationOrKinematic) {
    Refuse("'DrivenBy' must be 1 (Physics) or 2 (AnimationOrKinematic), not " +
           std::to_string(static_cast<int>(DrivenBy)));
  }
  RequirePositive("Mass", Mass);
}

void ObstacleKindData::Configure(Obstacle& obstacle) const {
  obstacle._drivenBy = DrivenBy;
  obstacle._isNPC = IsNPC;
  obstacle._enablePhysicsOnCollisionWithAnything = EnablePhysicsOnCollisionWithAnything;
  obstacle._enablePhysicsOnCollisionWithNonKinematic = EnablePhysicsOnCollisionWithNonKinematic;
  obstacle._enablePhysicsOnCollisionWithBall = EnablePhysicsOnCollisionWithBall;
  obstacle._resetLayers = engine::LayerMask(ResetLayers);
  obstacle.PlaySoundOnBallHit = PlaySoundOnBallHit;
  obstacle.BallHitSoundGroup = BallHitSoundGroup;
  obstacle.PlaySoundOnImpact = PlaySoundOnImpact;
  obstacle.ImpactSoundGroup = ImpactSoundGroup;
  // The obstacle's own transform is the one reset. Bodies and the animator are not set here; each
  // Build adds those it creates.
  obstacle._rootToReset = obstacle.GetTransform();
}

engine::GameObject* ObstacleKindData::AddPart(engine::GameObject& root, Obstacle& obstacle, const std::string& partName,
                                              const glm::vec3& localPosition, const ColliderShapeData& shape) const {
  engine::GameObject* part = engine::GameObject::Create(partName, root.GetTransform());
  part->SetLayer(root.layer());
  part->GetTransform()->SetLocalPosition(localPosition);
  auto* body = part->AddComponent<engine::Rigidbody>();
  // Mass applies to each part, not to the whole: a wall of 3 rows and 4 columns with Mass 2 weighs
  // 24.
  body->SetMass(Mass);
  shape.AddTo(*part);
  // The part has a body of its own, so its contacts are relayed to the obstacle on the root. The
  // same link lets Obstacle recognise and ignore contacts between its own parts.
  part->AddComponent<RelayCollisions>()->_target = &obstacle;
  // ApplyPhysicsState and RestoreSavedState reach only the bodies in this list; a part left out
  // would not be switched or stopped with the others.
  obstacle._rigidbodies.emplace_back(body);
  return part;
}

// ---- kinds ----

engine::GameObject* StaticObstacleData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  // Only a collider is added, with no Rigidbody or Obstacle, so the hit, sound and reset logic of
  // Obstacle does not apply.
  Shape.AddTo(*go);
  return go;
}

engine::GameObject* ObstacleData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(Mass);
  Shape.AddTo(*go);
  auto* obstacle = go->AddComponent<Obstacle>();
  Configure(*obstacle);
  // The body sits on the same object as the Obstacle, so no relay is needed here.
  obstacle->_rigidbodies.emplace_back(body);
  return go;
}

void FallingWallData::OnDeserialized() const {
  ObstacleKindData::OnDeserialized();
  RequireCount("Rows", Rows);
  RequireCount("Columns", Columns);
  RequirePositive("BrickSize", BrickSize);
  RequireNotNegative("Gap", Gap);
}

engine::GameObject* FallingWallData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* obstacle = go->AddComponent<Obstacle>();
  Configure(*obstacle);
  ColliderShapeData brick;
  brick.Kind = "Box";
  brick.Size = BrickSize;
  const float stepX = BrickSize.x + Gap;
  const float stepY = BrickSize.y + Gap;
  // Centres the row on the root: 4 columns of width 1 with Gap 0.1 give a step of 1.1 and left =
  // -1.65, so the bricks stand at -1.65, -0.55, 0.55 and 1.65.
  const float left = -0.5f * stepX * static_cast<float>(Columns - 1);
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      // The half height puts the underside of row 0 at the root's y = 0: bricks 0.5 high with Gap
      // 0.1 have their centres at 0.25, 0.85 and so on.
      const glm::vec3 at(left + stepX * static_cast<float>(column), 0.5f * BrickSize.y + stepY * static_cast<float>(row),
                         0.0f);
      AddPart(*go, *obstacle, "Brick " + std::to_string(row) + "-" + std::to_string(column), at, brick);
    }
  }
  return go;
}

void StackData::OnDeserialized() const {
  ObstacleKindData::OnDeserialized();
  RequireCount("Count", Count);
  RequirePositive("BoxSize", BoxSize);
  RequireNotNegative("Gap", Gap);
}

engine::GameObject* StackData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* obstacle = go->AddComponent<Obstacle>();
  Configure(*obstacle);
  ColliderShapeData box;
  box.Kind = "Box";
  box.Size = BoxSize;
  const float stepX = BoxSize.x + Gap;
  const float stepY = BoxSize.y + Gap;
  for (int layer = 0; layer < Count; ++layer) {
    // Each layer has one box fewer than the one below, so Count 3 gives 3 + 2 + 1 = 6 boxes.
    // Centring each layer anew shifts it by half a step: with a step of 1.1, left is -1.1, then
    // -0.55, then 0.
    const int inLayer = Count - layer;
    const float left = -0.5f * stepX * static_cast<float>(inLayer - 1);
    for (int i = 0; i < inLayer; ++i) {
      const glm::vec3 at(left + stepX * static_cast<float>(i), 0.5f * BoxSize.y + stepY * static_cast<float>(layer), 0.0f);
      AddPart(*go, *obstacle, "Box " + std::to_string(layer) + "-" + std::to_string(i), at, box);
    }
  }
  return go;
}

void FigureData::OnDeserialized() const {
  ObstacleKindData::OnDeserialized();
  RequirePositive("Radius", Radius);
  RequirePositive("Height", Height);
}

engine::GameObject* FigureData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(Mass);
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(Radius);
  capsule->SetHeight(Height);
  // Raises the capsule so that it stands on the object's origin: Height 1.8 puts the centre at
  // 0.9.
  capsule->SetCenter(glm::vec3(0.0f, 0.5f * Height, 0.0f));
  auto* animator = go->AddComponent<engine::Animator>();
  // Has to be set before the obstacle's Start, which remembers the flag and uses it to decide
  // whether root motion is switched along with the physics state.
  animator->SetApplyRootMotion(RootMotion);
  auto* obstacle = go->AddComponent<Obstacle>();
  Configure(*obstacle);
  obstacle->_animator = animator;
  obstacle->_rigidbodies.emplace_back(body);
  return go;
}

void HydrantData::OnDeserialized() const {
  ObstacleKindData::OnDeserialized();
  RequireFinite("VerticalForceOnBreak", VerticalForceOnBreak);
}

engine::GameObject* HydrantData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(Mass);
  Shape.AddTo(*go);
  engine::GameObject* water = engine::GameObject::Create("Water", go->GetTransform());
  // It sprays only when hit: held inactive so that it does not start on waking.
  water->SetActive(false);
  auto* particles = water->AddComponent<engine::ParticleSystem>();
  particles->main.playOnAwake = false;
  // Active again once playOnAwake is off, so that a later Play from the hit acts on an active
  // object.
  water->SetActive(true);
  auto* hydrant = go->AddComponent<HydrantObstacle>();
  Configure(*hydrant);
  hydrant->_rigidbodies.emplace_back(body);
  hydrant->WaterParticles = particles;
  hydrant->VerticalForceOnBreak = VerticalForceOnBreak;
  return go;
}

void BounceMarkerData::OnDeserialized() const {
  StageObjectData::OnDeserialized();
  RequireFinite("BounceTowards", BounceTowards);
  // Checked even when OverrideAngleTolerance is false, as Build copies the value in either case.
  RequireFinite("AngleToleranceOverride", AngleToleranceOverride);
}

engine::GameObject* BounceMarkerData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  Shape.AddTo(*go);
  engine::GameObject* towards =
      engine::GameObject::Create((name.empty() ? std::string("BounceMarker") : name) + " BounceTowards", context.parent);
  // The target is created under the stage parent, not under the marker, so BounceTowards is in the
  // parent's space and the marker's own position, rotation and scale do not affect it.
  towards->GetTransform()->SetLocalPosition(BounceTowards);
  auto* helper = go->AddComponent<BounceChainHelper>();
  helper->BounceTowards = towards->GetTransform();
  helper->Priority = Priority;
  helper->OverrideAngleTolerance = OverrideAngleTolerance;
  helper->AngleToleranceOverride = AngleToleranceOverride;
  return go;
}

}  // namespace zindle
