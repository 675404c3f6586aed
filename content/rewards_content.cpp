/*
 * Turns the JSON files under rewards/ into registered assets and builds the managers that draw on
 * them. Each preset becomes an asset under its own name, holding its content as text, and later
 * steps find it again by that name. Bad input ends the setup with an exception, except for an
 * unsuitable default reward, which only logs a warning. The resources own what is made here; the
 * managers and the global list hold plain pointers.
 */
#include "content/rewards_content.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/game_content.h"
#include "gameplay/level_manager/level_reward_definitions.h"
#include "meta/gifts/gifts_manager.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_preset.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/serialization/json.h"

namespace zindle::content {

namespace {

std::string ReadRewardsFile(const char* name) {
  const std::string path = (std::filesystem::path(ContentDirectory()) / "rewards" / name).string();
  std::optional<std::string> text = engine::json::ReadFile(path);
  if (!text) throw std::runtime_error("[GameContent] cannot read " + path);
  return *text;
}

// {"<asset name>": {"remote": "<key or empty>", "preset": {"content": ...}}, ...}
void RegisterPresets() {
  // Only JSON errors are caught here. A file that cannot be read passes straight through, as its
  // message already carries the path.
  const engine::json::Json presets = [] {
    try {
      return engine::json::Parse(ReadRewardsFile("reward_presets.json"));
    } catch (const engine::json::JsonError& e) {
      throw std::runtime_error(std::string("[GameContent] rewards/reward_presets.json: ") + e.what());
    }
  }();
  if (!presets.is_object()) throw std::runtime_error("[GameContent] rewards/reward_presets.json: not an object");
  for (const auto& [name, entry] : presets.items()) {
    if (!entry.is_object() || !entry.contains("preset")) {
      throw std::runtime_error("[GameContent] rewards/reward_presets.json: \"" + name + "\" has no preset");
    }
    auto preset = std::make_unique<RewardPreset>();
    // Only the presence of "preset" is checked; its content is written back to text as it stands.
    preset->JsonText = engine::json::Dump(entry.at("preset"));
    // A missing or non-string "remote" leaves the override at its default, while an empty string
    // is copied as it is.
    if (auto remote = entry.find("remote"); remote != entry.end() && remote->is_string()) {
      preset->RemoteOverrideID = remote->get<std::string>();
    }
    engine::Resources::RegisterAsset(name, std::move(preset));
  }
}

// Never returns null, so callers may use the result unchecked.
RewardPreset* Preset(const char* name) {
  auto* preset = engine::Resources::Load<RewardPreset>(name);
  if (preset == nullptr) throw std::runtime_error(std::string("[GameContent] rewards/reward_presets.json: no \"") + name + "\"");
  return preset;
}

}  // namespace

void RegisterRewardAssets(GlobalData& global) {
  RegisterRewardJsonTypes();
  // Must come before the Preset calls below, which throw for a name that is not registered yet.
  RegisterPresets();
  // The default reward stands in for any other, so only a sum is taken (and read at once: it has
  // no remote value).
  if (!AZindleRewardDefinition::SetDefaultFallback(Preset(kFallbackRewardPreset)->Content())) {
    engine::Log::Warning("[GameContent] the default reward is not a sum of zero or more: 50 coins instead");
  }

  auto rewards = std::make_unique<RewardsManager>();
  try {
    // The wider catch covers reading as well as parsing, so both failures name level_rewards.json.
    rewards->LevelRewards = ParseLevelRewardDefinitions(ReadRewardsFile("level_rewards.json"));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("[GameContent] rewards/level_rewards.json: ") + e.what());
  }
  // The move empties the local pointer, so the returned one is kept for the list below.
  RewardsManager* rewardsManager = engine::Resources::RegisterAsset("RewardsManager", std::move(rewards));

  auto gifts = std::make_unique<GiftsManager>();
  gifts->GiftReward = Preset(kGiftRewardPreset);
  gifts->DuplicateReimbursementReward = Preset(kDuplicateReimbursementPreset);
  GiftsManager* giftsManager = engine::Resources::RegisterAsset("GiftsManager", std::move(gifts));

  // An existing list is kept and appended to.
  if (!global.RegisteredScriptableObjectList) global.RegisteredScriptableObjectList.emplace();
  global.RegisteredScriptableObjectList->push_back({{"RewardsManager", "RewardsManager"}, rewardsManager});
  global.RegisteredScriptableObjectList->push_back({{"GiftsManager", "GiftsManager"}, giftsManager});
}

}  // namespace zindle::content
