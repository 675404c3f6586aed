/*
 * Exercises a plain currency row, which binds a list of item instances to the currencies a window
 * asks for, and the items inside it. The fixture registers an item template, MakeRow builds and
 * shows a row that uses it, and SetWindowCurrencies then creates, re-binds or switches off items,
 * which the tests look up by index. MakeRow has to run before RowItem, because RowItem reads the
 * row pointer stored there. Item behaviour is driven from outside, by changing a pocket's display
 * value or invoking a button, and is read back from animator writes, listener counts and click
 * totals.
 */
#include <memory>
#include <string>
#include <vector>

#include "economy/flyin/currency_chunks_manager.h"
#include "core/game/a_game.h"
#include "interface/overlay/currency_overlay.h"
#include "meta/game_windows/window_extensions.h"
#include "platform/engine/ui/button.h"
#include "tests/interface/overlay/overlay_test_support.h"

namespace overlay_test {
namespace {

// An item that counts its clicks instead of opening the shop.
class CountingItem : public zindle::CurrencyOverlayItem {
 public:
  // A running total that is not reset, so the tests compare it with the sum of all clicks so far.
  int clicks = 0;
  void OnClick() override { ++clicks; }
};

// Holds the template and the row under test; the currencies and pockets it uses come from the base
// fixture.
class CurrencyOverlayTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    // The builder captures the fixture, so withChunks is read when the builder runs, not when it
    // is registered here.
    rowTemplate = engine::Resources::RegisterTemplate("overlay/row_item", [this](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      auto* display = engine::GameObject::Create("display", root.GetTransform());
      auto* amount = engine::GameObject::Create("amount", display->GetTransform())->AddComponent<engine::Text>();
      auto* controller = display->AddComponent<zindle::GlobalCurrencyController>();
      controller->TextField = amount;
      // RowItem casts to this type without a check, so the template has to put a CountingItem on
      // its root.
      auto* item = root.AddComponent<CountingItem>();
      item->CurrencyController = controller;
      item->animator = root.AddComponent<engine::Animator>();
      if (withChunks) {
        // The fly-in manager sits on the same object as the item, which is where the tests look
        // for it with GetComponent.
        auto* flyin = root.AddComponent<zindle::GlobalCurrencyChunksManager>();
        flyin->AdditionChunkPrefab = chunkTemplate;
        flyin->AdditionPoolUniqueID = "row_add";
      }
    });
  }

  // Builds a row, shows it and stores it in the fixture. Without a parent, ItemParentTransform
  // stays null and the items are expected directly under the row.
  zindle::CurrencyOverlay* MakeRow(bool withParent = true) {
    engine::GameObject* go = engine::GameObject::Create("row");
    // The object stays inactive until the template and parent are assigned, so that whatever runs
    // on activation finds them set.
    go->SetActive(false);
    engine::RectTransform::Ensure(go);
    rowParent = withParent ? engine::RectTransform::Create("items", go->GetTransform())->GetTransform() : nullptr;
    row = go->AddComponent<zindle::CurrencyOverlay>();
    row->CurrecnyItemPrefab = rowTemplate;
    row->ItemParentTransform = rowParent;
    go->SetActive(true);
    // No window shows the row in these tests, so the view is shown by hand.
    row->OnShowView(nullptr);
    return row;
  }

  // Gives null for an index at or past the count, so with one item RowItem(1) is null. A negative
  // index is not checked for.
  CountingItem* RowItem(int i) const {
    zindle::CurrencyOverlay::CurrenciesList* list = row->Currencies();
    return i < list->Count() ? static_cast<CountingItem*>((*list->Controllers)[static_cast<std::size_t>(i)].Get()) : nullptr;
  }
  // Reads the item's own active switch, so an inactive ancestor does not make it false.
  static bool On(const zindle::CurrencyOverlayItem* item) { return item->GetGameObject()->activeSelf(); }
  // Goes through the item's controller, which therefore has to be set.
  static zindle::ABaseCurrencyDefinition* Shown(const zindle::CurrencyOverlayItem* item) {
    return item->CurrencyController->CurrencyDefinition();
  }

  // Set it to false before the row makes its items, otherwise they already carry a fly-in manager.
  bool withChunks = true;
  engine::Template* rowTemplate = nullptr;
  engine::Transform* rowParent = nullptr;
  // Overwritten by each MakeRow call; a test that builds a second row destroys the first one
  // itself.
  zindle::CurrencyOverlay* row = nullptr;
};

// ---- the plain row ----

TEST_F(CurrencyOverlayTest, RebindsItsItemsToTheRequestedCurrenciesInOrder) {
  MakeRow();
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins, gems});
  ASSERT_EQ(row->Currencies()->Count(), 2);
  CountingItem* first = RowItem(0);
  CountingItem* second = RowItem(1);
  EXPECT_EQ(Shown(first), coins);
  EXPECT_EQ(Shown(second), gems);
  // The fly-in manager has to follow the same currency as the amount text, on the first binding
  // and on each later one.
  EXPECT_EQ(first->GetComponent<zindle::GlobalCurrencyChunksManager>()->CurrencyDefinition(), coins);
  EXPECT_TRUE(On(first));
  EXPECT_TRUE(On(second));
  EXPECT_EQ(first->GetTransform()->parent(), rowParent);
  EXPECT_EQ(TextOf(first->CurrencyController.Get()), "100");

  // Going from two currencies to one keeps both instances: item 0 changes from coins to gems and
  // item 1 is only switched off, so the count stays at 2.
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{gems});
  EXPECT_EQ(row->Currencies()->Count(), 2);
  EXPECT_EQ(RowItem(0), first) << "item 0 is re-bound, not replaced";
  EXPECT_EQ(Shown(first), gems);
  EXPECT_EQ(first->GetComponent<zindle::GlobalCurrencyChunksManager>()->CurrencyDefinition(), gems);
  EXPECT_EQ(TextOf(first->CurrencyController.Get()), "5");
  EXPECT_TRUE(On(first));
  EXPECT_FALSE(On(second));

  // No list at all switches every item off but keeps the instances, which the next request takes
  // up again.
  row->SetWindowCurrencies(std::nullopt);
  EXPECT_FALSE(On(first));
  EXPECT_FALSE(On(second));
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins, gems});
  EXPECT_EQ(RowItem(1), second);
  EXPECT_TRUE(On(second));
  EXPECT_EQ(Shown(second), gems);
}

TEST_F(CurrencyOverlayTest, ItemsGoUnderTheOverlayWithoutAParentAndNeedNoFlyIn) {
  withChunks = false;
  MakeRow(false);
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins});
  // Stops the test here if no item was made, before the lines below would dereference null.
  ASSERT_NE(RowItem(0), nullptr);
  EXPECT_EQ(RowItem(0)->GetTransform()->parent(), row->GetTransform());
  EXPECT_EQ(Shown(RowItem(0)), coins);
}

TEST_F(CurrencyOverlayTest, WithoutATemplateItBindsOnlyTheItemsItHas) {
  MakeRow();
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins});
  // One item exists by now. The next request wants two, so the second would need the template that
  // has just been removed.
  row->Currencies()->Prefab = nullptr;
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{gems, coins});
  EXPECT_EQ(row->Currencies()->Count(), 1);
  EXPECT_EQ(Shown(RowItem(0)), gems);
  // One item could not be made, so one error is expected, while item 0 is still re-bound from
  // coins to gems.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "No item template"), 1);
}

TEST_F(CurrencyOverlayTest, AnnouncementsAndMissingCurrencyChangeNothing) {
  MakeRow();
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins});
  // The plain row waits for SetWindowCurrencies. An announcement without a list leaves its coins
  // item shown, where the dynamic overlay would un-request everything.
  row->WillRequireCurrencies(std::nullopt);
  row->IndicateNotEnoughCurrency(coins);
  EXPECT_TRUE(On(RowItem(0)));
  EXPECT_EQ(Shown(RowItem(0)), coins);
}

// ---- one item ----

TEST_F(CurrencyOverlayTest, TheAnimatorHearsWhetherTheShownAmountRoseOrFell) {
  MakeRow();
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins, gems});
  CountingItem* coinsItem = RowItem(0);
  CountingItem* gemsItem = RowItem(1);
  const int flash = engine::Animator::StringToHash("Flash");
  const int spent = engine::Animator::StringToHash("Spent");
  // Keeps only the trigger writes, in the order they were made, so other animator parameters
  // cannot disturb the comparison.
  auto triggers = [](const CountingItem* item) {
    std::vector<int> out;
    for (const auto& w : item->animator->ParameterWrites()) {
      if (w.kind == engine::AnimatorParameterWrite::Kind::Trigger) out.push_back(w.nameHash);
    }
    return out;
  };
  // Coins start at 100, so 110 is a rise (Flash), the second 110 is no change, and 90.5 is a fall
  // (Spent).
  coinsPocket->SetDisplayValue(110.0);
  coinsPocket->SetDisplayValue(110.0);
  coinsPocket->SetDisplayValue(90.5);
  // The same rule for a whole-number currency: gems go from 5 up to 9, then down to 1.
  gemsPocket->SetDisplayValue(9);
  gemsPocket->SetDisplayValue(1);
  EXPECT_EQ(triggers(coinsItem), (std::vector<int>{flash, spent})) << "an unchanged amount fires nothing";
  EXPECT_EQ(triggers(gemsItem), (std::vector<int>{flash, spent}));

  // A hidden item is not listening.
  coinsItem->SetForceHidden(true);
  coinsPocket->SetDisplayValue(200.0);
  EXPECT_EQ(triggers(coinsItem).size(), 2u);
  // Being shown again fires nothing for the change to 200 that was missed; only the step to 300
  // brings the count from 2 to 3.
  coinsItem->SetForceHidden(false);
  coinsPocket->SetDisplayValue(300.0);
  EXPECT_EQ(triggers(coinsItem).size(), 3u) << "and listens once again when shown";

  // Without an animator the change is only shown.
  coinsItem->animator = nullptr;
  // There is nothing to compare here: the change just has to pass through an item whose animator
  // is null.
  coinsPocket->SetDisplayValue(301.0);
}

TEST_F(CurrencyOverlayTest, TheButtonOpensTheShopOnlyWhileTheItemIsShownAndClickable) {
  MakeRow();
  row->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins});
  CountingItem* item = RowItem(0);
  // The button sits apart from the item, so it outlives it.
  auto* button = engine::GameObject::Create("button")->AddComponent<engine::Button>();
  // The item was already shown when it got this button, so it is hidden and shown once to make it
  // add its listener.
  item->Button = button;
  item->SetForceHidden(true);
  item->SetForceHidden(false);
  button->onClick().Invoke();
  EXPECT_EQ(item->clicks, 1);

  // With a listener added per call, the next press would bring the total to 3 instead of 2.
  item->SetClickable(true);
  item->SetClickable(true);
  button->onClick().Invoke();
  EXPECT_EQ(item->clicks, 2) << "one listener however often it is made clickable";

  item->SetClickable(false);
  button->onClick().Invoke();
  EXPECT_EQ(item->clicks, 2);
  item->SetForceHidden(true);
  item->SetForceHidden(false);
  button->onClick().Invoke();
  EXPECT_EQ(item->clicks, 2) << "not clickable: showing adds nothing";

  item->SetClickable(true);
  item->SetForceHidden(true);
  button->onClick().Invoke();
  EXPECT_EQ(item->clicks, 2) << "hidden";
  item->SetForceHidden(false);
  // Confirms that one listener is present, so the zero after the destruction shows a removal and
  // not an absence from the start.
  EXPECT_EQ(button->onClick().Count(), 1);
  engine::DestroyImmediate(item->GetGameObject());
  EXPECT_EQ(button->onClick().Count(), 0) << "a destroyed item leaves no listener behind";
  button->onClick().Invoke();
}

TEST_F(CurrencyOverlayTest, ADestroyedItemLeavesNoHandlerOnAControllerElsewhere) {
  auto* controllerObject = engine::GameObject::Create("controller");
  auto* controller = controllerObject->AddComponent<zindle::GlobalCurrencyController>();
  controller->SetCurrencyDefinition(coins);
  controller->OnShowView(nullptr);
  engine::GameObject* go = engine::GameObject::Create("item");
  // Inactive until the controller is assigned, so the item does not wake up without one.
  go->SetActive(false);
  auto* item = go->AddComponent<CountingItem>();
  item->CurrencyController = controller;
  go->SetActive(true);
  item->OnShowView(nullptr);
  EXPECT_EQ(controller->OnDoubleCurrencyChange.Count(), 1);
  engine::DestroyImmediate(go);
  EXPECT_EQ(controller->OnDoubleCurrencyChange.Count(), 0);
  EXPECT_EQ(controller->OnIntCurrencyChange.Count(), 0);
  // The controller is still alive and bound to coins, so this change would reach a handler left
  // behind by the item.
  coinsPocket->SetDisplayValue(5.0);
}

TEST_F(CurrencyOverlayTest, AClickWithoutTheWindowServicesDoesNothing) {
  struct Case {
    const char* name;
    bool withExtensions;
  };
  // Without the window-extensions service, and with it but without a window manager to open the
  // shop on.
  for (const Case& c : {Case{"no window extensions", false}, Case{"no window manager", true}}) {
    SCOPED_TRACE(c.name);
    zindle::WindowExtensions* extensions = c.withExtensions ? MakeExtensions(nullptr) : nullptr;
    // Checks the starting point of the case: the lookup gives exactly the service just made, or
    // null when none was.
    ASSERT_EQ(zindle::AGame::Service<zindle::WindowExtensions>(), extensions);
    MakeRow();
    row->SetWindowCurrencies(Coins());
    CountingItem* shown = RowItem(0);
    ASSERT_NE(shown, nullptr);
    // A plain item answers the click itself, through its button as a player's press does.
    engine::GameObject* go = engine::GameObject::Create("plain");
    go->SetActive(false);
    auto* item = go->AddComponent<zindle::CurrencyOverlayItem>();
    // Borrowing the controller of the row's item binds the plain item to coins with no setup of
    // its own.
    item->CurrencyController = shown->CurrencyController;
    item->Button = go->AddComponent<engine::Button>();
    go->SetActive(true);
    item->OnShowView(nullptr);
    const double balance = coinsPocket->Value();
    const double displayed = coinsPocket->DisplayValue();
    // Drops whatever the setup logged, so that the count below covers the clicks alone.
    logs.Clear();

    item->Button->onClick().Invoke();
    item->OnClick();
    // Lets two frames pass so that work put off by the click would show up as well.
    Frames(2);

    EXPECT_EQ(logs.Entries().size(), 0u) << "no fault is reported";
    EXPECT_DOUBLE_EQ(coinsPocket->Value(), balance);
    EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), displayed);
    EXPECT_TRUE(item->Clickable());
    EXPECT_EQ(item->CurrencyController.Get(), shown->CurrencyController.Get());
    EXPECT_EQ(Shown(shown), coins) << "the row keeps its currency";
    EXPECT_EQ(shown->clicks, 0) << "the click reaches no other item";
    if (extensions != nullptr) {
      EXPECT_EQ(extensions->ShopWindowDetail(), nullptr) << "no shop is recorded as open";
    }
    // The plain item goes first because it borrows the row's controller. Removing the row and the
    // service too leaves nothing over for the next case.
    engine::DestroyImmediate(go);
    engine::DestroyImmediate(row->GetGameObject());
    if (extensions != nullptr) engine::DestroyImmediate(extensions->GetGameObject());
  }
}

}  // namespace
}  // namespace overlay_test
