/*
 * Turns the asset's JSON text into achievements the caller owns. The kinds are registered before
 * the text is read, because reading has to resolve each "$type". Each call parses again and
 * returns new objects, without any progress made on earlier ones.
 */
#include "meta/achievements/achievement_definitions.h"

#include <exception>

#include "meta/achievements/achievement_json_types.h"
#include "platform/engine/log.h"

namespace zindle::achievements {

namespace {

struct AchievementsDocument {
  std::vector<std::unique_ptr<AAchievement>> Achievements;
  template <class V>
  void Describe(V& v) {
    v("Achievements", Achievements);
  }
};

}  // namespace

std::vector<std::unique_ptr<AAchievement>> AchievementDefinitions::Achievements() const {
  RegisterAchievementJsonTypes();
  AchievementsDocument document;
  std::vector<std::string> skipped;
  engine::json::ReadOptions options;
  options.skippedTypeNames = &skipped;
  try {
    engine::json::PopulateText(Json, document, options);
  } catch (const std::exception& e) {
    engine::Log::Error("[AchievementDefinitions] " + Name() + " does not read: " + e.what());
    // Achievements read before the failure are discarded with the document, so a broken text never
    // gives a partial list.
    return {};
  }
  for (const std::string& name : skipped) {
    engine::Log::Warning("[AchievementDefinitions] " + Name() + " unknown achievement kind \"" + name + "\" left out");
  }
  std::vector<std::unique_ptr<AAchievement>> achievements;
  for (std::unique_ptr<AAchievement>& achievement : document.Achievements) {
    // Null entries are dropped; the rest keep their order, which decides lookups when ids repeat.
    if (achievement != nullptr) achievements.push_back(std::move(achievement));
  }
  return achievements;
}

}  // namespace zindle::achievements
