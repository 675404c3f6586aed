#pragma once
// Interface sounds: small components that play a named sound group of the shared mixer when a
// button or a tab button is clicked, when an animation event calls them, or when a collider is hit. They name groups only;
// the groups, their variations and mixing are the mixer's data.

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class Collision;
}

namespace zindle {

class TabButton;

class PlaySoundMixer : public engine::Behaviour {
 public:
  enum class SoundVariationType : int { PlaySpecific = 0, PlayRandom = 1 };

  // Fire and forget: Volume, Pitch (always given), Delay, and VariationName with PlaySpecific, else
  // a random variation.
  void PlaySoundAndForget();
  // The same request, answering what the mixer made of it.
  engine::PlayResult PlaySound();

  std::string GroupName;
  SoundVariationType VariationType = SoundVariationType::PlayRandom;
  std::string VariationName;
  float Volume = 1.0f;
  float Pitch = 1.0f;
  float Delay = 0.0f;

 protected:
  engine::SoundRequest MakeRequest() const;
};

// Sounds on every click of the button on its own object while it is enabled.
class ButtonSound : public PlaySoundMixer {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClicked();

 private:
  engine::Ref<engine::Button> _button;
  // The button it is subscribed to, so the subscription is undone on that one.
  engine::Ref<engine::Button> _subscribed;
};

// Sounds on every click of the tab button on its own object while it is enabled.
class TabButtonSound : public PlaySoundMixer {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClicked();

 private:
  engine::Ref<TabButton> _button;
  engine::Ref<TabButton> _subscribed;
};

// Sounds meant to be called by animation events and similar wired calls.
class AnimatorTriggerSounds : public engine::Behaviour {
 public:
  struct SoundPreset {
    SoundPreset() = default;
    SoundPreset(std::string groupName, std::string variationName, float volume)
        : GroupName(std::move(groupName)), VariationName(std::move(variationName)), Volume(volume) {}
    static SoundPreset GetDefault() { return SoundPreset(); }

    std::string GroupName;
    std::string VariationName;
    float Volume = 1.0f;
    bool OverridePitch = false;
    float Pitch = 1.0f;
  };

  static SoundPreset GetDefaultValue() { return SoundPreset::GetDefault(); }

  // Nothing for an index outside Sounds (or without Sounds).
  void PlaySound(int index);
  // Pitch only with OverridePitch; a variation name that is empty or only blanks plays a random one.
  void PlaySound(const SoundPreset& preset);
  // Volume 1, the group's pitch, a random variation.
  void PlaySpecificSound(const std::string& groupName);

  std::optional<std::vector<SoundPreset>> Sounds;
};

// Sounds GroupName in 3D at the first contact point of every collision its object starts that
// Filter accepts (every one here), at volume 1 with the group's pitch and a random variation.
class PlaySoundOnCollision : public engine::Behaviour {
 public:
  std::string GroupName;

  virtual bool Filter(const engine::Collision& collision);
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace zindle
