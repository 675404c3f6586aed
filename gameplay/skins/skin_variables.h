#pragma once
// The shared variables holding a skin: the active skin of each manager, the equipment window's
// selected and highlighted skin (SkinDefinitionVariable), and the typed variants the managers name
// as their kind's variable.

#include "core/variables/a_variable.h"
#include "gameplay/skins/skin_definition.h"

namespace zindle {

class SkinDefinitionVariable : public AVariable<SkinDefinition*> {
 public:
  using AVariable<SkinDefinition*>::AVariable;
};

class BallSkinVariable : public AVariable<BallSkinDefinition*> {
 public:
  using AVariable<BallSkinDefinition*>::AVariable;
};

class CharacterSkinVariable : public AVariable<CharacterSkinDefinition*> {
 public:
  using AVariable<CharacterSkinDefinition*>::AVariable;
};

}  // namespace zindle
