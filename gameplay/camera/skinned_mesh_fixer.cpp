/*
 * Dresses this object's rig in the look of a source model. Apply lists the renderers of both
 * hierarchies, skinned and plain apart, and walks each pair of lists by index, so matching parts
 * must come in the same order on both sides. Skinned parts are bound to this object's own bones by
 * name, while plain parts take over the source's local placement.
 */
#include "gameplay/camera/skinned_mesh_fixer.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {

bool IsShadow(const std::string& name) {
  std::string lower = name;
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("shadow") != std::string::npos;
}

std::vector<engine::MeshRenderer*> PlainRenderers(const engine::GameObject& root) {
  std::vector<engine::MeshRenderer*> out = root.GetComponentsInChildren<engine::MeshRenderer>(false);
  // Shadows are dropped before pairing, since one present on a single side would shift every later
  // pair. A source of body, shadow, hat still lines up with a target of body, hat.
  std::erase_if(out, [](const engine::MeshRenderer* r) { return IsShadow(r->GetGameObject()->Name()); });
  return out;
}

}  // namespace

void SkinnedMeshFixer::Apply() {
  const engine::GameObject* source = Source.Get();
  if (source == nullptr) return;
  const engine::GameObject& own = *GetGameObject();

  const auto sourceSkinned = source->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false);
  const auto targetSkinned = own.GetComponentsInChildren<engine::SkinnedMeshRenderer>(false);
  // The shorter list sets the number of pairs: with three source renderers and two targets, the
  // third source is ignored, and surplus targets keep their look.
  const std::size_t skinnedPairs = std::min(sourceSkinned.size(), targetSkinned.size());

  const auto sourcePlain = PlainRenderers(*source);
  const auto targetPlain = PlainRenderers(own);
  const std::size_t plainPairs = std::min(sourcePlain.size(), targetPlain.size());

  for (std::size_t i = 0; i < skinnedPairs; ++i) CopyMeshRendererSkinned(*sourceSkinned[i], *targetSkinned[i]);
  for (std::size_t i = 0; i < plainPairs; ++i) CopyMeshRenderer(*sourcePlain[i], *targetPlain[i]);
}

void SkinnedMeshFixer::CopyMeshRendererSkinned(const engine::SkinnedMeshRenderer& source,
                                               engine::SkinnedMeshRenderer& target) {
  target.SetSharedMesh(source.sharedMesh());
  target.SetSharedMaterials(source.sharedMaterials());
  const std::vector<engine::Transform*> hierarchy = GetGameObject()->GetComponentsInChildren<engine::Transform>(true);
  std::vector<engine::Transform*> bones;
  for (const engine::Transform* bone : source.bones()) {
    engine::Transform* match = nullptr;
    if (bone != nullptr) {
      const std::string& name = bone->GetGameObject()->Name();
      for (engine::Transform* t : hierarchy) {
        if (t->GetGameObject()->Name() == name) {
          match = t;
          break;
        }
      }
    }
    // An unmatched bone is still added as null, because the mesh's skin weights refer to bones by
    // index and a skipped entry would shift all that follow.
    bones.push_back(match);
  }
  target.SetBones(bones);
}

void SkinnedMeshFixer::CopyMeshRenderer(const engine::MeshRenderer& source, engine::MeshRenderer& target) {
  const auto* sourceFilter = source.GetComponent<engine::MeshFilter>();
  auto* targetFilter = target.GetComponent<engine::MeshFilter>();
  if (sourceFilter != nullptr && targetFilter != nullptr) targetFilter->SetSharedMesh(sourceFilter->sharedMesh());
  target.SetSharedMaterials(source.sharedMaterials());
  engine::Transform* t = target.GetTransform();
  const engine::Transform* s = source.GetTransform();
  // Placement is copied relative to each parent, so it matches the source only where the parents
  // are set up alike. The target's scale is left as it was.
  t->SetLocalPosition(s->localPosition());
  t->SetLocalRotation(s->localRotation());
}

}  // namespace zindle
