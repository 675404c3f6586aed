/*
 * Takes a ball skin's thumbnail material from its material list.
 */
#include "gameplay/skins/skin_definition.h"

namespace zindle {

engine::Material* BallSkinDefinition::GetThumbnailMaterial() const {
  return Materials.empty() ? nullptr : Materials.front().Get();
}

}  // namespace zindle
