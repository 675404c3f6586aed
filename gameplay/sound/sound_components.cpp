/*
 * Ties sound to the interface and to play: a button that flips a mute setting, a starter that
 * holds sound back until the save is loaded, and components reacting to goals, misses and ball
 * contact. A click on the button only changes SoundSettings; the picture follows from the change
 * events the button listens to while enabled. The shot component instead listens on the game's
 * event bus from Awake to OnDestroy and reads the current stage when a goal arrives.
 */
#include "gameplay/sound/sound_components.h"

#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/obstacles/ball_link.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "gameplay/sound/sound_model.h"
#include "gameplay/sound/sound_settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/ui/button.h"
#include "view/state/a_toggleable_behaviour.h"

namespace zindle {

// ---- ToggleSoundButton ----

void ToggleSoundButton::Awake() { _button = GetComponent<engine::Button>(); }

void ToggleSoundButton::OnEnable() {
  SoundSettings::OnMuteAllChanged.Add({this, &ToggleSoundButton::OnMuteAllChanged});
  SoundSettings::OnMuteMusicChanged.Add({this, &ToggleSoundButton::OnMuteMusicChanged});
  SoundSettings::OnMuteEffectsChanged.Add({this, &ToggleSoundButton::OnMuteEffectsChanged});
  if (engine::Button* button = _button.Get()) {
    button->onClick().Add({this, &ToggleSoundButton::OnClicked});
    // Remembers the button actually subscribed to, so OnDisable removes the handler from that same
    // one.
    _subscribedButton = button;
  }
  // Changes made while the component was disabled were not heard, so the picture is brought up to
  // date here.
  OnMuteAllChanged();
}

void ToggleSoundButton::OnDisable() {
  SoundSettings::OnMuteAllChanged.Remove({this, &ToggleSoundButton::OnMuteAllChanged});
  SoundSettings::OnMuteMusicChanged.Remove({this, &ToggleSoundButton::OnMuteMusicChanged});
  SoundSettings::OnMuteEffectsChanged.Remove({this, &ToggleSoundButton::OnMuteEffectsChanged});
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove({this, &ToggleSoundButton::OnClicked});
  _subscribedButton.Reset();
}

void ToggleSoundButton::OnClicked() {
  switch (MuteOption) {
    case MuteOptions::MuteAll:
      SoundSettings::SetMuteAll(!SoundSettings::GetMuteAll());
      break;
    case MuteOptions::MuteMusic:
      SoundSettings::SetMuteMusic(!SoundSettings::GetMuteMusic());
      break;
    case MuteOptions::MuteEffects:
      SoundSettings::SetMuteEffects(!SoundSettings::GetMuteEffects());
      break;
  }
}

bool ToggleSoundButton::OwnSetting() const {
  switch (MuteOption) {
    case MuteOptions::MuteMusic:
      return SoundSettings::GetMuteMusic();
    case MuteOptions::MuteEffects:
      return SoundSettings::GetMuteEffects();
    case MuteOptions::MuteAll:
      break;
  }
  // Reached for MuteAll, which leaves the switch by break.
  return SoundSettings::GetMuteAll();
}

void ToggleSoundButton::Show(bool soundOn) {
  if (AToggleableBehaviour* toggle = SoundToggle.Get()) toggle->SetState(soundOn);
}

// Muting all overrides the button's own setting. A music button with music unmuted shows off while
// all is muted, and on again once that is lifted.
void ToggleSoundButton::OnMuteAllChanged() { Show(SoundSettings::GetMuteAll() ? false : !OwnSetting()); }

void ToggleSoundButton::OnMuteMusicChanged() {
  if (MuteOption == MuteOptions::MuteMusic) Show(!SoundSettings::GetMuteMusic());
}

void ToggleSoundButton::OnMuteEffectsChanged() {
  if (MuteOption == MuteOptions::MuteEffects) Show(!SoundSettings::GetMuteEffects());
}

// ---- SoundSettingsInitializer ----

void SoundSettingsInitializer::Start() {
  // Muting comes before the wait for the save, so the player's saved choice is known before
  // anything should be heard.
  SoundSettings::MuteEverything(true);
  // The callback is passed without an object, so it does not depend on this component when the
  // save arrives.
  SaveData::DoWhenLoaded(&SoundSettingsInitializer::ApplySavedSettings, CallOrderPriority::Standard);
}

void SoundSettingsInitializer::ApplySavedSettings() {
  // The mixer takes the settings before the first track starts; the other way round, the track
  // could begin at the wrong volume.
  SoundSettings::UpdateMixer();
  engine::AudioMixer::Shared().PlayRandomTrack();
}

// ---- PlaySoundOnShotResult ----

namespace {

// The handlers check that the component is alive, so a bus that outlives it (or that could not
// be told of its end) never calls into a destroyed one.
constexpr engine::SlotId kGoalSlot = 1;
// The slot tells apart two handlers of one owner. Unregistering must use the same number as
// registering.
constexpr engine::SlotId kMissSlot = 2;

}  // namespace

void PlaySoundOnShotResult::Awake() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr) return;
  engine::Ref<PlaySoundOnShotResult> self(this);
  bus->Register<EventGoalScored>(EventHandler<EventGoalScored>(this, kGoalSlot,
                                                               [self](EventGoalScored& evt) {
                                                                 if (self) self->OnGoalScored(evt);
                                                               }),
                                 HandlerPriority::Normal);
  bus->Register<EventMissedGoal>(EventHandler<EventMissedGoal>(this, kMissSlot,
                                                               [self](EventMissedGoal& evt) {
                                                                 if (self) self->OnMissDetected(evt);
                                                               }),
                                 HandlerPriority::Normal);
  // Kept so that OnDestroy can tell whether the game still uses this bus. It stays unset when
  // Awake found none.
  _bus = bus;
}

void PlaySoundOnShotResult::OnDestroy() {
  EventAggregator* bus = _bus;
  _bus = nullptr;
  // Only while the bus it registered with is still the game's (a reload makes a new one).
  if (bus == nullptr || ZindleGame::EventAggregator() != bus || bus->IsDisposed()) return;
  // A key of owner and slot stands in for the handler, as the lambda itself cannot be compared.
  bus->Unregister<EventGoalScored>(EventHandler<EventGoalScored>::Key(this, kGoalSlot));
  bus->Unregister<EventMissedGoal>(EventHandler<EventMissedGoal>::Key(this, kMissSlot));
}

void PlaySoundOnShotResult::OnGoalScored(EventGoalScored& evt) {
  engine::AudioMixer& mixer = engine::AudioMixer::Shared();
  const Stage* stage = CurrentStage ? CurrentStage->Value().Get() : nullptr;
  // Without a stage or goal transform only the placed explosion is left out; the goal sound below
  // still plays.
  if (stage != nullptr) {
    if (const engine::Transform* goal = stage->GoalTransform()) mixer.PlayAt(SoundModel::Explosion, goal->position());
  }
  mixer.Play(SoundModel::Goal_Standard);
  // Stage indices count from 0, so with 3 stages the cheers come at index 2 and not at 1. Without
  // the count variable there are none.
  if (CurrentStageCount && evt.StageIndex >= CurrentStageCount->Value() - 1) mixer.Play(SoundModel::Cheers);
}

void PlaySoundOnShotResult::OnMissDetected(EventMissedGoal& evt) {
  (void)evt;
  engine::AudioMixer::Shared().Play(SoundModel::Miss);
}

// ---- PlaySoundOnCollisionWithBall ----

bool PlaySoundOnCollisionWithBall::Filter(const engine::Collision& collision) {
  // Goes by the rigid body in the collision, so a change to what IsBallBody accepts also changes
  // which contacts pass here.
  return detail::IsBallBody(collision.rigidbody());
}

}  // namespace zindle
