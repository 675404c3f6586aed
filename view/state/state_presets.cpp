/*
 * Applies presets from the outside in: a StatePresetBehaviour runs its StatePreset, which runs its
 * object presets, which hand their target to their value presets. The untyped ApplyTo casts that
 * target first, so the typed overrides here receive a live object of their kind or null, and need
 * to test only for null. StatePresetApply and ToggleableStatePreset reach on into other
 * components, which is how chains arise.
 */
#include "view/state/state_presets.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "view/state/toggleables.h"

namespace zindle {

void ObjectStatePreset::Apply() {
  engine::Object* target = _target.Get();
  for (std::size_t i = 0; i < ValuePresets.size(); ++i) {
    if (ValuePresets[i]) ValuePresets[i]->ApplyTo(target);
  }
}

void StatePreset::Apply() {
  for (std::size_t i = 0; i < ObjectPresets.size(); ++i) {
    if (ObjectPresets[i]) ObjectPresets[i]->Apply();
  }
}

void StatePresetBehaviour::Apply() {
  if (!_statePreset) return;
  // If preset A applies B and B applies A, both flags are set when A is called again; that call
  // returns at once, and B goes on with its remaining entries.
  if (_applying) {
    engine::Log::Warning("[StatePresetBehaviour] Apply() - Preset chain returns to '" + Name() + "'; cut here");
    return;
  }
  _applying = true;
  // The destructor clears the flag even when an exception leaves Apply, so a later call is not cut
  // by mistake.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_applying};
  _statePreset->Apply();
}

void AnimatorPlayPreset::ApplyTo(engine::Animator* targetObject) {
  if (targetObject != nullptr) targetObject->Play(PresetState());
}

void BehaviourEnabledPreset::ApplyTo(engine::Behaviour* targetObject) {
  if (targetObject != nullptr) targetObject->SetEnabled(PresetState());
}

void GameObjectActivePreset::ApplyTo(engine::GameObject* targetObject) {
  if (targetObject != nullptr) targetObject->SetActive(PresetState());
}

void GraphicColorPreset::ApplyTo(engine::Graphic* targetObject) {
  if (targetObject != nullptr) targetObject->SetColor(PresetState());
}

void GraphicMaterialPreset::ApplyTo(engine::Graphic* targetObject) {
  if (targetObject != nullptr) targetObject->SetMaterial(PresetState().Get());
}

void GraphicStyleColorPreset::ApplyTo(engine::Graphic* targetObject) {
  if (targetObject != nullptr && PresetState()) targetObject->SetColor(PresetState()->Color);
}

void ImageSpritePreset::ApplyTo(engine::Image* targetObject) {
  if (targetObject != nullptr) targetObject->SetSprite(PresetState());
}

void StatePresetApply::ApplyTo(StatePresetBehaviour* targetObject) {
  if (targetObject != nullptr) targetObject->Apply();
}

void ToggleableStatePreset::ApplyTo(AToggleableBehaviour* targetObject) {
  if (targetObject != nullptr) targetObject->SetState(PresetState());
}

}  // namespace zindle
