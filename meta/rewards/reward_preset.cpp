/*
 * Keeps a reward definition as JSON text, reads it when needed and lets a remote text replace it.
 * The two sources are read differently: a remote text is refused as a whole for a single flaw,
 * while the preset's own text is read leniently and ends in the default reward at worst. The first
 * Content() call asks for the remote value and then reads the own text unless a remote one has
 * already been taken. A remote answer that comes later still replaces the content.
 */
#include "meta/rewards/reward_preset.h"

#include <cmath>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "gameplay/remote/remote_config_fetcher.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "meta/rewards/zindle_multi_reward_definition.h"
#include "platform/engine/log.h"
#include "platform/serialization/serializer.h"

namespace zindle {

namespace {

constexpr const char* kContentKey = "content";

}  // namespace

// Checks currency sums through all nested bundles; other kinds pass as they are. The reason is
// written only on failure, and TryTakeRemoteText relies on that.
bool IsRewardDefinitionSound(const AZindleRewardDefinition& definition, std::string& why) {
  if (const auto* currency = dynamic_cast<const ZindleCurrencyRewardDefinition*>(&definition)) {
    // The finite test is needed for NaN, which would pass a check for being below zero alone.
    if (!std::isfinite(currency->Amount) || currency->Amount < 0.0) {
      why = fmt::format("{} \"{}\" is not a sum of zero or more", currency->Amount, currency->CurrencyID);
      return false;
    }
  } else if (const auto* multi = dynamic_cast<const ZindleMultiRewardDefinition*>(&definition)) {
    for (const auto& child : multi->Rewards) {
      if (!child) {
        why = "a bundle holds a null reward";
        return false;
      }
      if (!IsRewardDefinitionSound(*child, why)) return false;
    }
  }
  return true;
}

std::shared_ptr<AZindleRewardDefinition> RewardPreset::Content() {
  if (!_initialized) {
    _initialized = true;
    RequestRemote();
    // The remote callback may run inside the request. In that case its content is already in place
    // and the own text need not be read.
    if (!_remoteTaken) ReadOwnText();
  }
  // Only SetContent(nullptr) leaves none.
  if (!_content) ReadOwnText();
  return _content;
}

void RewardPreset::SetContent(std::shared_ptr<AZindleRewardDefinition> content) {
  _content = std::move(content);
  // Content set by hand counts as initialized, so a later first call of Content() does not request
  // the remote value.
  _initialized = true;
}

void RewardPreset::OnBeforeSerialize() {
  // Without content in memory there is nothing to write, and the existing text stays as it is.
  if (!_content) return;
  engine::json::Json container = engine::json::Json::object();
  container[kContentKey] = engine::json::ToJson(_content);
  JsonText = engine::json::Dump(container);
}

void RewardPreset::OnAfterDeserialize() { ReadOwnText(); }

void RewardPreset::RequestRemote() {
  if (RemoteOverrideID.empty()) return;
  // The callback holds a reference it can test instead of a bare this, since the answer may come
  // after the preset is gone.
  engine::Ref<RewardPreset> self(this);
  RemoteConfigFetcher::GetValue(RemoteOverrideID, [self](const RemoteConfigValue& value) {
    RewardPreset* preset = self.Get();
    if (preset == nullptr || !value.HasValue()) return;
    preset->TryTakeRemoteText(value.StringValue());
  });
}

bool RewardPreset::TryTakeRemoteText(const std::string& text) {
  const std::string owner = "[RewardPreset] " + Name() + " -";
  std::shared_ptr<AZindleRewardDefinition> read;
  std::string why;
  try {
    const engine::json::Json json = engine::json::Parse(text);
    if (!json.is_object()) throw engine::json::JsonError("[RewardPreset]", std::string("a JSON ") + json.type_name() + ", not an object");
    auto content = json.find(kContentKey);
    if (content == json.end() || content->is_null()) throw engine::json::JsonError("[RewardPreset]", "no \"content\"");
    std::vector<std::string> skipped;
    std::size_t unread = 0;
    engine::json::ReadOptions options;
    options.skippedTypeNames = &skipped;
    options.unreadMembers = &unread;
    read = engine::json::FromJson<std::shared_ptr<AZindleRewardDefinition>>(*content, options);
    // The first flaw found is the one reported. The result of the last check is not needed,
    // because an empty reason already means acceptance.
    if (!skipped.empty()) why = "unknown reward kind \"" + skipped.front() + "\"";
    else if (unread > 0) why = "a member could not be read";
    else if (!read) why = "no reward";
    else IsRewardDefinitionSound(*read, why);
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    engine::Log::Warning(fmt::format("{} remote \"{}\" refused, the reward in use kept: {}", owner, RemoteOverrideID, why));
    return false;
  }
  // The members change only after every check has passed, so a refused text leaves both the old
  // text and the old content in use.
  JsonText = text;
  _content = std::move(read);
  _remoteTaken = true;
  return true;
}

void RewardPreset::ReadOwnText() {
  const std::string owner = "[RewardPreset] " + Name() + " -";
  engine::json::Json content;  // null unless the text holds one
  try {
    const engine::json::Json json = engine::json::Parse(JsonText);
    if (json.is_object()) {
      if (auto it = json.find(kContentKey); it != json.end()) content = *it;
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(owner + " " + e.what());
  }
  try {
    _content = ReadRewardDefinitionOrFallback(content, {}, owner.c_str());
  } catch (const std::exception& e) {
    engine::Log::Warning(owner + " " + e.what());
    // A null document leads the reader straight to the default reward, so content that fails to
    // read still leaves the preset with a definition.
    _content = ReadRewardDefinitionOrFallback(engine::json::Json(), {}, owner.c_str());
  }
}

}  // namespace zindle
