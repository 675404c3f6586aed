#pragma once
// The manager of the character skins (see a_skins_manager.h).

#include "gameplay/skins/a_skins_manager.h"
#include "gameplay/skins/skin_definitions.h"
#include "gameplay/skins/skin_variables.h"

namespace zindle {

class CharacterSkinsManager final
    : public ASkinsManager<CharacterSkinsManager, CharacterSkinDefinition, CharacterSkinDefinitions,
                           CharacterSkinVariable> {};

}  // namespace zindle
