/*
 * Holds the popup list, adjusts it by the remote record and walks it after a level. The first walk
 * triggers the remote request; the answer goes through parsing, overriding of the named popups and
 * sorting, whenever it arrives. Walks before that use the list as it stands, and later ones use
 * the sorted list.
 */
#include "interface/popups/popup_manager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/reload/global_data.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/remote/remote_config_value.h"
#include "platform/engine/log.h"
#include "platform/serialization/json.h"

namespace zindle {

namespace {

const bool kPopupManagerTypeId = GlobalData::RegisterTypeId<PopupManager>("PopupManager");

// Reads one field as an int, throwing on a wrong type or range; ParseRemoteValue catches this and
// drops the whole value.
int ReadPopupField(const engine::json::Json& record, const char* key, const std::string& id) {
  if (!record.contains(key)) return 0;
  const auto& value = record.at(key);
  if (!value.is_number_integer()) {
    throw std::invalid_argument(fmt::format("\"{}\".{} is not a whole number", id, key));
  }
  // Checked while still unsigned: a huge value such as 18446744073709551615 would become -1 in the
  // signed read below and pass the int check.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    throw std::out_of_range(fmt::format("\"{}\".{} {} is out of range", id, key, value.get<std::uint64_t>()));
  }
  const auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    throw std::out_of_range(fmt::format("\"{}\".{} {} is out of range", id, key, number));
  }
  return static_cast<int>(number);
}

}  // namespace

std::optional<std::map<std::string, PopupDefinitionData>> PopupManager::ParseRemoteValue(std::string_view text) {
  try {
    const engine::json::Json root = engine::json::Parse(text);
    if (!root.is_object()) throw std::invalid_argument(fmt::format("a JSON {}, not an object", root.type_name()));
    // Filled locally and returned only at the end, so a bad third record also discards the two
    // read before it.
    std::map<std::string, PopupDefinitionData> read;
    for (const auto& [id, record] : root.items()) {
      if (!record.is_object()) throw std::invalid_argument(fmt::format("\"{}\" is not an object", id));
      PopupDefinitionData data;
      data.ShowFromLevel = ReadPopupField(record, "lvl", id);
      data.Priority = ReadPopupField(record, "priority", id);
      data.NumLevelsCooldown = ReadPopupField(record, "cooldown", id);
      read[id] = data;
    }
    return read;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PopupManager] ParseRemoteValue() - \"popups\" rejected, the editor data are kept: ") +
                       e.what());
    return std::nullopt;
  }
}

void PopupManager::Initialize() {
  if (_isInitialized) return;
  // Set before the request, so a call made while GetValue is still running does not ask again.
  _isInitialized = true;
  // The answer may come later, so the callback goes through the Ref and does nothing when it
  // yields no manager.
  const engine::Ref<PopupManager> self(this);
  RemoteConfigFetcher::GetValue(kRemoteKey, [self](const RemoteConfigValue& value) {
    if (PopupManager* manager = self.Get()) manager->OnRemoteValue(value);
  });
}

void PopupManager::OnRemoteValue(const RemoteConfigValue& value) {
  if (value.HasValue()) {
    if (const auto records = ParseRemoteValue(value.StringValue())) {
      for (const engine::Ref<PopupDefinition>& ref : Popups) {
        PopupDefinition* popup = ref.Get();
        if (popup == nullptr) continue;
        if (auto it = records->find(popup->PopupId()); it != records->end()) popup->OverrideData(it->second);
      }
    }
  }
  // Runs without a usable value too, since the editor priorities still have to order the list.
  SortByPriority();
}

void PopupManager::SortByPriority() {
  std::stable_sort(Popups.begin(), Popups.end(), [](const engine::Ref<PopupDefinition>& a, const engine::Ref<PopupDefinition>& b) {
    // Empty entries take the lowest int and sink: priorities 5, empty, 10, 5 become 10, 5, 5,
    // empty.
    const int pa = a.Get() != nullptr ? a.Get()->Priority() : std::numeric_limits<int>::min();
    const int pb = b.Get() != nullptr ? b.Get()->Priority() : std::numeric_limits<int>::min();
    return pa > pb;
  });
}

bool PopupManager::TryShowPopup(int levelIndex) {
  Initialize();
  // A copy: a popup's window may answer at once and so reach this list while it is walked.
  const std::vector<engine::Ref<PopupDefinition>> popups = Popups;
  for (const engine::Ref<PopupDefinition>& ref : popups) {
    PopupDefinition* popup = ref.Get();
    // A popup that is blocked or opens nothing passes the turn to the next one.
    if (popup != nullptr && popup->TryShowPopup(levelIndex)) return true;
  }
  return false;
}

}  // namespace zindle
