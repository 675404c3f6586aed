/*
 * Carries the mute settings from the saved app record to the shared mixer. Getters and setters
 * reach the record through Data, which throws when there is none, so a failed setter changes no
 * mixer state and raises no event. The mixer is driven from what the record holds, not from a
 * setter's argument, so the value must be stored before UpdateMixer runs.
 */
#include "gameplay/sound/sound_settings.h"

#include <stdexcept>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/save/save_data.h"
#include "platform/audio/audio_mixer.h"

namespace zindle {

engine::Event<> SoundSettings::OnMuteAllChanged;
engine::Event<> SoundSettings::OnMuteEffectsChanged;
engine::Event<> SoundSettings::OnMuteMusicChanged;

namespace {
const bool kSoundSettingsReset =
    DomainReloadHandler::RegisterClearOnReload("SoundSettings events", [] { SoundSettings::ResetClassState(); });
}  // namespace

// Naming the constant counts as a use of it; its initialiser is what registers this reset. Objects
// that outlive a reload must subscribe again.
void SoundSettings::ResetClassState() {
  (void)kSoundSettingsReset;
  OnMuteAllChanged.Clear();
  OnMuteEffectsChanged.Clear();
  OnMuteMusicChanged.Clear();
}

AppDataSO& SoundSettings::Data(const char* caller) {
  AppDataSO* data = SaveData::AppData();
  if (data == nullptr) throw std::logic_error(std::string("[SoundSettings] ") + caller + " - The save data is not loaded");
  return *data;
}

bool SoundSettings::GetMuteAll() { return Data("GetMuteAll()").MuteAll(); }
bool SoundSettings::GetMuteMusic() { return Data("GetMuteMusic()").MuteMusic(); }
bool SoundSettings::GetMuteEffects() { return Data("GetMuteEffects()").MuteEffects(); }

// The event comes last, so a handler finds record and mixer already up to date. It is raised even
// when the value did not change.
void SoundSettings::SetMuteAll(bool muteAll) {
  Data("SetMuteAll()").SetMuteAll(muteAll);
  UpdateMixer();
  OnMuteAllChanged.Invoke();
}

void SoundSettings::SetMuteMusic(bool muteMusic) {
  Data("SetMuteMusic()").SetMuteMusic(muteMusic);
  UpdateMixer();
  OnMuteMusicChanged.Invoke();
}

void SoundSettings::SetMuteEffects(bool muteEffects) {
  Data("SetMuteEffects()").SetMuteEffects(muteEffects);
  UpdateMixer();
  OnMuteEffectsChanged.Invoke();
}

void SoundSettings::MuteEverything(bool muted) {
  engine::AudioMixer& mixer = engine::AudioMixer::Shared();
  mixer.SetMasterMuted(muted);
  mixer.SetAllPlaylistsMuted(muted);
}

void SoundSettings::UpdateMuteAll() { MuteEverything(GetMuteAll()); }

void SoundSettings::UpdateMuteMusic() { engine::AudioMixer::Shared().SetAllPlaylistsMuted(GetMuteMusic()); }

void SoundSettings::UpdateMuteSoundEffects() {
  const bool muted = GetMuteEffects();
  engine::AudioMixer& mixer = engine::AudioMixer::Shared();
  // A copy: the list is the mixer's own.
  const std::vector<std::string> buses = mixer.Buses();
  for (const std::string& bus : buses) mixer.SetBusMuted(bus, muted);
}

// Order matters because the first two rules both write the playlists and the later one wins. With
// mute-all off and music muted, the first unmutes the playlists and the second mutes them again.
void SoundSettings::UpdateMixer() {
  UpdateMuteAll();
  UpdateMuteMusic();
  UpdateMuteSoundEffects();
}

}  // namespace zindle
