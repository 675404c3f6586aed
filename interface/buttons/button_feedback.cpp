/*
 * Stateless helpers for views with a pressable button. The registered flag and the remembered
 * button belong to the caller and change together: AddClickOnce sets both and RemoveClick clears
 * both, so the view must pass the same pair to each.
 */
#include "interface/buttons/button_feedback.h"

#include <glm/vec4.hpp>

#include "interface/hud/hint_messages_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"

namespace zindle::button_feedback {

void AddClickOnce(engine::Button* button, const engine::Event<>::Handler& handler, bool& registered,
                  engine::Ref<engine::Button>& source) {
  // A null button leaves the flag unset, so a later call can still add the listener.
  if (registered || button == nullptr) return;
  button->onClick().Add(handler);
  source = button;
  registered = true;
}

void RemoveClick(const engine::Event<>::Handler& handler, bool& registered, engine::Ref<engine::Button>& source) {
  if (!registered) return;
  if (engine::Button* button = source.Get()) button->onClick().Remove(handler);
  // Cleared even when the button no longer exists, so that the next AddClickOnce is not blocked by
  // an old flag.
  source.Reset();
  registered = false;
}

void Dim(engine::CanvasGroup* canvasGroup, engine::Button* button, bool ready) {
  const float alpha = ready ? 1.0f : kUnavailableAlpha;
  if (canvasGroup != nullptr) {
    canvasGroup->SetAlpha(alpha);
    // The group takes precedence, and the graphic then keeps whatever alpha it had.
    return;
  }
  engine::Graphic* graphic = button != nullptr ? button->targetGraphic() : nullptr;
  if (graphic == nullptr) return;
  glm::vec4 color = graphic->color();
  color.a = alpha;
  graphic->SetColor(color);
}

void ShowRefusal(const std::string& term, engine::Button* button, const engine::Component* source) {
  const engine::Component* at = button != nullptr ? static_cast<const engine::Component*>(button) : source;
  // With neither a button nor a source there is no position to spawn the message at, so nothing is
  // shown.
  if (at == nullptr) return;
  auto* canvas = at->GetComponentInParent<engine::Canvas>();
  HintMessagesManager::SpawnMessage(term, HintMessagesManager::ColorNegative(), at->GetTransform()->position(), canvas);
}

}  // namespace zindle::button_feedback
