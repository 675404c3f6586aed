/*
 * Makes a ready-to-use object for a shape. The type is first turned into a name, which serves both
 * as the object's name and as the key of its shared mesh, and then picks the collider.
 */
#include "platform/physics/primitives.h"

#include <memory>
#include <string>

#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"

namespace engine {

namespace {

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Cube";
}

// Looks the path up before registering, so the first sphere registers "Primitives/Sphere" and
// later ones share that mesh instead of replacing it.
Mesh* PrimitiveMesh(const std::string& name) {
  const std::string path = "Primitives/" + name;
  if (Mesh* mesh = Resources::Load<Mesh>(path)) return mesh;
  return Resources::RegisterAsset(path, std::make_unique<Mesh>(name));
}

}  // namespace

GameObject* CreatePrimitive(PrimitiveType type) {
  const std::string name = PrimitiveName(type);
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh(name));
  go->AddComponent<MeshRenderer>();
  switch (type) {
    case PrimitiveType::Sphere:
      go->AddComponent<SphereCollider>();
      break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      go->AddComponent<CapsuleCollider>();
      break;
    case PrimitiveType::Cube:
      go->AddComponent<BoxCollider>();
      break;
  }
  return go;
}

}  // namespace engine
