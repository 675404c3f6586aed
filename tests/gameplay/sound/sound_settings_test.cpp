// The three sound settings as they reach the mixer, the toggle buttons of the settings window,
// the silent start, and the shot-result sounds.

#include "core/saving/dirty_flag.h"
#include "gameplay/sound/sound_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "gameplay/sound/sound_components.h"
#include "gameplay/sound/sound_model.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/engine/ui/button.h"
#include "view/state/a_toggleable_behaviour.h"
#include "tests/support/data_directory.h"
#include "tests/support/real_time_wait.h"

namespace {

using testing::ElementsAre;
using zindle::SaveData;
using zindle::SoundSettings;
using zindle::ToggleSoundButton;
using Option = zindle::ToggleSoundButton::MuteOptions;

// A toggle that only remembers what it was set to.
class RecordingToggle : public zindle::AToggleableBehaviour {
 public:
  // Counting the calls lets a test tell that a button refreshed the toggle, even when the state it
  // set is the one the toggle already had.
  void UpdateState() override { ++updates; }
  int updates = 0;
};

// The mixer of the game, as far as the settings touch it.
struct MixerState {
  bool master;
  bool music;    // every playlist muted
  bool effects;  // every bus muted
  friend bool operator==(const MixerState&, const MixerState&) = default;
};

// GoogleTest prints a failed comparison through this operator; the flags come out as 0 and 1, for
// example "{master 1, music 0, effects 1}".
std::ostream& operator<<(std::ostream& out, const MixerState& s) {
  return out << "{master " << s.master << ", music " << s.music << ", effects " << s.effects << "}";
}

// Runs the settings against a real game root, real save data in a fresh directory and the shared
// mixer. Nothing is loaded in SetUp, so a test calls Load() itself when it needs the app record,
// and can also look at the time before it exists.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    dir_ = test_support::UseFreshDataDirectory("zindle-sound", "0123456789abcdef0123456789abcdef");
    // A fatal failure here skips the test body but not TearDown, which therefore has to cope with
    // a player that was never created; resetting an empty unique_ptr does nothing.
    ASSERT_FALSE(dir_.empty());

    engine::AudioMixer& mixer = engine::AudioMixer::Shared();
    // Two buses and two playlists are registered so that a rule reaching only one of them shows up
    // in Mixer().
    mixer.RegisterBus("Effects");
    mixer.RegisterBus("Interface");
    mixer.RegisterPlaylist("Music", {"track-a", "track-b"});
    mixer.RegisterPlaylist("Menu", {"menu-a"});
    for (const char* group : {zindle::SoundModel::Explosion, zindle::SoundModel::Goal_Standard,
                              zindle::SoundModel::Cheers, zindle::SoundModel::Miss}) {
      engine::SoundGroupSettings settings;
      settings.bus = "Effects";
      mixer.RegisterGroup(group, settings);
    }

    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(0.1f);
    root_ = engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }

  void TearDown() override {
    // The storages go while the game root still exists: the root does not take its end-of-frame
    // hook off the saving manager when it is destroyed, so a save still pending would call it.
    SaveData::ResetClassState();
    player_.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    // Cleared a second time so that work queued during the reset above does not run in the next
    // test.
    engine::MainThreadQueue::Main().Clear();
    test_support::LeaveDataDirectory(dir_);
  }

  // Starts the save load and steps until the records are in memory (the storages' workers need
  // a little real time).
  void Load() {
    SaveData::LoadAsync();
    // Reports the end of the remote fetch with false, so the load can go on without any
    // configuration service being set up.
    zindle::RemoteConfigFetcher::OnFetchComplete(false);
    ASSERT_TRUE(test_support::StepUntilInRealTime([&] { player_->Step(); }, [] { return SaveData::IsLoaded(); }));
  }

  // Each group flag is true only if both of its members are muted. With "Music" muted and "Menu"
  // not, music reads false, so a false means "not all muted" rather than "all sounding".
  static MixerState Mixer() {
    const engine::AudioMixer& mixer = engine::AudioMixer::Shared();
    return MixerState{mixer.IsMasterMuted(), mixer.IsPlaylistMuted("Music") && mixer.IsPlaylistMuted("Menu"),
                      mixer.IsBusMuted("Effects") && mixer.IsBusMuted("Interface")};
  }

  // Builds a settings button with its toggle and returns the button; the toggle comes back through
  // the pointer. Activation brings the toggle up to date from the settings, so the save data has
  // to be loaded before this is called.
  ToggleSoundButton* MakeToggle(Option option, RecordingToggle** toggle) {
    engine::GameObject* go = engine::GameObject::Create("toggle");
    // The object stays inactive until SoundToggle and MuteOption are set. Otherwise the button
    // would wake up with no toggle and the default option.
    go->SetActive(false);
    go->AddComponent<engine::Button>();
    *toggle = go->AddComponent<RecordingToggle>();
    auto* button = go->AddComponent<ToggleSoundButton>();
    button->SoundToggle = *toggle;
    button->MuteOption = option;
    go->SetActive(true);
    return button;
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player_;
  zindle::DefaultGame* root_ = nullptr;
};

// ---- applying the settings ----

TEST_F(SoundTest, TurningMuteAllOffKeepsTheMusicThePlayerMuted) {
  Load();
  SoundSettings::SetMuteMusic(true);
  SoundSettings::SetMuteAll(true);
  // The buses stay unmuted: mute-all silences the effects through the master, not through their
  // own buses.
  EXPECT_EQ(Mixer(), (MixerState{true, true, false}));
  SoundSettings::SetMuteAll(false);
  // The master opens again, but the playlists stay muted because the player's own music setting is
  // still on.
  EXPECT_EQ(Mixer(), (MixerState{false, true, false}));
  EXPECT_FALSE(SaveData::AppData()->MuteAll());
  EXPECT_TRUE(SaveData::AppData()->MuteMusic());
}

TEST_F(SoundTest, EverySetterLeavesTheMixerAsTheThreeSettingsSay) {
  Load();
  struct Step {
    const char* what;
    // The setters are static functions with the same signature, so plain function pointers let one
    // loop drive all three.
    void (*set)(bool);
    bool value;
    MixerState expected;
  };
  // After UpdateMixer: mute-all mutes the master and the playlists, then the music rule sets the
  // playlists, then the effects rule the buses.
  const Step steps[] = {
      {"effects on", &SoundSettings::SetMuteEffects, true, {false, false, true}},
      {"all on", &SoundSettings::SetMuteAll, true, {true, false, true}},
      {"music on", &SoundSettings::SetMuteMusic, true, {true, true, true}},
      {"effects off", &SoundSettings::SetMuteEffects, false, {true, true, false}},
      {"music off under all", &SoundSettings::SetMuteMusic, false, {true, false, false}},
      {"all off", &SoundSettings::SetMuteAll, false, {false, false, false}},
  };
  // The steps build on each other, so the order of the table matters. For "all on" mute-all first
  // mutes the playlists, then the music rule, with mute-music still off, unmutes them again; the
  // effects bus stays muted from the first step. That gives {true, false, true}.
  for (const Step& s : steps) {
    s.set(s.value);
    EXPECT_EQ(Mixer(), s.expected) << s.what;
  }
}

TEST_F(SoundTest, EachSetterRaisesOnlyItsOwnEventAndStoresItsValue) {
  Load();
  std::vector<std::string> raised;
  // The delegates capture the local vector by reference, so they must be gone before this test
  // returns; the reset further down removes them.
  SoundSettings::OnMuteAllChanged.Add(engine::Delegate<void()>(&raised, 1, [&raised] { raised.push_back("all"); }));
  SoundSettings::OnMuteMusicChanged.Add(engine::Delegate<void()>(&raised, 2, [&raised] { raised.push_back("music"); }));
  SoundSettings::OnMuteEffectsChanged.Add(
      engine::Delegate<void()>(&raised, 3, [&raised] { raised.push_back("effects"); }));
  SoundSettings::SetMuteEffects(true);
  SoundSettings::SetMuteAll(true);
  SoundSettings::SetMuteMusic(true);
  // The exact list shows both halves of the rule: a setter that also raised another event, or
  // raised its own twice, would add an entry.
  EXPECT_THAT(raised, ElementsAre("effects", "all", "music"));
  EXPECT_TRUE(SoundSettings::GetMuteAll());
  EXPECT_TRUE(SoundSettings::GetMuteMusic());
  EXPECT_TRUE(SoundSettings::GetMuteEffects());
  // No frame is stepped after the setters, so the record is seen while it still waits for the save
  // at the end of the frame.
  EXPECT_EQ(SaveData::AppData()->GetDirtyFlag(), zindle::DirtyFlag::OnEndOfFrame);

  // The reload reset drops the subscribers.
  SoundSettings::ResetClassState();
  raised.clear();
  // This really changes the value from true to false, so the silence comes from the dropped
  // subscribers and not from an unchanged setting.
  SoundSettings::SetMuteAll(false);
  EXPECT_TRUE(raised.empty());
}

TEST_F(SoundTest, SettingsNeedTheSaveData) {
  // Without a loaded app record, reading and writing both throw; no default value is handed out in
  // its place.
  EXPECT_THROW(SoundSettings::GetMuteAll(), std::logic_error);
  EXPECT_THROW(SoundSettings::SetMuteMusic(true), std::logic_error);
}

// ---- the silent start ----

TEST_F(SoundTest, TheGameIsSilentUntilTheSavedSettingsAreKnown) {
  engine::GameObject::Create("sound")->AddComponent<zindle::SoundSettingsInitializer>();
  player_->Step();
  // Before the load the master and the playlists are muted while the buses are left alone, the
  // same picture as mute-all and mute-music together.
  EXPECT_EQ(Mixer(), (MixerState{true, true, false}));
  EXPECT_FALSE(engine::AudioMixer::Shared().IsMusicPlaying());

  // The initializer gets its frames from the steps inside Load(), so the saved settings should
  // have reached the mixer by the time it returns.
  Load();
  // Nothing saved: every sound on, and a track of the music playlist playing.
  EXPECT_EQ(Mixer(), (MixerState{false, false, false}));
  EXPECT_TRUE(engine::AudioMixer::Shared().IsMusicAudible());
  // Exactly one entry: the music was started once, not again on each frame of the load.
  EXPECT_EQ(engine::AudioMixer::Shared().TrackHistory().size(), 1u);
}

// ---- the toggle buttons ----

TEST_F(SoundTest, WithMuteAllSetEveryToggleShowsOff) {
  Load();
  SoundSettings::SetMuteAll(true);
  for (Option option : {Option::MuteAll, Option::MuteMusic, Option::MuteEffects}) {
    RecordingToggle* toggle = nullptr;
    MakeToggle(option, &toggle);
    // State() is true when sound is on, the opposite of the mute flag. Only mute-all was set here,
    // so the music and effects toggles show off because of it and not because of their own
    // settings.
    EXPECT_FALSE(toggle->State()) << static_cast<int>(option);
    // Activation refreshes the toggle once; a second refresh would point to a doubled subscription
    // or start-up path.
    EXPECT_EQ(toggle->updates, 1);
  }
}

TEST_F(SoundTest, TogglesShowTheirOwnSettingWhileMuteAllIsOff) {
  Load();
  SoundSettings::SetMuteMusic(true);
  RecordingToggle* music = nullptr;
  RecordingToggle* effects = nullptr;
  RecordingToggle* all = nullptr;
  MakeToggle(Option::MuteMusic, &music);
  MakeToggle(Option::MuteEffects, &effects);
  MakeToggle(Option::MuteAll, &all);
  EXPECT_FALSE(music->State());
  EXPECT_TRUE(effects->State());
  EXPECT_TRUE(all->State());

  // A change of mute-all shows off everywhere, and back.
  SoundSettings::SetMuteAll(true);
  // The effects setting itself is still unmuted; mute-all overrides what its toggle shows.
  EXPECT_FALSE(effects->State());
  EXPECT_FALSE(all->State());
  SoundSettings::SetMuteAll(false);
  EXPECT_TRUE(effects->State());
  // Music had been muted on its own before, so its toggle stays off when the others come back.
  EXPECT_FALSE(music->State());
}

TEST_F(SoundTest, ClickingTheMusicToggleUnderMuteAllFlipsMusicOnly) {
  Load();
  SoundSettings::SetMuteAll(true);
  RecordingToggle* toggle = nullptr;
  ToggleSoundButton* button = MakeToggle(Option::MuteMusic, &toggle);
  // Invoking the click event directly runs the button's handler without any pointer input.
  button->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(SoundSettings::GetMuteMusic());
  EXPECT_FALSE(toggle->State());  // the opposite of the new mute-music value
  button->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_FALSE(SoundSettings::GetMuteMusic());
  EXPECT_TRUE(toggle->State());  // its own setting, whatever mute-all says
  EXPECT_TRUE(SoundSettings::GetMuteAll());
  // Two clicks took mute-music from false to true and back, and mute-all never moved. The toggle
  // now shows on although the master is still muted.
  EXPECT_TRUE(engine::AudioMixer::Shared().IsMasterMuted());
}

TEST_F(SoundTest, ADisabledToggleNeitherListensNorClicks) {
  Load();
  RecordingToggle* toggle = nullptr;
  ToggleSoundButton* button = MakeToggle(Option::MuteEffects, &toggle);
  button->SetEnabled(false);
  // The extra round of enabling and disabling would leave a subscription behind if the two were
  // not exact counterparts.
  button->SetEnabled(true);
  button->SetEnabled(false);
  // Enabling refreshes the toggle too, so the count is taken only now, after the last change of
  // state.
  const int updates = toggle->updates;
  SoundSettings::SetMuteEffects(true);
  EXPECT_EQ(toggle->updates, updates);
  button->GetComponent<engine::Button>()->onClick().Invoke();
  // Still true: had the disabled button handled the click, the setting would have flipped back to
  // false.
  EXPECT_TRUE(SoundSettings::GetMuteEffects());
  // Enabled again: one subscription, one flip per click.
  button->SetEnabled(true);
  // One click has to turn true into false. Two leftover subscriptions would flip it twice and
  // leave it true.
  button->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_FALSE(SoundSettings::GetMuteEffects());
  EXPECT_TRUE(toggle->State());
}

// ---- the shot-result sounds ----

class ShotResultSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The bus belongs to the running game, so the base SetUp must have created the game root
    // first.
    bus_ = zindle::ZindleGame::EventAggregator();
    // The registry takes over the variable, and the fixture keeps only a plain pointer to it.
    stage_ = engine::Resources::RegisterAsset("CurrentStage", std::make_unique<zindle::StageVariable>());
    count_ = engine::Resources::RegisterAsset("CurrentStageCount", std::make_unique<zindle::IntVariable>());
    // Stages are numbered from 0, so with a count of 3 the final stage has index 2.
    count_->SetValue(3);
    auto* go = engine::GameObject::Create("sounds");
    go->SetActive(false);
    player_sounds_ = go->AddComponent<zindle::PlaySoundOnShotResult>();
    player_sounds_->CurrentStage = stage_;
    player_sounds_->CurrentStageCount = count_;
    go->SetActive(true);
  }

  zindle::EventAggregator* bus_ = nullptr;
  zindle::StageVariable* stage_ = nullptr;
  zindle::IntVariable* count_ = nullptr;
  zindle::PlaySoundOnShotResult* player_sounds_ = nullptr;
};

TEST_F(ShotResultSoundTest, AGoalPlaysTheExplosionAtTheGoalAndCheersOnlyOnTheFinalStage) {
  // A stage whose goal stands at (2, 0, 20).
  auto* stageObject = engine::GameObject::Create("stage");
  auto* stage = stageObject->AddComponent<zindle::Stage>();
  stage_->SetValue(engine::Ref<zindle::Stage>(stage));
  auto* goalObject = engine::GameObject::Create("goal");
  goalObject->GetTransform()->SetPosition({2.0f, 0.0f, 20.0f});
  // The goal class lives with the ball; any component stands in for it here.
  auto* goal = goalObject->AddComponent<RecordingToggle>();

  engine::AudioMixer& mixer = engine::AudioMixer::Shared();
  // Index 2 is the last of three stages, so the cheers play; the stage has no goal yet, which
  // leaves the explosion without a position.
  zindle::EventGoalScored withoutGoal(2, stage);
  bus_->Trigger(withoutGoal);
  EXPECT_THAT(mixer.PlayedGroups(), ElementsAre("Goal_Standard", "Cheers"));  // nowhere to explode

  stage->SetGoal(goal);
  mixer.ClearHistory();
  // Index 1 is not the final stage, so the cheers are missing this time.
  zindle::EventGoalScored middle(1, stage);
  bus_->Trigger(middle);
  EXPECT_THAT(mixer.PlayedGroups(), ElementsAre("Explosion", "Goal_Standard"));
  // Fatal on purpose: the next line dereferences the optional.
  ASSERT_TRUE(mixer.History().front().position.has_value());
  EXPECT_EQ(*mixer.History().front().position, glm::vec3(2.0f, 0.0f, 20.0f));

  mixer.ClearHistory();
  zindle::EventGoalScored last(2, stage);
  bus_->Trigger(last);
  EXPECT_THAT(mixer.PlayedGroups(), ElementsAre("Explosion", "Goal_Standard", "Cheers"));

  mixer.ClearHistory();
  zindle::EventMissedGoal miss(stage, 0, 1);
  bus_->Trigger(miss);
  EXPECT_THAT(mixer.PlayedGroups(), ElementsAre("Miss"));
}

TEST_F(ShotResultSoundTest, ADestroyedPlayerHearsNothingMore) {
  engine::Destroy(player_sounds_->GetGameObject());
  // Gives the engine a frame to carry out the destruction before the events are raised.
  player_->Step();
  zindle::EventGoalScored goal(2, nullptr);
  bus_->Trigger(goal);
  zindle::EventMissedGoal miss(nullptr, 0, 0);
  bus_->Trigger(miss);
  EXPECT_TRUE(engine::AudioMixer::Shared().PlayedGroups().empty());
  // Silence alone could also come from a handler that gives up on a null stage, so the handler
  // list is checked as well. A missing list and an empty one both mean that nobody is subscribed.
  const auto* handlers = bus_->GetHandlers<zindle::EventGoalScored>(zindle::HandlerPriority::Normal);
  EXPECT_TRUE(handlers == nullptr || handlers->Items.empty());
}

}  // namespace
