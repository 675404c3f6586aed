// The settings window's sound toggles reach the saved settings and the mixer; the language
// window's buttons switch the language and its marker follows the current one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/save/app_data_so.h"
#include "gameplay/sound/sound_components.h"
#include "gameplay/sound/sound_settings.h"
#include "interface/meta_windows/language_window_controller.h"
#include "interface/meta_windows/settings_window_controller.h"
#include "platform/engine/preferences.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/interface/meta_windows/meta_window_test_support.h"
#include "view/loc/set_language.h"
#include "view/state/toggle_game_object.h"

namespace metawindowtest {
namespace {

using levelwindowtest::Answer;
using Option = zindle::ToggleSoundButton::MuteOptions;

// Fixture for the sound toggles. Both lists are filled in the order of the option loop, so index 0
// is MuteAll, 1 is MuteMusic and 2 is MuteEffects; the test presses by these numbers, and
// reordering the loop would make it check the wrong setting.
class SettingsWindowTest : public MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    engine::AudioMixer& mixer = engine::AudioMixer::Shared();
    // The test later asks the mixer about "Effects" and "Music" by name, so both are registered
    // before a toggle can act on them.
    mixer.RegisterBus("Effects");
    mixer.RegisterPlaylist("Music", {"track"});
    // The body runs when the window is built, not here, so `buttons` and `toggles` stay empty
    // until a test has opened the window.
    Define({.id = "Settings", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              auto* window = root.AddComponent<zindle::SettingsWindowController>();
              for (Option option : {Option::MuteAll, Option::MuteMusic, Option::MuteEffects}) {
                auto* go = engine::GameObject::Create("toggle", root.GetTransform());
                buttons.push_back(go->AddComponent<engine::Button>());
                auto* sound = go->AddComponent<zindle::ToggleSoundButton>();
                sound->MuteOption = option;
                auto* shown = go->AddComponent<zindle::ToggleGameObject>();
                // The view sits on the same object as the button, and the sound component is given
                // it so that a press can be read back through State().
                sound->SoundToggle = shown;
                toggles.push_back(shown);
              }
              return window;
            }});
    StartManager();
    LoadSaves();
  }

  std::vector<engine::Button*> buttons;
  std::vector<zindle::ToggleGameObject*> toggles;
};

TEST_F(SettingsWindowTest, EachToggleFlipsItsSettingWhichReachesTheMixerAndTheAppRecord) {
  Answer closed;
  ASSERT_NE(Open("Settings", std::any(), closed), nullptr);
  engine::AudioMixer& mixer = engine::AudioMixer::Shared();
  zindle::AppDataSO* app = zindle::SaveData::AppData();
  // State() is true while the sound is on, the inverse of the mute flags checked below.
  EXPECT_TRUE(toggles[1]->State());

  Press(buttons[1]);
  EXPECT_TRUE(app->MuteMusic());
  EXPECT_TRUE(mixer.IsPlaylistMuted("Music"));
  // The effects bus must stay audible here: each option drives its own channel.
  EXPECT_FALSE(mixer.IsBusMuted("Effects"));
  EXPECT_FALSE(toggles[1]->State());

  Press(buttons[2]);
  EXPECT_TRUE(app->MuteEffects());
  EXPECT_TRUE(mixer.IsBusMuted("Effects"));

  Press(buttons[0]);
  EXPECT_TRUE(app->MuteAll());
  EXPECT_TRUE(mixer.IsMasterMuted());
  // Music and effects were already off, so this step mainly shows that the MuteAll toggle turns
  // itself off without turning the other two back on.
  for (auto* toggle : toggles) EXPECT_FALSE(toggle->State());

  // Unmuting everything leaves the music the player muted muted.
  Press(buttons[0]);
  EXPECT_FALSE(mixer.IsMasterMuted());
  EXPECT_TRUE(mixer.IsPlaylistMuted("Music"));
  Press(buttons[1]);
  EXPECT_FALSE(mixer.IsPlaylistMuted("Music"));
  EXPECT_TRUE(toggles[1]->State());
}

// Fixture for a window with three language buttons and a marker. The horizontal position of the
// marker is what tells the tests which language is selected.
class LanguageWindowTest : public MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    // Preferences are reached through static calls and outlive a fixture, so a language saved by
    // one test could otherwise leak into the next.
    engine::PlayerPrefs::Reset();
    Define({.id = "Language", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              window = root.AddComponent<zindle::LanguageWindowController>();
              float x = 0.0f;
              for (const char* language : {"English", "Spanish", "French"}) {
                auto* go = engine::GameObject::Create(language, root.GetTransform());
                // The increment happens before the value is used, so English lands at 100, Spanish
                // at 200 and French at 300. The assertions on Marker().x rely on these numbers.
                go->GetTransform()->SetPosition({x += 100.0f, 0.0f, 0.0f});
                buttons.push_back(go->AddComponent<engine::Button>());
                go->AddComponent<zindle::SetLanguage>()->_Language = language;
                window->LanguageObjects.emplace_back(go);
              }
              auto* marker = engine::GameObject::Create("marker", root.GetTransform());
              window->Selection = engine::RectTransform::Ensure(marker);
              window->SelectionSoundName = "UI_Select";
              return window;
            }});
    StartManager();
  }

  glm::vec3 Marker() const { return window->Selection->GetTransform()->position(); }
  bool MarkerShown() const { return window->Selection->GetGameObject()->activeSelf(); }

  zindle::LanguageWindowController* window = nullptr;
  std::vector<engine::Button*> buttons;
};

TEST_F(LanguageWindowTest, TheMarkerSitsOnTheCurrentLanguageAndFollowsAChoice) {
  Answer closed;
  ASSERT_NE(Open("Language", std::any(), closed), nullptr);
  EXPECT_TRUE(MarkerShown());
  // No button was pressed yet: 100 is the English button, found from the current language on
  // opening.
  EXPECT_EQ(Marker().x, 100.0f);

  Press(buttons[1]);
  EXPECT_EQ(engine::Localizer::Shared().CurrentLanguage(), "Spanish");
  EXPECT_EQ(Marker().x, 200.0f);
  // An exact one-entry log: the choice makes the sound, and placing the marker on opening made
  // none.
  EXPECT_EQ(Sounds(), (windowtest::Log{"UI_Select"}));
  EXPECT_EQ(engine::PlayerPrefs::GetString(zindle::SetLanguage::kPreferenceKey), "Spanish");
}

TEST_F(LanguageWindowTest, AnUnknownLanguageChangesNothingAndAMissingButtonLeavesTheMarker) {
  Answer closed;
  ASSERT_NE(Open("Language", std::any(), closed), nullptr);
  Press(buttons[2]);  // the tables have no French
  EXPECT_EQ(engine::Localizer::Shared().CurrentLanguage(), "English");
  EXPECT_EQ(Marker().x, 100.0f);
  // None of the three buttons carries German, so UpdateSelection() has no position to take and the
  // marker must keep its 100.
  engine::Localizer::Shared().SetCurrentLanguage("German");
  window->UpdateSelection();
  EXPECT_EQ(Marker().x, 100.0f);
}

TEST_F(LanguageWindowTest, TheMarkerIsHiddenWhileTheWindowOpens) {
  // Unlike the window from SetUp(), this one has a segment, which keeps it in the Opening state
  // long enough to be observed.
  Define({.id = "LanguageSlow", .segments = 1, .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
            window = root.AddComponent<zindle::LanguageWindowController>();
            window->Selection = engine::RectTransform::Ensure(engine::GameObject::Create("marker", root.GetTransform()));
            return window;
          }});
  // SetUp() has already started the manager, so a definition made afterwards is handed to it
  // directly.
  manager->WindowDefinitions.emplace_back(definitions.back());
  Answer closed;
  zindle::WindowDetailPtr opened = Open("LanguageSlow", std::any(), closed);
  ASSERT_NE(opened, nullptr);
  // Checked with ASSERT because a window that had already finished opening would make the hidden
  // marker check meaningless.
  ASSERT_EQ(opened->State(), zindle::WindowDetail::WindowState::Opening);
  EXPECT_FALSE(MarkerShown());
}

TEST_F(LanguageWindowTest, TheRememberedLanguageIsRestoredAtTheNextStart) {
  // Writes the preference directly, as an earlier session would have left it, without going
  // through a button.
  engine::PlayerPrefs::SetString(zindle::SetLanguage::kPreferenceKey, "Spanish");
  zindle::SetLanguage::RestoreSavedLanguage();
  EXPECT_EQ(engine::Localizer::Shared().CurrentLanguage(), "Spanish");
  // A stored name that is not a known language must be ignored: Spanish from the first restore
  // stays current.
  engine::PlayerPrefs::SetString(zindle::SetLanguage::kPreferenceKey, "Klingon");
  zindle::SetLanguage::RestoreSavedLanguage();
  EXPECT_EQ(engine::Localizer::Shared().CurrentLanguage(), "Spanish");
}

}  // namespace
}  // namespace metawindowtest
