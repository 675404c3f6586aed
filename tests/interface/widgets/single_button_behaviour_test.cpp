/*
 * Tests views that tie one button to one action: asking for the menu, opening a link or opening
 * the store page. A view is wired while inactive and shown through the parent, and then its
 * button's click handler is called directly. Results are read from a counter fed by the event
 * aggregator or from the engine's list of opened addresses. Showing attaches the action, and
 * hiding or destroying the view detaches it.
 */
#include "interface/widgets/single_button_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/events/event_request_menu.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"
#include "platform/engine/ui/button.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::ButtonShowMenu;
using zindle::OpenURLButton;

class SingleButtonTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    zindle::ZindleGame::EventAggregator()->Register(
        zindle::EventHandler<zindle::EventRequestMenu>(this, 1, [this](zindle::EventRequestMenu&) { ++menuRequests; }));
  }

  static void Click(engine::Button* button) {
    // Calling the handler directly needs no canvas, raycaster or event system.
    engine::PointerEventData data;
    data.button = engine::InputButton::Left;
    button->OnPointerClick(data);
  }

  // A menu button whose button sits on its own object (found there) or on another one.
  ButtonShowMenu* MakeMenuButton(engine::Button** button, bool ownObject = true) {
    if (!ownObject) *button = engine::GameObject::Create("elsewhere")->AddComponent<engine::Button>();
    return MakeView<ButtonShowMenu>("menu", [&](ButtonShowMenu& view) {
      // On its own object the view's field is left unset, so the view has to find the button by
      // itself.
      if (ownObject) {
        *button = view.GetGameObject()->AddComponent<engine::Button>();
      } else {
        view.Button = *button;
      }
    });
  }

  int menuRequests = 0;
};

TEST_F(SingleButtonTest, TheMenuButtonAsksForTheMenuOnlyWhileItsViewIsShown) {
  engine::Button* button = nullptr;
  ButtonShowMenu* view = MakeMenuButton(&button);
  Click(button);
  EXPECT_EQ(menuRequests, 0);

  Show();
  EXPECT_EQ(view->Button.Get(), button);
  Click(button);
  Click(button);
  EXPECT_EQ(menuRequests, 2);

  Hide();
  Click(button);
  EXPECT_EQ(menuRequests, 2);

  Show();
  Click(button);
  EXPECT_EQ(menuRequests, 3);
  // One listener remains after two Shows and one Hide; a second would have made the last click
  // count twice.
  EXPECT_EQ(button->onClick().Count(), 1);
}

TEST_F(SingleButtonTest, AButtonElsewhereForgetsAViewThatIsDestroyed) {
  engine::Button* button = nullptr;
  ButtonShowMenu* view = MakeMenuButton(&button, false);
  Show();
  Click(button);
  EXPECT_EQ(menuRequests, 1);
  // The view goes while still shown, yet its button lives on another object and survives, so the
  // listener has to be removed from it.
  engine::DestroyImmediate(view->GetGameObject());
  EXPECT_EQ(button->onClick().Count(), 0);
  Click(button);
  EXPECT_EQ(menuRequests, 1);
}

TEST_F(SingleButtonTest, TheEditorsResetTakesTheButtonOfTheSameObject) {
  engine::Button* button = nullptr;
  ButtonShowMenu* view = MakeMenuButton(&button);
  // Emptied first, so that Reset alone can have filled it again.
  view->Button.Reset();
  view->Reset();
  EXPECT_EQ(view->Button.Get(), button);
}

TEST_F(SingleButtonTest, AViewWithoutAnyButtonShowsWithoutFailing) {
  ButtonShowMenu* view = MakeView<ButtonShowMenu>("lonely");
  Show();
  EXPECT_TRUE(view->IsVisible());
  Hide();
  EXPECT_FALSE(view->IsVisible());
}

TEST_F(SingleButtonTest, TheLinkButtonOpensItsAddressAndNothingWhenThereIsNone) {
  engine::Button* button = nullptr;
  OpenURLButton* view = MakeView<OpenURLButton>("link", [&](OpenURLButton& v) {
    button = v.GetGameObject()->AddComponent<engine::Button>();
  });
  Show();
  // The list may already hold addresses, so the test measures growth instead of expecting a fixed
  // size.
  const auto before = engine::Application::OpenedURLs().size();

  Click(button);
  EXPECT_EQ(engine::Application::OpenedURLs().size(), before);

  // Set after Show, so the address has to be read at the click.
  view->LinkToOpen.URL.DefaultValue = "https://example.com/terms";
  Click(button);
  const std::vector<std::string> opened = engine::Application::OpenedURLs();
  ASSERT_EQ(opened.size(), before + 1);
  EXPECT_EQ(opened.back(), "https://example.com/terms");
}

TEST_F(SingleButtonTest, TheStoreButtonOpensTheGamesStorePage) {
  engine::Button* button = nullptr;
  MakeView<zindle::OpenStoreListingButton>("store", [&](zindle::OpenStoreListingButton& v) {
    button = v.GetGameObject()->AddComponent<engine::Button>();
  });
  Show();
  const std::string identifier = engine::Application::identifier();
  engine::Application::SetIdentifier("com.example.kick");
  Click(button);
  // Put back before the assertions, since a failed ASSERT leaves the test at once and the
  // identifier would stay changed for later tests.
  engine::Application::SetIdentifier(identifier);
  ASSERT_FALSE(engine::Application::OpenedURLs().empty());
  EXPECT_EQ(engine::Application::OpenedURLs().back(), "market://details?id=com.example.kick");
}

}  // namespace
