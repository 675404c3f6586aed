/*
 * Writes a notification's title and text from one pair of a list and fills in the player's level.
 * The source's index links the two calls: the title reads the pair it points to, the text reads
 * the same pair and then advances it, so each title read must be followed by one text read. Index
 * and order live in the source, so presets sharing a source share its rotation.
 */
#include "services/notifications/zindle_randomized_notification.h"

#include <cstdint>
#include <limits>
#include <random>

#include "core/util/math_helper.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/random.h"
#include "platform/localization/localizer.h"
#include "services/notifications/local_notification_preset.h"

namespace zindle {

std::optional<ScheduleSetup> ZindleRandomizedNotification::OnRescheduleRequest(std::optional<NotificationOptions>& options) {
  options.reset();
  if (!TextSource || !TextSource->IsValid()) return std::nullopt;
  return ScheduleSetup;
}

ZindleNotificationTextPreset* ZindleRandomizedNotification::Current() {
  ZindleNotificationMultiTextPreset* source = TextSource.Get();
  if (source == nullptr || !source->IsValid()) return nullptr;
  const int count = static_cast<int>(source->Presets.size());
  if (source->Index < 0 || source->Index >= count) source->Index = 0;
  return &source->Presets[static_cast<std::size_t>(source->Index)];
}

std::string ZindleRandomizedNotification::GetLocalizedTitleString() {
  ZindleNotificationMultiTextPreset* source = TextSource.Get();
  if (source == nullptr || !source->IsValid()) return {};
  // Index 0 marks the start of a round, and an index out of range is treated as one.
  if (source->Index <= 0 || source->Index >= static_cast<int>(source->Presets.size())) {
    source->Index = 0;
    // The shuffle draws from the engine's seeded generator, not a clock-seeded one, so a run with
    // a given seed writes the same notifications every time.
    std::mt19937 generator(static_cast<std::uint32_t>(engine::Random::Range(0, std::numeric_limits<int>::max())));
    detail::ShuffleBackward(source->Presets, generator);
  }
  // Current cannot give null here, as the source was found valid above.
  return FillParameters(LocalNotificationPreset::TranslateForNotification(Current()->Title.Term));
}

std::string ZindleRandomizedNotification::GetLocalizedTextString() {
  ZindleNotificationTextPreset* pair = Current();
  if (pair == nullptr) return {};
  std::string text = FillParameters(LocalNotificationPreset::TranslateForNotification(pair->Text.Term));
  ZindleNotificationMultiTextPreset& source = *TextSource;
  // With three pairs the index runs 0, 1, 2, 0, and the return to 0 makes the next title read
  // reshuffle.
  source.Index = (source.Index + 1) % static_cast<int>(source.Presets.size());
  return text;
}

std::string ZindleRandomizedNotification::FillParameters(const std::string& text) {
  const CampaignDataSO* campaign = SaveData::CampaignData();
  // In 64 bits: a saved index at the top of the int range must not wrap to a negative level.
  const long long level = campaign != nullptr ? static_cast<long long>(campaign->CurrentCampaignLevelIndex()) + 1 : 100;
  // A campaign index of 4 gives 5 and 6.
  const engine::ParamMap params{{kLevelParameter, std::to_string(level)}, {kNextLevelParameter, std::to_string(level + 1)}};
  return engine::Localizer::ApplyParameters(text, params);
}

}  // namespace zindle
