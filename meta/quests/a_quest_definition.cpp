/*
 * Turns many holds into one start and one stop of the source.
 */
#include "meta/quests/a_quest_definition.h"

namespace zindle {

void AQuestDefinition::Initialize() {
  if (_holders++ == 0) InitializeInternal();
}

void AQuestDefinition::Terminate() {
  if (_holders == 0) return;
  if (--_holders == 0) TerminateInternal();
}

}  // namespace zindle
