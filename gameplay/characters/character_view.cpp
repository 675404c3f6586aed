/*
 * Dresses a figure in a character skin, one material serving body and head.
 */
#include "gameplay/characters/character_view.h"

namespace zindle {

void CharacterView::ApplySkin(CharacterSkinDefinition* skin) {
  // A null skin leaves the present look in place.
  if (skin == nullptr) return;
  engine::Material* material = skin->Material.Get();
  if (engine::SkinnedMeshRenderer* body = BodyMeshRenderer.Get()) {
    body->SetSharedMesh(skin->BodyMesh.Get());
    body->SetSharedMaterial(material);
  }
  // A plain mesh hangs on its filter, not its renderer.
  if (engine::MeshFilter* head = HeadMeshFilter.Get()) head->SetSharedMesh(skin->HeadMesh.Get());
  if (engine::MeshRenderer* head = HeadMeshRenderer.Get()) head->SetSharedMaterial(material);
}

}  // namespace zindle
