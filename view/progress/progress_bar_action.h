#pragma once
// The one reusable sequence action through which an animated or delta bar plays its glides.

#include <memory>

#include "core/sequencer/tween_sequence_action.h"
#include "platform/tween/tween.h"

namespace zindle {

// Plays the tween through the bar's one reusable action: made and handed over the first time,
// retargeted afterwards (handed over again once the sequencer has let go of it).
void PlayThroughAction(std::shared_ptr<TweenSequenceAction>& action, engine::Tween tween, float delay,
                       const char* name);

// Disposing alone would leave the tween running; killing stops it too. A killed action may still
// sit in the sequencer's list until its next update, so it is not reused: the next animation makes
// a new one rather than being listed twice.
void StopAction(std::shared_ptr<TweenSequenceAction>& action);

}  // namespace zindle
