#pragma once
// The game's quests: the definitions of quests/quests.json (goals, figures, coins, videos, claimed
// quests), their description terms (terms/quests.json), and the quests manager among the managers
// with the board the same file describes (main quest, first-time quests, refill pool, maximum).
//
// The file: {"definitions": {"<asset name>": {"kind": "score_goals" | "knock_down_figures" |
// "complete_quests" | "earn_currency" | "watch_videos", "desc": "<term>", "count": n,
// "allowMod": bool, "capModAtLevel": n, "currency": "<id>" (earn_currency only), "reward":
// <"$type"-tagged reward definition>}, ...}, "board": {"main": "<name>", "firstTime": [...],
// "pool": [...], "maxActive": n}}.

#include <string>

namespace engine {
class Transform;
}

namespace zindle {
class QuestsManager;
}

namespace zindle::content {

// Registers every definition as an asset under its name and adds the description terms. A file
// that cannot be read, an unknown kind or currency, or a board naming a definition the file does
// not hold throws std::runtime_error naming the file. Part of RegisterGameContent.
void RegisterQuestAssets();

// The quests manager on an object of its own under `parent`, registered as a service.
QuestsManager* BuildQuestsManager(engine::Transform* parent);

}  // namespace zindle::content
