/*
 * Gives each cancel source a fixed text.
 */
#include "meta/quests/quest_events.h"

namespace zindle {

const char* ToString(QuestCancelSourceType source) {
  switch (source) {
    case QuestCancelSourceType::User:
      return "User";
    case QuestCancelSourceType::Prestige:
      return "Prestige";
    case QuestCancelSourceType::DefinitionNotValid:
      return "DefinitionNotValid";
    // Leaves the switch to share the final return with values outside the enum.
    case QuestCancelSourceType::Undefined:
      break;
  }
  return "Undefined";
}

}  // namespace zindle
