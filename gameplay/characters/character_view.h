#pragma once
// The character skin view: the body and head meshes and the material of a character skin on the
// kicker (or any figure wearing the player's character skin), and the animator that moves it.

#include "gameplay/skins/a_skin_view.h"
#include "gameplay/skins/skin_definition.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"

namespace zindle {

class CharacterView : public ASkinView<CharacterSkinDefinition> {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> BodyMeshRenderer;
  engine::Ref<engine::MeshRenderer> HeadMeshRenderer;
  engine::Ref<engine::MeshFilter> HeadMeshFilter;
  engine::Ref<engine::Animator> _animator;

  engine::Animator* Animator() const { return _animator.Get(); }

  using ASkinView<CharacterSkinDefinition>::ApplySkin;
  // Body mesh, head mesh, and the skin's material on both renderers; missing parts are skipped.
  void ApplySkin(CharacterSkinDefinition* skin) override;
};

}  // namespace zindle
