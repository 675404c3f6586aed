/*
 * Hooks one handler to a button's click while the parent shows the view, and carries the click on
 * to the subclass's OnClick. ClickHandler builds the handler anew for hooking and for unhooking,
 * so removal relies on two handlers bound to the same method and object comparing equal.
 */
#include "interface/widgets/single_button_behaviour.h"

#include <string>

#include "gameplay/ads/store_listing.h"
#include "gameplay/events/event_request_menu.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"

namespace zindle {

engine::Event<>::Handler SingleButtonBehaviour::ClickHandler() {
  // InvokeClick calls the virtual OnClick, so this one binding serves every subclass.
  return engine::Event<>::Handler::Bind<&SingleButtonBehaviour::InvokeClick>(this);
}

void SingleButtonBehaviour::Reset() { Button = GetComponent<engine::Button>(); }

void SingleButtonBehaviour::OnShowView(BaseParentViewBehaviour* parentView) {
  AViewBehaviour::OnShowView(parentView);
  if (!Button) Button = GetComponent<engine::Button>();
  if (engine::Button* button = Button.Get()) button->onClick().Add(ClickHandler());
}

void SingleButtonBehaviour::OnHideView(BaseParentViewBehaviour* parentView) {
  AViewBehaviour::OnHideView(parentView);
  if (engine::Button* button = Button.Get()) button->onClick().Remove(ClickHandler());
}

void SingleButtonBehaviour::OnDestroy() {
  // A button on another object outlives this view: it must not keep calling into it.
  if (engine::Button* button = Button.Get()) {
    const auto handler = ClickHandler();
    button->onClick().RemoveIf([&handler](const engine::Event<>::Handler& h) { return h == handler; });
  }
  // Dropped only after the unhooking above, which needs the reference to reach the button.
  Button.Reset();
  AViewBehaviour::OnDestroy();
}

void ButtonShowMenu::OnClick() {
  // Without a live aggregator the click does nothing.
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Trigger(EventRequestMenu{});
  }
}

void OpenStoreListingButton::OnClick() {
  const std::string url = StoreListing::GetURL();
  if (!url.empty()) engine::Application::OpenURL(url);
}

void OpenURLButton::OnClick() {
  const std::string url = LinkToOpen.Value();
  if (!url.empty()) engine::Application::OpenURL(url);
}

}  // namespace zindle
