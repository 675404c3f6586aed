/*
 * Turns the quest file into definition assets and sets up the quests manager with the board from
 * the same file. RegisterQuestAssets must run first: it registers each definition under its name,
 * and the board's names are then looked up among the registered assets. BuildQuestsManager reads
 * the file again and resolves the board into references. Errors in the file's content go through
 * QuestsFileError, so they carry the file's name.
 */
#include "content/quests_content.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/game_content.h"
#include "economy/currency/currency_definitions.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quest_def_earn_currency.h"
#include "meta/quests/quest_def_watch_videos.h"
#include "meta/quests/quests_manager.h"
#include "meta/rewards/reward_json_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/localization/localizer.h"
#include "platform/serialization/json.h"

namespace zindle::content {

namespace {

constexpr const char* kQuestsFile = "quests/quests.json";

// Marked as never returning, so functions that must give back a value can end a branch with this
// call.
[[noreturn]] void QuestsFileError(const std::string& why) {
  throw std::runtime_error(std::string("[GameContent] ") + kQuestsFile + ": " + why);
}

engine::json::Json ReadQuestsFile() {
  const std::string path = (std::filesystem::path(ContentDirectory()) / kQuestsFile).string();
  std::optional<std::string> text = engine::json::ReadFile(path);
  if (!text) QuestsFileError("cannot be read");
  try {
    engine::json::Json json = engine::json::Parse(*text);
    if (!json.is_object()) QuestsFileError("not an object");
    return json;
  } catch (const engine::json::JsonError& e) {
    QuestsFileError(e.what());
  }
}

// Picks the class by "kind", then fills the fields all kinds share. A value of the wrong JSON type
// throws a JSON exception, which RegisterQuestAssets turns into an error naming the file.
std::unique_ptr<AQuestDefinition> MakeQuestDefinition(const std::string& name, const engine::json::Json& entry) {
  const std::string kind = entry.value("kind", std::string());
  std::unique_ptr<AQuestDefinition> definition;
  if (kind == "score_goals") {
    definition = std::make_unique<QuestDefScoreGoals>();
  } else if (kind == "knock_down_figures") {
    definition = std::make_unique<QuestDefKnockDownNPCs>();
  } else if (kind == "complete_quests") {
    definition = std::make_unique<QuestDefCompleteQuests>();
  } else if (kind == "watch_videos") {
    definition = std::make_unique<QuestDefWatchVideos>();
  } else if (kind == "earn_currency") {
    // Kept in a pointer of its own type until the currency is set, since the shared base pointer
    // would not give access to that field.
    auto earn = std::make_unique<QuestDefEarnCurrency>();
    const std::string currency = entry.value("currency", std::string());
    earn->CurrencyToEarn = CurrencyDefinitions::GetDefinition<CurrencyDefinitionDouble>(currency);
    // Stops here, so a definition of this kind is never registered without its currency.
    if (!earn->CurrencyToEarn) QuestsFileError("\"" + name + "\" earns \"" + currency + "\", which is no currency of reals");
    definition = std::move(earn);
  } else {
    QuestsFileError("\"" + name + "\" has the unknown kind \"" + kind + "\"");
  }
  definition->DescTerm = entry.value("desc", std::string());
  // The fallback is the definition's own present value, so a missing key keeps the default of the
  // chosen class. The same holds for the two lines below.
  definition->RequiredCount = entry.value("count", definition->RequiredCount);
  definition->AllowMod = entry.value("allowMod", definition->AllowMod);
  definition->CapModAtLevel = entry.value("capModAtLevel", definition->CapModAtLevel);
  // Without a "reward" key the completion reward stays as the class made it.
  if (auto reward = entry.find("reward"); reward != entry.end()) {
    definition->CompletionReward = ReadRewardDefinitionOrFallback(*reward, {}, "GameContent");
  }
  return definition;
}

// Searches the registered assets rather than the file, so it works only after the definitions were
// registered.
AQuestDefinition* Definition(const std::string& name) {
  auto* definition = engine::Resources::Load<AQuestDefinition>(name);
  if (definition == nullptr) QuestsFileError("the board names \"" + name + "\", which is no definition");
  return definition;
}

std::vector<engine::Ref<AQuestDefinition>> DefinitionList(const engine::json::Json& board, const char* key) {
  std::vector<engine::Ref<AQuestDefinition>> list;
  // A missing key gives an empty list. Order and repeated names are kept, and an entry that is not
  // a string throws a JSON exception for the caller to translate.
  for (const auto& name : board.value(key, engine::json::Json::array())) list.emplace_back(Definition(name.get<std::string>()));
  return list;
}

}  // namespace

void RegisterQuestAssets() {
  // Comes before the definitions are made, because their rewards are read by type tag.
  RegisterRewardJsonTypes();
  const engine::json::Json file = ReadQuestsFile();
  try {
    for (const auto& [name, entry] : file.at("definitions").items()) {
      engine::Resources::RegisterAsset(name, MakeQuestDefinition(name, entry));
    }
    // The board is checked now, so that a misnamed definition stops the boot rather than the scene.
    const engine::json::Json& board = file.at("board");
    // The results of these three calls are dropped; they are made for the exception a wrong name
    // raises.
    Definition(board.at("main").get<std::string>());
    DefinitionList(board, "firstTime");
    DefinitionList(board, "pool");
  } catch (const engine::json::Json::exception& e) {
    // Catches only JSON errors, such as a missing "definitions" or "board" key. Errors from
    // QuestsFileError are of another type and pass through with their message unchanged.
    QuestsFileError(e.what());
  }
  engine::Localizer::Shared().LoadFromFile((std::filesystem::path(ContentDirectory()) / "terms" / "quests.json").string());
}

QuestsManager* BuildQuestsManager(engine::Transform* parent) {
  const engine::json::Json file = ReadQuestsFile();
  auto* go = engine::GameObject::Create("QuestsManager", parent);
  // Inactive until the board is filled in, so the manager first becomes active with its quests and
  // limit set.
  go->SetActive(false);
  auto* quests = go->AddComponent<QuestsManager>();
  quests->RegInGlobalManager = true;
  quests->MoveUnderGlobalManager = false;
  try {
    const engine::json::Json& board = file.at("board");
    quests->MainQuestDefinition = Definition(board.at("main").get<std::string>());
    quests->FirstTimeQuests = DefinitionList(board, "firstTime");
    quests->QuestDefinitions = DefinitionList(board, "pool");
    // Only the maximum has a default here; "main" is read with at() and must be present.
    quests->MaxActiveQuestCountSetting = board.value("maxActive", QuestsManager::kDefaultMaxActiveQuestCount);
  } catch (const engine::json::Json::exception& e) {
    QuestsFileError(e.what());
  }
  go->SetActive(true);
  return quests;
}

}  // namespace zindle::content
