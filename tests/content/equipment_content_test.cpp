// The equipment window of the booted game: opened from screen "Main", its ball tab holds the
// content's balls with their thumbnails drawn from the content's meshes, and buying the selected
// skin pays, unlocks and wears it, with the spend on disk before the unlock.

#include "content/equipment_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/play/game_session.h"
#include "content/play/saved_balance.h"
#include "core/event_bus/event_aggregator.h"
#include "core/saving/dirty_flag.h"
#include "economy/currency/currency_manager.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/events/event_skin_unlocked.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"
#include "interface/canvas_mesh/canvas_mesh_renderer.h"
#include "interface/equipment/buy_selected_skin_button.h"
#include "interface/equipment/equipment_layout.h"
#include "interface/equipment/skin_affordable_hints.h"
#include "interface/equipment/skin_slot_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "tests/support/game_session_fixture.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_manager.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_manager.h"

namespace {

using namespace zindle;

class EquipmentContentTest : public test_support::GameSessionTest {};

// Returns the first button under the component whose game object has exactly this name, or null
// when none has. The component itself must not be null, as it is dereferenced at once.
engine::Button* NamedIn(const engine::Component* under, const std::string& name) {
  for (engine::Button* b : under->GetComponentsInChildren<engine::Button>()) {
    if (b->GetGameObject()->Name() == name) return b;
  }
  return nullptr;
}

// Follows one purchase from start to end: the balance drives the badge, the badge's button opens
// the window, a slot is selected, and the buy button pays. The two event handlers record what was
// already true at the moment each event was raised.
TEST_F(EquipmentContentTest, TheBallTabShowsTheContentsBallsAndBuyingPaysBeforeItUnlocksAndWears) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  auto* currencies = dynamic_cast<CurrencyManager*>(ZindleGame::CurrencyMgr());
  ASSERT_NE(currencies, nullptr);
  currencies->SetCurrency("coins", 400.0, DirtyFlag::Immediate);

  engine::Button* open = NamedIn(ZindleGame::ScreenMgr()->ActiveSceneController(), content::kEquipmentButtonName);
  ASSERT_NE(open, nullptr);
  auto* badge = open->GetComponent<AnySkinAffordableHint>();
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->Badge->activeSelf()) << "400 coins pay for an unseen skin";
  // No frame runs between setting the balance and reading the badge, so the badge has to follow
  // the change within the SetCurrency call itself.
  currencies->SetCurrency("coins", 50.0, DirtyFlag::Immediate);
  EXPECT_FALSE(badge->Badge->activeSelf()) << "50 coins pay for none";
  currencies->SetCurrency("coins", 400.0, DirtyFlag::Immediate);
  EXPECT_TRUE(badge->Badge->activeSelf());
  open->onClick().Invoke();
  WindowManager* windows = ZindleGame::WindowMgr();
  ASSERT_TRUE(game.RunUntil([&] {
    WindowDetailPtr w = windows->GetOpenedWindow(std::string("Equipment"));
    return w != nullptr && w->State() == WindowDetail::WindowState::Opened;
  }, 120));
  BaseWindowController* window = windows->GetOpenedWindow(std::string("Equipment"))->WindowController();
  auto* balls = window->GetComponentInChildren<EquipmentLayoutBalls>(true);
  ASSERT_NE(balls, nullptr);
  ASSERT_TRUE(balls->IsVisible()) << "the ball tab is the first one shown";
  ASSERT_EQ(balls->SpawnedSlots().size(), 8u);
  EXPECT_EQ(balls->PageCount, 1);

  SkinSlotButtonView* retro = nullptr;
  for (const auto& slot : balls->SpawnedSlots()) {
    auto* icon = slot->GetGameObject()->GetComponentInChildren<CanvasMeshRenderer>(true);
    ASSERT_NE(icon, nullptr);
    // An index count above zero means the icon produced triangles; an icon without a mesh would
    // leave it at 0.
    const engine::VertexHelper& drawn = icon->PopulatedMesh();
    EXPECT_GT(drawn.currentIndexCount(), 0) << slot->LinkedSkin()->Name() << " draws its thumbnail";
    // The cast gives null for a slot of another type, so the assertion after the loop catches both
    // a missing Ball_Retro and one whose slot has no button.
    if (slot->LinkedSkin()->Name() == "Ball_Retro") retro = dynamic_cast<SkinSlotButtonView*>(slot.Get());
  }
  ASSERT_NE(retro, nullptr);
  // Pressing the slot only selects the skin. Nothing is paid until the buy button is pressed.
  retro->SlotButton->onClick().Invoke();
  EXPECT_EQ(balls->SelectedSkin->Value(), retro->LinkedSkin());
  auto* buy = window->GetComponentInChildren<BuySelectedSkinButton>(true);
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(buy->GetGameObject()->activeInHierarchy()) << "a skin bought with coins, not owned";

  std::vector<std::string> heard;
  EventAggregator* bus = ZindleGame::EventAggregator();
  // The address of this variable, together with a slot id, identifies each handler, so the same
  // pair can be named again when unregistering.
  static const int owner = 0;
  bus->Register(EventHandler<EventSkinUnlocked>(&owner, engine::SlotId{1}, [&](EventSkinUnlocked&) {
    // The balance is read while the event is being raised, not after the purchase. 400 coins less
    // the price of 100 gives 300; if the unlock came before the save, this would still read 400.
    heard.push_back("unlocked with " + content::ReadSavedBalance("coins").Text() + " coins saved");
  }));
  bus->Register(EventHandler<EventSkinShopAction>(&owner, engine::SlotId{2}, [&](EventSkinShopAction& e) {
    // The cast to int makes the text "100"; std::to_string on a floating-point amount would add
    // decimals.
    heard.push_back(std::string(e.PurchaseType.AnalyticsID) + " " + e.Skin->Name() + " spent " + std::to_string(static_cast<int>(e.CoinsSpent)));
  }));
  buy->BuyButton->Button()->onClick().Invoke();
  // Comparing the whole list checks the order too: the unlock is heard first, then the shop
  // action, once each.
  EXPECT_EQ(heard, (std::vector<std::string>{"unlocked with 300 coins saved", "coins Ball_Retro spent 100"}));
  EXPECT_EQ(Coins(), 300.0);
  EXPECT_TRUE(SkinsManager::GetSkinData(retro->LinkedSkin()).IsOwned());
  EXPECT_TRUE(SkinsManager::IsActiveSkin(retro->LinkedSkin()));
  // activeSelf looks at the button's own object, so this fails if it is hidden merely because a
  // parent is off.
  EXPECT_FALSE(buy->GetGameObject()->activeSelf()) << "an owned skin has nothing to buy";
  // The registered handlers hold a reference to the local list, so they must be gone before the
  // test returns. The empty lambdas just fill the argument; owner and slot repeat those used to
  // register. The checks since registration are EXPECT, which do not leave the test, so a failed
  // one still reaches this point.
  bus->Unregister(EventHandler<EventSkinUnlocked>(&owner, engine::SlotId{1}, [](EventSkinUnlocked&) {}));
  bus->Unregister(EventHandler<EventSkinShopAction>(&owner, engine::SlotId{2}, [](EventSkinShopAction&) {}));
}

}  // namespace
