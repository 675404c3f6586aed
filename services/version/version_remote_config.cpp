/*
 * Reads the remote text into a config in one pass and gives up at the first problem. The config is
 * a local that is returned only at the end, so a caller gets a fully read one or nothing, with the
 * reason in why when it asked for one.
 */
#include "services/version/version_remote_config.h"

#include <exception>

#include "meta/rewards/reward_json_types.h"
#include "platform/serialization/json.h"

namespace zindle {

std::optional<VersionRemoteConfig> VersionRemoteConfig::Parse(std::string_view text, std::string* why) {
  const auto refuse = [why](std::string reason) -> std::optional<VersionRemoteConfig> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  std::string problem;
  const std::optional<engine::json::Json> parsed = engine::json::ParseObject(text, problem);
  if (!parsed) return refuse(problem);
  const engine::json::Json& json = *parsed;

  VersionRemoteConfig config;
  // Each row ties a JSON key to the two members it fills, the raw text and the parsed version, so
  // both keys go through the same checks.
  const struct {
    const char* key;
    std::string VersionRemoteConfig::*text;
    VersionNumber VersionRemoteConfig::*version;
  } versions[] = {
      {"newest_ver", &VersionRemoteConfig::NewestVersion, &VersionRemoteConfig::Newest},
      {"req_ver", &VersionRemoteConfig::RequiredVersion, &VersionRemoteConfig::Required},
  };
  for (const auto& v : versions) {
    const auto it = json.find(v.key);
    // Only a JSON string will do: a bare number such as 1.3 is refused, as is an absent key.
    if (it == json.end() || !it->is_string()) return refuse(std::string("\"") + v.key + "\" is not a version text");
    config.*v.text = it->get<std::string>();
    try {
      config.*v.version = VersionNumber::Parse(config.*v.text);
    } catch (const std::exception&) {
      return refuse(std::string("\"") + v.key + "\" = \"" + config.*v.text + "\" is not a version");
    }
  }
  // Comes before the definition is read, so that the reward types are registered by then.
  RegisterRewardJsonTypes();
  const auto reward = json.find("upd_rew");
  try {
    // A missing key is passed on as an empty value and takes the same route as a present one, so
    // it is not refused outright; only an exception or a null result is.
    config.UpdateReward = ReadRewardDefinitionOrFallback(reward != json.end() ? *reward : engine::json::Json(), {},
                                                         "[VersionChecker] remote \"version\" -");
  } catch (const std::exception& e) {
    return refuse(std::string("\"upd_rew\" ") + e.what());
  }
  if (config.UpdateReward == nullptr) return refuse("\"upd_rew\" gives no reward");
  return config;
}

}  // namespace zindle
