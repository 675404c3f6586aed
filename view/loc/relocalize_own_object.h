#pragma once
// What a parameter provider calls when its values change.

#include "platform/engine/component.h"

namespace zindle {

// Re-renders the localisation component on the provider's own object.
void RelocalizeOwnObject(const engine::Component* provider);

}  // namespace zindle
