// The built-in shapes: named objects with a shared mesh, a renderer and a fitting collider.

#include "platform/physics/primitives.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/physics/physics.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

struct PrimitiveCase {
  engine::PrimitiveType type;
  std::string name;
};

TEST(Primitives, EachShapeComesWithItsMeshRendererAndCollider) {
  // Declared before the player, so it is destroyed after it.
  enginetest::FreshDevice fresh;
  engine::Player player;
  for (const PrimitiveCase& c : {PrimitiveCase{engine::PrimitiveType::Sphere, "Sphere"},
                                 PrimitiveCase{engine::PrimitiveType::Capsule, "Capsule"},
                                 PrimitiveCase{engine::PrimitiveType::Cylinder, "Cylinder"},
                                 PrimitiveCase{engine::PrimitiveType::Cube, "Cube"}}) {
    engine::GameObject* go = engine::CreatePrimitive(c.type);
    EXPECT_EQ(go->Name(), c.name);
    // An assertion that stops the test, because the next line dereferences the filter.
    ASSERT_NE(go->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh()->Name(), c.name);
    EXPECT_NE(go->GetComponent<engine::MeshRenderer>(), nullptr);
    // Here a collider of whatever kind will do; the checks after the loop name the kind for three
    // of the shapes.
    EXPECT_NE(go->GetComponent<engine::Collider>(), nullptr) << c.name;
    // One shared mesh per shape.
    EXPECT_EQ(engine::CreatePrimitive(c.type)->GetComponent<engine::MeshFilter>()->sharedMesh(),
              go->GetComponent<engine::MeshFilter>()->sharedMesh());
  }
  // The cylinder is the odd one: its collider is a capsule, so its ends are round to the physics
  // though its mesh is a cylinder. Code that looks for a collider named after the shape would not
  // find one.
  EXPECT_NE(engine::CreatePrimitive(engine::PrimitiveType::Sphere)->GetComponent<engine::SphereCollider>(), nullptr);
  EXPECT_NE(engine::CreatePrimitive(engine::PrimitiveType::Cylinder)->GetComponent<engine::CapsuleCollider>(), nullptr);
  EXPECT_NE(engine::CreatePrimitive(engine::PrimitiveType::Cube)->GetComponent<engine::BoxCollider>(), nullptr);
}

}  // namespace
