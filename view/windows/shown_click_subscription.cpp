/*
 * Adds and removes one click handler, keeping its state in the caller's button reference and flag,
 * so both calls must get the same pair.
 */
#include "view/windows/shown_click_subscription.h"

#include "platform/engine/ui/button.h"

namespace zindle {

void SubscribeWhileShown(engine::Component* owner, engine::Ref<engine::Button>& button, bool& subscribed,
                         const engine::Event<>::Handler& onClick) {
  if (!button) button = owner->GetComponent<engine::Button>();
  if (button && !subscribed) {
    button->onClick().Add(onClick);
    subscribed = true;
  }
}

void UnsubscribeOnHide(engine::Ref<engine::Button>& button, bool& subscribed, const engine::Event<>::Handler& onClick) {
  if (button && subscribed) button->onClick().Remove(onClick);
  // Cleared even without a button, so the next show can subscribe again.
  subscribed = false;
}

}  // namespace zindle
