/*
 * Turns one on/off flag into changes on components, objects and nested toggles. A write enters
 * through SetState, which stores _state before calling UpdateState, so the update works from the
 * stored flag. The image and text classes settle visibility first and style only what is shown.
 * The list classes forward the flag by calling SetState on their entries, which may be lists
 * themselves. Missing references are skipped, so a partly wired toggle still applies the rest.
 */
#include "view/state/toggleables.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"

namespace zindle {

namespace {
// The component on the toggle's own object, looked up again only while none is known.
template <class T>
T* Cached(engine::Ref<T>& cache, const engine::Component* owner) {
  // A lookup that finds nothing leaves the cache empty, so a component added later is picked up by
  // a later update.
  if (!cache) cache = owner->GetComponent<T>();
  return cache.Get();
}
}  // namespace

void AToggleableBehaviour::SetState(bool state) {
  _state = state;
  UpdateState();
}

void ToggleBehaviour::UpdateState() {
  if (TargetBehaviour) TargetBehaviour->SetEnabled(_state);
}

void ToggleAnimator::SetState(bool state) {
  // Compares with the old state, so it must come before the assignment. Starting from off, writing
  // true twice calls Play once.
  const bool restart = !_state && state && RestartAnimWhenTurnedOn;
  _state = state;
  UpdateState();
  // Follows UpdateState so that the animator has been enabled before Play is called.
  if (restart && TargetAnimator) TargetAnimator->Play(StateName);
}

void ToggleAnimator::UpdateState() {
  if (TargetAnimator) TargetAnimator->SetEnabled(_state);
}

void ToggleGameObject::UpdateState() {
  if (OnGameObject) OnGameObject->SetActive(_state);
  if (OffGameObject) OffGameObject->SetActive(!_state);
}

void ToggleImage::UpdateState() {
  engine::Image* image = Cached(_image, this);
  if (image == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  image->SetEnabled(visible);
  // With VisibleOffState false, switching off hides the image but leaves its on-state sprite and
  // colour in place.
  if (!visible) return;
  if (ChangeSprite) image->SetSprite(_state ? OnSprite : OffSprite);
  if (ChangeColor) image->SetColor(_state ? OnStateColor : OffStateColor);
}

void ToggleImageStyle::UpdateState() {
  engine::Image* image = Cached(_image, this);
  if (image == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  image->SetEnabled(visible);
  if (!visible) return;
  if (ChangeSprite) {
    // An unset preset keeps the current sprite, and the colour step below still runs.
    if (SpriteStylePreset* s = (_state ? OnSprite : OffSprite).Get()) image->SetSprite(s->Sprite);
  }
  if (ChangeColor) {
    if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) image->SetColor(c->Color);
  }
}

void ToggleText::UpdateState() {
  engine::Text* text = Cached(_text, this);
  if (text == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  text->SetEnabled(visible);
  if (visible && ChangeColor) text->SetColor(_state ? OnStateColor : OffStateColor);
}

void ToggleTextStyle::UpdateState() {
  engine::Text* text = Cached(_text, this);
  if (text == nullptr) return;
  const bool visible = _state ? VisibleOnState : VisibleOffState;
  text->SetEnabled(visible);
  if (!visible || !ChangeColor) return;
  if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) text->SetColor(c->Color);
}

void ToggleItems::UpdateState() {
  for (std::size_t i = 0; i < Items.size(); ++i) SetToggleableAt(static_cast<int>(i), _state);
}

void ToggleItems::SetToggleableAt(int index, bool state) {
  if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
  if (AToggleableBehaviour* item = Items[static_cast<std::size_t>(index)].Get()) item->SetState(state);
}

void ToggleItemsGroup::UpdateState() {
  const long long size = static_cast<long long>(Items.size());
  // Wide arithmetic: a huge Count must not wrap round to a short range.
  const long long end = Count < 0 ? size : static_cast<long long>(StartIndex) + Count;
  for (long long i = 0; i < size; ++i) {
    // The range alone decides; _state is not read. With five items, StartIndex 1 and Count 2, end
    // is 3, so items 1 and 2 get true and items 0, 3 and 4 get false. A Count of 0 turns them all
    // off.
    SetToggleableAt(static_cast<int>(i), StartIndex <= i && i < end);
  }
}

void ToggleItemsGroup::Setup(bool state, int startIndex, int count) {
  StartIndex = startIndex;
  Count = count;
  // Comes last because SetState applies at once and would otherwise use the old range.
  SetState(state);
}

void Togglable::SetState(bool state) {
  _state = state;
  UpdateState();
}

bool Togglable::SetVisibleState(VisibilityChange change) {
  switch (change) {
    case VisibilityChange::Ignore:
      return true;
    case VisibilityChange::Activate:
      if (_target) _target->SetActive(true);
      return true;
    case VisibilityChange::Deactivate:
      if (_target) _target->SetActive(false);
      return false;
    case VisibilityChange::Enable:
      if (_targetImage) _targetImage->SetEnabled(true);
      if (_targetText) _targetText->SetEnabled(true);
      return true;
    case VisibilityChange::Disable:
      if (_targetImage) _targetImage->SetEnabled(false);
      if (_targetText) _targetText->SetEnabled(false);
      return false;
  }
  throw std::out_of_range("[Togglable] SetVisibleState() - Unknown visibility change " +
                          std::to_string(static_cast<int>(change)));
}

void Togglable::UpdateState() {
  // A false result means the target was just hidden, so styling is skipped. Ignore returns true
  // and lets it go on.
  if (ChangeVisibility && !SetVisibleState(_state ? OnStateSet : OffStateSet)) return;
  if (engine::Image* image = _targetImage.Get()) {
    if (ChangeSprite) {
      if (SpriteStylePreset* s = (_state ? OnSprite : OffSprite).Get()) image->SetSprite(s->Sprite);
    }
    if (ChangeColor) {
      if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) image->SetColor(c->Color);
    }
  }
  // Image and text share ChangeColor and the same pair of colour presets; the sprite settings
  // touch the image only.
  if (engine::Text* text = _targetText.Get(); text != nullptr && ChangeColor) {
    if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) text->SetColor(c->Color);
  }
}

void ToggleList::UpdateState() {
  for (Togglable& t : Toggles) t.SetState(_state);
  for (std::size_t i = 0; i < ToggleableBehaviours.size(); ++i) {
    if (AToggleableBehaviour* b = ToggleableBehaviours[i].Get()) b->SetState(_state);
  }
}

void ObjectToggleStatePreset::SetState(bool state) {
  _state = state;
  UpdateState();
}

void ObjectToggleStatePreset::UpdateState() {
  engine::Object* target = _target.Get();
  // Without a target the new state is still stored, but no preset runs.
  if (target == nullptr) return;
  // Only the list for the new state is applied; nothing here undoes what the other list set.
  ValuePresetList& list = _state ? OnStateValuePresets : OffStateValuePresets;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->ApplyTo(target);
  }
}

void ToggleState::UpdateState() {
  for (std::size_t i = 0; i < _objectToggleStatePreset.size(); ++i) {
    if (_objectToggleStatePreset[i]) _objectToggleStatePreset[i]->SetState(_state);
  }
}

}  // namespace zindle
