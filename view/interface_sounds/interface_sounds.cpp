/*
 * Turns clicks, direct calls and collisions into play requests on the shared audio mixer. The two
 * button sounds look up their button in Awake, stay subscribed while enabled and end in
 * PlaySoundAndForget, whose request MakeRequest builds from the component's fields. The preset and
 * collision sounds skip that path and call the mixer with their own settings.
 */
#include "view/interface_sounds/interface_sounds.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/physics/collision.h"
#include "view/tab/tabs.h"

namespace zindle {

namespace {

// An empty string counts as blank, since all_of is true for an empty range. Taking each character
// as unsigned char matters because isspace is undefined for negative values other than EOF, which
// a plain char above 127 can become.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// ---- PlaySoundMixer ----

engine::SoundRequest PlaySoundMixer::MakeRequest() const {
  engine::SoundRequest request;
  request.volume = Volume;
  request.pitch = Pitch;
  request.delay = Delay;
  // In the other mode the variation stays unset, so a VariationName left filled in has no effect.
  if (VariationType == SoundVariationType::PlaySpecific) request.variation = VariationName;
  return request;
}

void PlaySoundMixer::PlaySoundAndForget() { engine::AudioMixer::Shared().Play(GroupName, MakeRequest()); }

engine::PlayResult PlaySoundMixer::PlaySound() { return engine::AudioMixer::Shared().Play(GroupName, MakeRequest()); }

// ---- ButtonSound ----

void ButtonSound::Awake() { _button = GetComponent<engine::Button>(); }

void ButtonSound::OnEnable() {
  if (engine::Button* button = _button.Get()) {
    // OnDisable builds its delegate anew from the same object and method, so removal depends on
    // the two comparing equal. Change both places together.
    button->onClick().Add({this, &ButtonSound::OnClicked});
    _subscribed = button;
  }
}

void ButtonSound::OnDisable() {
  if (engine::Button* button = _subscribed.Get()) button->onClick().Remove({this, &ButtonSound::OnClicked});
  _subscribed.Reset();
}

void ButtonSound::OnClicked() { PlaySoundAndForget(); }

// ---- TabButtonSound ----

void TabButtonSound::Awake() { _button = GetComponent<TabButton>(); }

void TabButtonSound::OnEnable() {
  if (TabButton* button = _button.Get()) {
    button->onClick.Connect(this, &TabButtonSound::OnClicked);
    _subscribed = button;
  }
}

void TabButtonSound::OnDisable() {
  // The disconnect goes to the tab button that was connected, whatever _button refers to by now.
  if (TabButton* button = _subscribed.Get()) button->onClick.Disconnect(this, &TabButtonSound::OnClicked);
  _subscribed.Reset();
}

void TabButtonSound::OnClicked() { PlaySoundAndForget(); }

// ---- AnimatorTriggerSounds ----

void AnimatorTriggerSounds::PlaySound(int index) {
  // Sounds is optional, so it is tested before its size is read, and the sign is tested before the
  // index is cast to an unsigned type. With three presets, 0 to 2 play while -1 and 3 do nothing.
  if (index < 0 || !Sounds || index >= static_cast<int>(Sounds->size())) return;
  PlaySound((*Sounds)[static_cast<std::size_t>(index)]);
}

void AnimatorTriggerSounds::PlaySound(const SoundPreset& preset) {
  engine::SoundRequest request;
  request.volume = preset.Volume;
  if (preset.OverridePitch) request.pitch = preset.Pitch;
  if (!IsBlank(preset.VariationName)) request.variation = preset.VariationName;
  engine::AudioMixer::Shared().Play(preset.GroupName, request);
}

void AnimatorTriggerSounds::PlaySpecificSound(const std::string& groupName) {
  engine::AudioMixer::Shared().Play(groupName, engine::SoundRequest{});
}

// ---- PlaySoundOnCollision ----

bool PlaySoundOnCollision::Filter(const engine::Collision&) { return true; }

void PlaySoundOnCollision::OnCollisionEnter(const engine::Collision& collision) {
  // Filter is virtual, so a subclass can turn a collision down before its contact is read or a
  // sound is requested.
  if (!Filter(collision)) return;
  // A begin always carries a point; the object's own place stands in should one come without.
  const glm::vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point() : GetTransform()->position();
  engine::AudioMixer::Shared().PlayAt(GroupName, at);
}

}  // namespace zindle
