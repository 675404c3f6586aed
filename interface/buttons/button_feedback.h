#pragma once
// What the buttons that stay pressable while unavailable share: dimming to half alpha instead of
// switching the button off, and a refusal toast spawned where the button is.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"

namespace zindle::button_feedback {

inline constexpr float kUnavailableAlpha = 0.5f;

// Alpha 1 when ready, 0.5 when not: on the canvas group when there is one, else on the button's
// target graphic (its colour keeps its rgb). The button's interactable flag is left alone.
void Dim(engine::CanvasGroup* canvasGroup, engine::Button* button, bool ready);

// The refusal toast with the term, at the world position of the button (of the source component
// without one), on the nearest canvas of the button's object or above it.
void ShowRefusal(const std::string& term, engine::Button* button, const engine::Component* source);

}  // namespace zindle::button_feedback
