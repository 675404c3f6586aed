#pragma once
// The player's three sound settings (mute everything, music, effects), saved in the app record,
// and how they reach the shared mixer: muting everything is the master mute plus every music
// playlist; music is the playlists; effects are the mixer's buses.
//
// Every setter stores its value, applies all three rules in order (UpdateMixer) and then raises
// its own event. Applying only the setter's own rule would let "mute everything" off unmute music
// the player had muted.
//
// The getters and setters need the save data loaded (std::logic_error before). Class-level events;
// ResetClassState() (run by the reload reset) drops their subscribers.

#include "platform/signals/event.h"

namespace zindle {

class AppDataSO;

class SoundSettings {
 public:
  static engine::Event<> OnMuteAllChanged;
  static engine::Event<> OnMuteEffectsChanged;
  static engine::Event<> OnMuteMusicChanged;

  static bool GetMuteAll();
  static bool GetMuteMusic();
  static bool GetMuteEffects();

  static void SetMuteAll(bool muteAll);
  static void SetMuteMusic(bool muteMusic);
  static void SetMuteEffects(bool muteEffects);

  static void UpdateMuteAll();
  static void UpdateMuteMusic();
  static void UpdateMuteSoundEffects();
  // UpdateMuteAll, UpdateMuteMusic, UpdateMuteSoundEffects.
  static void UpdateMixer();

  // The master mute and every playlist, on or off; what "mute everything" means.
  static void MuteEverything(bool muted);

  static void ResetClassState();

 private:
  static AppDataSO& Data(const char* caller);
};

}  // namespace zindle
