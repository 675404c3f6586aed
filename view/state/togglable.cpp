/*
 * Applies one stored on/off flag to a target's visibility, sprite and colour. SetState stores the
 * flag before UpdateState reads it, and the result of SetVisibleState decides whether the sprite
 * and colour steps run at all.
 */
#include "view/state/togglable.h"

#include <stdexcept>

#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"

namespace zindle {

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
  // Reached only by a value cast from outside the enumeration, since each named case returns.
  throw std::out_of_range("[Togglable] SetVisibleState() - Unknown visibility change " +
                          std::to_string(static_cast<int>(change)));
}

void Togglable::UpdateState() {
  // Deactivate and Disable end the update here, so a hidden target keeps its previous sprite and
  // colour.
  if (ChangeVisibility && !SetVisibleState(_state ? OnStateSet : OffStateSet)) return;
  if (engine::Image* image = _targetImage.Get()) {
    if (ChangeSprite) {
      // A missing preset leaves the current sprite alone, and the colour step still runs.
      if (SpriteStylePreset* s = (_state ? OnSprite : OffSprite).Get()) image->SetSprite(s->Sprite);
    }
    if (ChangeColor) {
      if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) image->SetColor(c->Color);
    }
  }
  if (engine::Text* text = _targetText.Get(); text != nullptr && ChangeColor) {
    if (ColorStylePreset* c = (_state ? OnColor : OffColor).Get()) text->SetColor(c->Color);
  }
}

}  // namespace zindle
