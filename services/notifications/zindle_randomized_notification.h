#pragma once
// Reminders whose title and text are drawn from a list of pairs in shuffled rotation: the title
// read reshuffles the list when the rotation is back at its start, the text read moves it on, so
// every notification gets a matching pair and every pair is used before one comes again. The
// rotation is not saved: each run starts with a new shuffle (from the engine's seeded generator).
//
// Both texts fill "{[LVL]}" with the player's level (the campaign's level index + 1; 100 without
// campaign data) and "{[LVL_NEXT]}" with the level after it; any other placeholder stays as
// written.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "services/notifications/a_local_notification_preset.h"
#include "view/loc/loc_term_selector.h"

namespace zindle {

struct ZindleNotificationTextPreset {
  LocTermSelector Title;
  LocTermSelector Text;
};

class ZindleNotificationMultiTextPreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::vector<ZindleNotificationTextPreset> Presets;
  // The next pair; run-time only.
  int Index = 0;

  bool IsValid() const { return !Presets.empty(); }
};

class ZindleRandomizedNotification : public ALocalNotificationPreset {
 public:
  using ALocalNotificationPreset::ALocalNotificationPreset;

  static constexpr const char* kLevelParameter = "LVL";
  static constexpr const char* kNextLevelParameter = "LVL_NEXT";

  engine::Ref<ZindleNotificationMultiTextPreset> TextSource;
  zindle::ScheduleSetup ScheduleSetup{60};

  std::optional<zindle::ScheduleSetup> OnRescheduleRequest(std::optional<NotificationOptions>& options) override;
  std::string GetLocalizedTitleString() override;
  std::string GetLocalizedTextString() override;

  // The two level placeholders filled in `text`.
  static std::string FillParameters(const std::string& text);

 private:
  // The pair at the source's index, which is first brought back into range (the list may have
  // shrunk); null when the source holds none.
  ZindleNotificationTextPreset* Current();
};

}  // namespace zindle
