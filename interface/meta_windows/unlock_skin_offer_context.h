#pragma once
// What the window "UnlockSkinOffer" is opened with: the skin it offers.

#include "gameplay/skins/skin_definition.h"
#include "platform/engine/object.h"

namespace zindle {

struct UnlockSkinOfferContext {
  engine::Ref<SkinDefinition> OfferedSkin;
};

}  // namespace zindle
