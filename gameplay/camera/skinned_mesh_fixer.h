#pragma once
// A designer's tool: copies the meshes, materials and bone bindings of a source model onto this
// object's rig. Renderers are paired by their order in each hierarchy; plain mesh renderers whose
// object name holds "shadow" (any letter case) take no part. Nothing in the running game calls it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace zindle {

class SkinnedMeshFixer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Source;

  void Apply();
  // Mesh and materials, and each source bone replaced by the first transform of this object's
  // hierarchy (inactive ones included) of the same name; none found leaves the bone empty.
  void CopyMeshRendererSkinned(const engine::SkinnedMeshRenderer& source, engine::SkinnedMeshRenderer& target);
  // Mesh (through the mesh filters), materials, and the source's local position and rotation.
  void CopyMeshRenderer(const engine::MeshRenderer& source, engine::MeshRenderer& target);
};

}  // namespace zindle
