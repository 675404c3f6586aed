#pragma once
// What the buttons that stay pressable while unavailable share: their click listener, added once
// while shown, dimming to half alpha instead of switching the button off, and a refusal toast
// spawned where the button is.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"

namespace zindle::button_feedback {

inline constexpr float kUnavailableAlpha = 0.5f;

// Adds the click handler to the button once, guarded by the view's registered flag, and keeps the
// button so that RemoveClick takes the handler off the same one even when the field changed
// meanwhile. Nothing without a button.
void AddClickOnce(engine::Button* button, const engine::Event<>::Handler& handler, bool& registered,
                  engine::Ref<engine::Button>& source);
void RemoveClick(const engine::Event<>::Handler& handler, bool& registered, engine::Ref<engine::Button>& source);

// Alpha 1 when ready, 0.5 when not: on the canvas group when there is one, else on the button's
// target graphic (its colour keeps its rgb). The button's interactable flag is left alone.
void Dim(engine::CanvasGroup* canvasGroup, engine::Button* button, bool ready);

// The refusal toast with the term, at the world position of the button (of the source component
// without one), on the nearest canvas of the button's object or above it.
void ShowRefusal(const std::string& term, engine::Button* button, const engine::Component* source);

}  // namespace zindle::button_feedback
