#pragma once
// The manager of the ball skins (see a_skins_manager.h).

#include "gameplay/skins/a_skins_manager.h"
#include "gameplay/skins/skin_definitions.h"
#include "gameplay/skins/skin_variables.h"

namespace zindle {

class BallSkinsManager final
    : public ASkinsManager<BallSkinsManager, BallSkinDefinition, BallSkinDefinitions, BallSkinVariable> {};

}  // namespace zindle
