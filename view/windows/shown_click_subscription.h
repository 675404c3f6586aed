#pragma once
// The click subscription of a button component inside a window, held only while its view is
// shown: the button on the component's own object is found once, subscribed at most once, and let
// go on hide.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"

namespace engine {
class Button;
}  // namespace engine

namespace zindle {

void SubscribeWhileShown(engine::Component* owner, engine::Ref<engine::Button>& button, bool& subscribed,
                         const engine::Event<>::Handler& onClick);
void UnsubscribeOnHide(engine::Ref<engine::Button>& button, bool& subscribed, const engine::Event<>::Handler& onClick);

}  // namespace zindle
