/*
 * Checks how a preset turns its title and text terms into what the phone shows, by way of the
 * shared localizer. A term missing from the table comes back as the term itself, and a term with
 * no entry in the current language uses the English one. The loaded table outlives the preset, so
 * the test resets the localizer at its end.
 */
#include "services/notifications/local_notification_preset.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/localization/localizer.h"

namespace {

TEST(LocalNotificationPresetTest, TermsAreTranslatedForThePhoneAndAnUntranslatedTermIsSentAsItIs) {
  engine::Localizer::Shared().LoadFromString(R"({"languages": ["English", "Arabic"], "rtl": ["Arabic"], "terms": {
    "N/T": {"English": "Come back", "Arabic": "abc 12"}, "N/X": {"English": "Level {[LVL]}"}}})");
  zindle::LocalAutoNotificationPreset preset;
  preset.TitleTerm.Term = "N/T";
  preset.TextTerm.Term = "N/Missing";
  EXPECT_EQ(preset.GetLocalizedTitleString(), "Come back");
  EXPECT_EQ(preset.GetLocalizedTextString(), "N/Missing");
  // Right-to-left text is handed over in logical order; the phone lays it out.
  ASSERT_TRUE(engine::Localizer::Shared().SetCurrentLanguage("Arabic"));
  EXPECT_EQ(preset.GetLocalizedTitleString(), "abc 12");
  preset.TextTerm.Term = "N/X";
  EXPECT_EQ(preset.GetLocalizedTextString(), "Level {[LVL]}") << "the fallback language's text, placeholders untouched";
  std::optional<zindle::NotificationOptions> options;
  ASSERT_TRUE(preset.OnRescheduleRequest(options).has_value());
  EXPECT_EQ(preset.OnRescheduleRequest(options)->FirstTriggerInSeconds, 60);
  engine::Localizer::ResetShared();
}

}  // namespace
