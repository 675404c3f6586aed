// The equipment window's parts over the skins of a loaded run: the paged tab and its pooled slots,
// slot clicks (select, or equip and select), the buy button's visibility, the slot elements (the
// secret silhouette, the stars, the worth-buying hint), the page-related buttons and the preview.

#include "interface/equipment/equipment_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/skins/a_skin_view.h"
#include "interface/canvas_mesh/canvas_mesh_renderer.h"
#include "interface/equipment/buy_selected_skin_button.h"
#include "interface/equipment/equipment_page_related_buttons.h"
#include "interface/equipment/skin_preview.h"
#include "interface/equipment/skin_slot_view.h"
#include "interface/equipment/skin_slot_views.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/skins_test_support.h"

namespace {

using engine::GameObject;
using zindle::BallSkinDefinition;
using zindle::EquipmentLayout;
using zindle::EquipmentLayoutBalls;
using zindle::SkinDefinition;
using zindle::SkinDefinitionVariable;
using zindle::SkinsManager;
using zindle::SkinSlotButtonView;

// The parts of one slot, found on the slot object.
struct SlotParts {
  // Null when the slot is some other kind of slot view, because it comes from a dynamic_cast.
  SkinSlotButtonView* view;
  zindle::CanvasMeshRenderer* icon;
  zindle::SkinLockOverlay* lock;
  zindle::SkinQualityView* stars;
  zindle::SkinAffordableHintView* hint;
};

// Collects borrowed pointers into the slot's own objects. Slots are pooled and can be linked to
// another skin, so the parts describe a skin only while its page stays up.
SlotParts PartsOf(zindle::SkinSlotView* slot) {
  GameObject* go = slot->GetGameObject();
  return {dynamic_cast<SkinSlotButtonView*>(slot), go->GetComponentInChildren<zindle::CanvasMeshRenderer>(true),
          go->GetComponentInChildren<zindle::SkinLockOverlay>(true), go->GetComponentInChildren<zindle::SkinQualityView>(true),
          go->GetComponentInChildren<zindle::SkinAffordableHintView>(true)};
}

// Builds slots, tabs and lists by hand on top of a started run. The tests drive a tab through its
// screen and watch the shared selection, the slots and the static list of visible items.
class EquipmentLayoutTest : public skins_test::SkinsTest {
 protected:
  void SetUp() override {
    SkinsTest::SetUp();
    StartRun();
    // The resources own the variable. The tab, the slots and the hints all point at this one
    // object, which is how a selection made in one place reaches the others.
    selected = engine::Resources::RegisterAsset("Selected", std::make_unique<SkinDefinitionVariable>());
    selectedRef = selected;
    // The builder runs for each slot that is made, so it needs the fixture alive and the selection
    // variable registered before it.
    slotTemplate = engine::Resources::RegisterTemplate("test/slot", [this](GameObject& root) { BuildSlot(root); });
  }

  void BuildSlot(GameObject& root) {
    engine::RectTransform::Ensure(&root);
    auto* view = root.AddComponent<SkinSlotButtonView>();
    view->SlotButton = root.AddComponent<engine::Button>();
    // The slot writes the clicked skin to the same variable that the tab resets and the hint
    // watches.
    view->SelectedSkinVariable = selectedRef.Get();
    GameObject* icon = GameObject::Create("icon", root.GetTransform());
    engine::RectTransform::Ensure(icon)->SetSizeDelta({100.0f, 100.0f});
    auto* renderer = icon->AddComponent<zindle::CanvasMeshRenderer>();
    icon->AddComponent<zindle::SkinIconView>()->IconDisplay = renderer;
    GameObject* lock = GameObject::Create("lock", root.GetTransform());
    lock->AddComponent<zindle::SkinLockOverlay>()->LockOverlay = lock->AddComponent<engine::CanvasGroup>();
    GameObject* stars = GameObject::Create("stars", root.GetTransform());
    auto* quality = stars->AddComponent<zindle::SkinQualityView>();
    // Five images, one for each star of the highest quality. The view switches their objects on or
    // off, which is what the quality test counts.
    for (int i = 0; i < 5; ++i) quality->Stars.emplace_back(GameObject::Create("star", stars->GetTransform())->AddComponent<engine::Image>());
    GameObject* active = GameObject::Create("active", root.GetTransform());
    active->AddComponent<zindle::SkinActiveHighlightView>()->Highlight = active->AddComponent<engine::CanvasGroup>();
    GameObject* hint = GameObject::Create("hint", root.GetTransform());
    auto* hintView = hint->AddComponent<zindle::SkinAffordableHintView>();
    hintView->Hint = hint->AddComponent<engine::CanvasGroup>();
    hintView->SelectedSkin = selectedRef.Get();
    // Counts slots built, not slots shown, so a page that takes its slots from the pool leaves the
    // number unchanged.
    ++slotsMade;
  }

  // A screen showing one ball tab over the list.
  EquipmentLayoutBalls* MakeTab(zindle::BallSkinDefinitions* list) {
    // Replaces screen and screenObject, so Show and Hide act on the tab made last. A test that
    // makes several tabs has to hide and destroy each one before the next.
    screenObject = GameObject::Create("screen");
    // Inactive until the tab is wired and given to the screen, so nothing wakes up with half its
    // fields set.
    screenObject->SetActive(false);
    screen = screenObject->AddComponent<zindle::BaseParentViewBehaviour>();
    GameObject* page = GameObject::Create("page", screenObject->GetTransform());
    auto* tab = page->AddComponent<EquipmentLayoutBalls>();
    tab->SkinList = list;
    tab->SlotTemplate = slotTemplate;
    tab->PoolID = "slots";
    tab->SelectedSkin = selected;
    tab->GridLayout = GameObject::Create("grid", page->GetTransform())->GetTransform();
    tab->ButtonNextPage = GameObject::Create("next", page->GetTransform())->AddComponent<engine::Button>();
    tab->ButtonPrevPage = GameObject::Create("prev", page->GetTransform())->AddComponent<engine::Button>();
    // The tab is handed over explicitly as the screen's only child view, so showing or hiding the
    // screen reaches it.
    screen->SetManualChildViewBehaviours(zindle::BaseParentViewBehaviour::ViewList{tab});
    screenObject->SetActive(true);
    return tab;
  }

  zindle::BallSkinDefinitions* ListOf(int count) {
    std::vector<BallSkinDefinition*> skins;
    for (int i = 0; i < count; ++i) {
      // The count is part of the name, so lists of different lengths never share a skin name: the
      // tenth skin of a list of ten is "b10_9".
      skins.push_back(skins_test::MakeSkin<BallSkinDefinition>("b" + std::to_string(count) + "_" + std::to_string(i), Unlock::Purchase, 10.0));
    }
    return skins_test::MakeList<zindle::BallSkinDefinitions>("list" + std::to_string(count), skins);
  }

  // Goes through the screen and not the tab, so the tab is shown by its parent view.
  void Show() { screen->OnShowView(nullptr); }
  void Hide() { screen->OnHideView(nullptr); }

  // Searches only the slots now taken out, so a skin on another page gives null, as does a hidden
  // tab. Callers use the result unchecked and must ask for a skin that is on screen.
  SkinSlotButtonView* SlotOf(EquipmentLayoutBalls* tab, const SkinDefinition* skin) {
    for (const auto& slot : tab->SpawnedSlots()) {
      if (slot.Get() != nullptr && slot->LinkedSkin() == skin) return dynamic_cast<SkinSlotButtonView*>(slot.Get());
    }
    return nullptr;
  }

  SkinDefinitionVariable* selected = nullptr;
  // The slot builder reads the variable through this reference each time it runs.
  engine::Ref<SkinDefinitionVariable> selectedRef;
  const engine::Template* slotTemplate = nullptr;
  GameObject* screenObject = nullptr;
  zindle::BaseParentViewBehaviour* screen = nullptr;
  int slotsMade = 0;
};

// ---- paging ----

TEST_F(EquipmentLayoutTest, PagesOfNineFromOnePagesWorthOfPooledSlots) {
  struct Case {
    int skins;
    int pages;
    int slotsOnFirstPage;
    bool nextOn;
  };
  // The page count rounds up: 9 skins fill one page, 10 need a second, and 0 give no page at all
  // while CurrentPage still reads 0.
  for (const Case& c : {Case{0, 0, 0, false}, Case{9, 1, 9, false}, Case{10, 2, 9, true}}) {
    EquipmentLayoutBalls* tab = MakeTab(ListOf(c.skins));
    Show();
    EXPECT_EQ(tab->PageCount, c.pages) << c.skins << " skins";
    EXPECT_EQ(tab->CurrentPage, 0);
    EXPECT_EQ(tab->SpawnedSlots().size(), static_cast<std::size_t>(c.slotsOnFirstPage));
    EXPECT_EQ(tab->ButtonNextPage->interactable(), c.nextOn);
    EXPECT_FALSE(tab->ButtonPrevPage->interactable());
    for (const auto& slot : tab->SpawnedSlots()) EXPECT_TRUE(slot->IsVisible());
    // Even an empty tab publishes a list, so readers can tell a page with no slots from no page at
    // all, which is null.
    ASSERT_NE(EquipmentLayout<>::CurrentlyVisibleItems(), nullptr);
    EXPECT_EQ(EquipmentLayout<>::CurrentlyVisibleItems()->size(), static_cast<std::size_t>(c.slotsOnFirstPage));
    // The list of visible items is static and outlives the tab, so each case takes its tab down
    // before the next one puts up its own.
    Hide();
    engine::DestroyImmediate(screenObject);
  }
}

TEST_F(EquipmentLayoutTest, TheSecondPageReusesTheSlotsAndPagingPastTheEndRebuildsNothing) {
  EquipmentLayoutBalls* tab = MakeTab(ListOf(10));
  Show();
  // Ten skins but nine slots: the pool is filled for one page and not for the whole list.
  EXPECT_EQ(slotsMade, 9) << "one page is made when the pool is first needed";
  tab->ButtonNextPage->onClick().Invoke();
  EXPECT_EQ(tab->CurrentPage, 1);
  // Ten skins less the nine of the first page leave one slot, which shows the skin at index 9.
  ASSERT_EQ(tab->SpawnedSlots().size(), 1u);
  EXPECT_EQ(tab->SpawnedSlots()[0]->LinkedSkin()->Name(), "b10_9");
  EXPECT_FALSE(tab->ButtonNextPage->interactable());
  EXPECT_TRUE(tab->ButtonPrevPage->interactable());
  EXPECT_EQ(slotsMade, 9);

  // This is a running total that does not go down when slots are returned, so an equal value
  // before and after means that no page was rebuilt.
  const int takenOut = tab->SlotsTakenOut();
  tab->NextPage();
  // Page 7 does not exist with two pages. The request is ignored, as is NextPage on the last page.
  tab->SetPage(7);
  EXPECT_EQ(tab->SlotsTakenOut(), takenOut);
  tab->PrevPage();
  EXPECT_EQ(tab->CurrentPage, 0);
  tab->PrevPage();
  // Going back to page 0 takes out nine slots. The second PrevPage, already on page 0, adds none,
  // so the total is nine higher and not eighteen.
  EXPECT_EQ(tab->SlotsTakenOut(), takenOut + 9);
}

TEST_F(EquipmentLayoutTest, ShowingAgainRebuildsTheKeptPageAndResetsTheSelectionToTheActiveSkin) {
  EquipmentLayoutBalls* tab = MakeTab(ListOf(10));
  Show();
  tab->NextPage();
  Hide();
  EXPECT_TRUE(tab->SpawnedSlots().empty()) << "hiding returns every slot";
  // Neon is put in as a leftover selection while the tab is hidden, so that the reset on showing
  // has something to replace.
  selected->SetValue(skins_.neon);
  Show();
  EXPECT_EQ(tab->CurrentPage, 1);
  EXPECT_EQ(tab->SpawnedSlots().size(), 1u);
  // Classic is not among the ten skins of this list, so the selection comes from the active skin
  // of the kind and not from the slots on the page.
  EXPECT_EQ(selected->Value(), skins_.classic);
}

// ---- slot clicks ----

TEST_F(EquipmentLayoutTest, ALockedSkinIsSelectedOnlyAndAnOwnedOneIsEquippedAndSelected) {
  EquipmentLayoutBalls* tab = MakeTab(skins_.balls);
  Show();
  // Unlocked while the slots are already up. The click on candy below has to go by the ownership
  // at the time of the click.
  SkinsManager::UnlockSkin(skins_.candy);
  SlotOf(tab, skins_.neon)->SlotButton->onClick().Invoke();
  EXPECT_EQ(selected->Value(), skins_.neon);
  EXPECT_TRUE(SkinsManager::IsActiveSkin(skins_.classic));

  // Finds the slot again on every call, so the value read belongs to whichever slot shows the skin
  // at that moment.
  const auto highlight = [&](const SkinDefinition* skin) {
    return SlotOf(tab, skin)->GetGameObject()->GetComponentInChildren<zindle::SkinActiveHighlightView>(true)->Highlight->alpha();
  };
  EXPECT_EQ(highlight(skins_.classic), 1.0f);
  EXPECT_EQ(highlight(skins_.candy), 0.0f);

  SlotOf(tab, skins_.candy)->SlotButton->onClick().Invoke();
  EXPECT_EQ(selected->Value(), skins_.candy);
  EXPECT_TRUE(SkinsManager::IsActiveSkin(skins_.candy));
  // Only candy was clicked, so classic's slot has to drop its highlight because the active skin
  // changed, without a click of its own.
  EXPECT_EQ(highlight(skins_.classic), 0.0f) << "the active highlight follows the kind's active skin";
  EXPECT_EQ(highlight(skins_.candy), 1.0f);
}

// ---- the buy button ----

TEST_F(EquipmentLayoutTest, TheBuyButtonShowsOnlyForASkinBoughtWithCoinsNotYetOwned) {
  // It has a price of 900 but is unlocked by a challenge, so a price alone must not bring the
  // button up.
  auto* challenge = skins_test::MakeSkin<BallSkinDefinition>("Lava", Unlock::Challenge, 900.0);
  auto* owned = skins_test::MakeSkin<BallSkinDefinition>("Owned", Unlock::Purchase, 50.0);
  SkinsManager::UnlockSkin(owned);
  struct Case {
    SkinDefinition* skin;
    bool shown;
  };
  GameObject* go = GameObject::Create("buy");
  // The button's object starts switched off and is shown by a direct call, so it has to follow the
  // selection even while its own object is inactive.
  go->SetActive(false);
  auto* buy = go->AddComponent<zindle::BuySelectedSkinButton>();
  buy->SelectedSkin = selected;
  buy->OnShowView(nullptr);
  // Neon comes first so that the button is on when candy is selected, which makes the second case
  // prove that it also switches off. The last case checks that an empty selection hides it too.
  for (const Case& c : {Case{skins_.neon, true}, Case{skins_.candy, false}, Case{skins_.classic, false}, Case{challenge, false},
                        Case{owned, false}, Case{nullptr, false}}) {
    selected->SetValue(c.skin);
    EXPECT_EQ(go->activeSelf(), c.shown) << (c.skin != nullptr ? c.skin->Name() : "no skin");
  }
  buy->OnHideView(nullptr);
  // The loop left the button off, so neon, which brought it up before, is the skin that would
  // reveal a listener still attached.
  selected->SetValue(skins_.neon);
  EXPECT_FALSE(go->activeSelf()) << "a hidden button no longer follows the selection";
}

// ---- slot elements ----

TEST_F(EquipmentLayoutTest, ASecretSkinIsBlackUntilOwnedAndTheLockFollowsItsState) {
  EquipmentLayoutBalls* tab = MakeTab(skins_.balls);
  Show();
  // The parts are kept across the unlock below, so the checks after it read the very same slot
  // changed in place and not a rebuilt one.
  const SlotParts candy = PartsOf(SlotOf(tab, skins_.candy));
  const SlotParts classic = PartsOf(SlotOf(tab, skins_.classic));
  // Black with full alpha: the colours are hidden but the outline stays visible.
  EXPECT_EQ(candy.icon->color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(classic.icon->color(), glm::vec4(1.0f));
  EXPECT_EQ(candy.lock->LockOverlay->alpha(), 1.0f);
  EXPECT_EQ(classic.lock->LockOverlay->alpha(), 0.0f);
  // The icon has its mesh while it is still black, so the secret lies in the tint and not in a
  // missing icon.
  ASSERT_EQ(candy.icon->MeshProviders.size(), 1u);

  SkinsManager::UnlockSkin(skins_.candy);
  EXPECT_EQ(candy.icon->color(), glm::vec4(1.0f));
  EXPECT_EQ(candy.lock->LockOverlay->alpha(), 0.0f);
}

TEST_F(EquipmentLayoutTest, QualityGivesStarsAndAnyOtherValueIsAnErrorNamingQuality) {
  using Q = zindle::SkinQuality;
  const std::pair<Q, int> table[] = {{Q::Undefined, 0}, {Q::Q1Star, 1}, {Q::Q2Star, 2}, {Q::Q3Star, 3}, {Q::Q4Star, 4}, {Q::Q5Star, 5}};
  for (const auto& [quality, stars] : table) EXPECT_EQ(zindle::SkinQualityView::StarCount(quality), stars);
  // The stored values are not star counts: four stars is 8, so 3 must not be read as three stars.
  // 32 and -1 try values on either side of the valid ones.
  for (int bad : {3, 32, -1}) {
    // Caught by hand instead of with EXPECT_THROW, because the message has to be checked as well
    // as the type.
    try {
      zindle::SkinQualityView::StarCount(static_cast<Q>(bad));
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the next value.
      ADD_FAILURE() << bad << " gave stars";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("quality"), std::string::npos) << e.what();
    }
  }

  // On a slot: four stars for quality 8; a quality of 3 shows none, without an error escaping.
  skins_.neon->Quality = Q::Q4Star;
  // Set before the tab is made, so the slots meet the bad value while they are being linked.
  skins_.candy->Quality = static_cast<Q>(3);
  EquipmentLayoutBalls* tab = nullptr;
  // The tab is declared outside because the macro puts its statements in a block of their own. The
  // whole build and show run inside, so an error from any slot would be seen.
  ASSERT_NO_THROW(tab = MakeTab(skins_.balls); Show());
  const auto activeStars = [](const SlotParts& parts) {
    int n = 0;
    for (const auto& star : parts.stars->Stars) n += star->GetGameObject()->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(activeStars(PartsOf(SlotOf(tab, skins_.neon))), 4);
  EXPECT_EQ(activeStars(PartsOf(SlotOf(tab, skins_.candy))), 0);
}

TEST_F(EquipmentLayoutTest, SelectingARecommendableUnseenSkinMarksItSeenAndTakesItsHintAway) {
  // The balance is set before the slots are shown, so neon already counts as affordable when its
  // hint is first worked out.
  wallet_->balance["coins"] = 1000.0;
  EquipmentLayoutBalls* tab = MakeTab(skins_.balls);
  Show();
  const SlotParts neon = PartsOf(SlotOf(tab, skins_.neon));
  const SlotParts candy = PartsOf(SlotOf(tab, skins_.candy));
  EXPECT_TRUE(neon.hint->IsActive());
  EXPECT_EQ(neon.hint->Hint->alpha(), 1.0f);
  EXPECT_FALSE(candy.hint->IsActive()) << "a gift skin is not bought";

  selected->SetValue(skins_.candy);
  EXPECT_FALSE(SkinsManager::GetSkinData(skins_.neon).IsSeen()) << "only selecting the skin itself counts";
  // Neon is not owned, so this click selects it without equipping it. The selection is what marks
  // it as seen.
  neon.view->SlotButton->onClick().Invoke();
  EXPECT_TRUE(SkinsManager::GetSkinData(skins_.neon).IsSeen());
  EXPECT_TRUE(PlayerIsDirty()) << "the seen mark is saved";
  EXPECT_FALSE(neon.hint->IsActive());
  EXPECT_EQ(neon.hint->Hint->alpha(), 0.0f);
  // Moves the selection away and back to show that the hint stays off because of the stored mark,
  // and not just while the skin is selected.
  selected->SetValue(skins_.classic);
  selected->SetValue(skins_.neon);
  EXPECT_FALSE(neon.hint->IsActive());
}

// ---- page-related buttons and the preview ----

TEST_F(EquipmentLayoutTest, ThePageRelatedButtonsFollowTheSkinsOnScreen) {
  GameObject* giftObject = GameObject::Create("gift");
  auto* gift = giftObject->AddComponent<zindle::OpenRandomGiftButton>();
  GameObject* coinsObject = GameObject::Create("coins");
  auto* coins = coinsObject->AddComponent<zindle::GetCoinsForEquipmentButton>();
  // Both buttons are shown before there is a tab, so later changes have to reach them through the
  // shared list of visible items.
  gift->OnShowView(nullptr);
  coins->OnShowView(nullptr);
  EXPECT_FALSE(giftObject->activeSelf()) << "nothing on screen yet";

  EquipmentLayoutBalls* tab = MakeTab(skins_.balls);
  Show();
  // One page of balls brings up both buttons: candy is a gift skin and neon is bought with coins.
  EXPECT_TRUE(giftObject->activeSelf());
  EXPECT_TRUE(coinsObject->activeSelf());
  SkinsManager::UnlockSkin(skins_.neon);
  SkinsManager::UnlockSkin(skins_.candy);
  tab->SetPage(0);
  // Evaluate is asked directly, so the answer does not depend on when the buttons last refreshed.
  // The gift button ignores ownership, while the coins button needs a skin that is still to be
  // bought.
  EXPECT_TRUE(gift->Evaluate(*EquipmentLayout<>::CurrentlyVisibleItems())) << "an owned gift skin still counts";
  EXPECT_FALSE(coins->Evaluate(*EquipmentLayout<>::CurrentlyVisibleItems()));

  // Null means that no page is on screen, and the gift button reacts to it at once without being
  // shown again.
  EquipmentLayout<>::SetCurrentlyVisibleItems(nullptr);
  EXPECT_FALSE(giftObject->activeSelf());
  coins->OnHideView(nullptr);
  // A list made by hand with only classic in it, neither a gift skin nor one left to buy. The tab
  // is still shown, so its slot can be found.
  EquipmentLayout<>::VisibleItems items{engine::Ref<zindle::SkinSlotView>(SlotOf(tab, skins_.classic))};
  EquipmentLayout<>::SetCurrentlyVisibleItems(&items);
  EXPECT_FALSE(coinsObject->activeSelf()) << "a hidden button stays as it was";
  EXPECT_FALSE(giftObject->activeSelf()) << "no gift skin among the items";
  gift->OnHideView(nullptr);
}

// Stands in for a real ball view and keeps the last skin it was given, so the test can see that
// the preview passed on the skin as well as switching the root on.
class StubSkinView final : public zindle::ASkinView<BallSkinDefinition> {
 public:
  void ApplySkin(BallSkinDefinition* skin) override { applied = skin; }
  BallSkinDefinition* applied = nullptr;
};

// Records nothing, since for characters the test looks only at whether the root is on.
class StubCharacterView final : public zindle::ASkinView<zindle::CharacterSkinDefinition> {
 public:
  void ApplySkin(zindle::CharacterSkinDefinition*) override {}
};

TEST_F(EquipmentLayoutTest, ThePreviewOfTheSkinsKindShowsItAndTheOthersAreOff) {
  GameObject* ballRoot = GameObject::Create("ball");
  auto* ballView = GameObject::Create("view", ballRoot->GetTransform())->AddComponent<StubSkinView>();
  GameObject* characterRoot = GameObject::Create("character");
  auto* characterView = GameObject::Create("view", characterRoot->GetTransform())->AddComponent<StubCharacterView>();
  GameObject* go = GameObject::Create("preview");
  auto* preview = go->AddComponent<zindle::SkinPreview>();
  // The character entry comes first, so a preview that took the first entry without comparing
  // kinds would fail on the ball skin.
  preview->Previews = {{characterRoot, characterView}, {ballRoot, ballView}};
  preview->LinkSkin(skins_.neon);
  EXPECT_TRUE(ballRoot->activeSelf());
  EXPECT_FALSE(characterRoot->activeSelf());
  EXPECT_EQ(ballView->applied, skins_.neon);
  // Keeper is a character skin, so the same preview has to switch the ball root off again as well
  // as the character root on.
  preview->LinkSkin(skins_.keeper);
  EXPECT_FALSE(ballRoot->activeSelf());
  EXPECT_TRUE(characterRoot->activeSelf());
}

}  // namespace
