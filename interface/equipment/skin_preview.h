#pragma once
// Shows one skin in whichever of its previews draws that skin's kind: the matching preview's root
// is switched on and its skin view applies the skin; the others are switched off.

#include <typeindex>
#include <vector>

#include "gameplay/skins/a_skin_view.h"
#include "gameplay/skins/skin_definition.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

struct SkinPreviewItem {
  engine::Ref<engine::GameObject> Root;
  engine::Ref<ASkinViewBase> SkinView;
};

class SkinPreview : public AViewBehaviour {
 public:
  static inline const std::vector<std::type_index> ImplementedSkinTypes = {typeid(CharacterSkinDefinition),
                                                                           typeid(BallSkinDefinition)};

  std::vector<SkinPreviewItem> Previews;

  void LinkSkin(SkinDefinition* skin);
};

}  // namespace zindle
