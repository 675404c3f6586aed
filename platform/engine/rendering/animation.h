#pragma once
// The engine's legacy animation component: plays clips on its object without a state machine.
// Only its enabled flag is read so far; clip playback comes with the code that plays clips.

#include "platform/engine/component.h"

namespace engine {

class Animation : public Behaviour {};

}  // namespace engine
