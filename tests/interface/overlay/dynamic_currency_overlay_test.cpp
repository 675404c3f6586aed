/*
 * Tests the dynamic overlay as a whole, which makes, reuses and hides items as windows and fly-ins
 * need them. Windows reach it in two steps: WillRequireCurrencies lets go of what the next window
 * does not list, and SetWindowCurrencies then requests what it does list. Pockets reach it through
 * their animate-change signal, which brings up an item and sends chunks to it. An item that ends
 * in Hidden leaves ActiveItems for a stack of idle ones, so an item pointer kept by a test may
 * later show another currency. The last group covers the red flash for a currency that falls
 * short.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/saving/dirty_flag.h"
#include "tests/interface/overlay/overlay_test_support.h"

namespace overlay_test {
namespace {

using Location = zindle::DynamicCurrencyOverlay::Location;

class DynamicOverlayTest : public OverlayTest {
 protected:
  // Each test starts with an overlay that is built and shown but has no window asking for
  // anything.
  void SetUp() override {
    OverlayTest::SetUp();
    MakeOverlay();
  }

  // The window-extensions service linked to the overlay, started.
  zindle::WindowExtensions* MakeExtensions() { return OverlayTest::MakeExtensions(dyn); }

  // What a window with those currencies makes the service do while it opens.
  static void OpenWindow(zindle::WindowExtensions* extensions, const zindle::OptionalCurrencyList& currencies,
                         const std::function<void()>& whileOpening = {}) {
    // This order is what keeps a shared currency on screen: un-requesting spares what the new
    // window lists, and requesting it again finds the item still there.
    extensions->WillRequireCurrencies(currencies);
    // An empty function means that nothing needs checking between the two steps, so it is not
    // called.
    if (whileOpening) whileOpening();
    extensions->SetRequiredCurrencies(currencies);
  }

  // Searches the idle items by identity, so another pooled item for the same currency does not
  // count.
  bool IsIdle(const Item* item) const {
    return std::any_of(dyn->IdleItems().begin(), dyn->IdleItems().end(), [item](const auto& r) { return r.Get() == item; });
  }
};

// ---- windows asking for currencies ----

TEST_F(DynamicOverlayTest, AWindowSharingTheCurrencyKeepsTheItemOnScreenThroughout) {
  zindle::WindowExtensions* extensions = MakeExtensions();
  OpenWindow(extensions, Coins());
  Item* item = ItemOf(coins);
  ASSERT_NE(item, nullptr);
  Until(item, State::Visible);
  // Starts recording once the item is Visible, so that only what the second window causes ends up
  // in the list.
  std::vector<State> raised;
  item->OnStateChangedEvent.Add(engine::Event<Item*>::Handler(this, 1, [&raised](Item* i) { raised.push_back(i->CurrentState()); }));
  // Window B, with coins too, opens over A.
  OpenWindow(extensions, Coins(), [&] {
    EXPECT_TRUE(item->IsRequested());
    EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Visible));
    // Longer than the 0.1 s delay, so an item un-requested by the announcement would be on its way
    // out before the window has opened.
    Seconds(0.5);
  });
  // Covers both delays, 0.1 s and 2 s, as well as a hide.
  Seconds(3.0);
  EXPECT_TRUE(raised.empty()) << "the item never left Visible";
  EXPECT_EQ(ItemOf(coins), item);
  EXPECT_EQ(dyn->ActiveItems.size(), 1u);
  EXPECT_FLOAT_EQ(Alpha(item), 1.0f);
}

TEST_F(DynamicOverlayTest, AWindowWithoutTheCurrencyLetsTheItemGoAndItIsReusedFromItsHiddenPose) {
  zindle::WindowExtensions* extensions = MakeExtensions();
  OpenWindow(extensions, Coins());
  Item* item = ItemOf(coins);
  Until(item, State::Visible);
  // Window B without currencies opens over A.
  extensions->WillRequireCurrencies(NoCurrencies());
  // The announcement alone starts the delay; the item does not wait for the window to finish
  // opening.
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::HideTimeOut));
  EXPECT_NEAR(Until(item, State::Hiding), 0.1, 0.03);
  // Arrives while the item is already hiding and must not restart or stretch that hide, which
  // still takes its half second.
  extensions->SetRequiredCurrencies(NoCurrencies());
  EXPECT_NEAR(Until(item, State::Hidden), 0.5, 0.03);
  EXPECT_TRUE(dyn->ActiveItems.empty());
  ASSERT_EQ(dyn->IdleItems().size(), 1u);
  EXPECT_TRUE(IsIdle(item));
  // A pooled item is kept hidden by force, and being handed out again has to lift that, as checked
  // further down.
  EXPECT_TRUE(item->ForceHide());
  EXPECT_FALSE(item->IsVisible()) << "a pooled item's view hides";
  EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
  EXPECT_FLOAT_EQ(OffsetY(item), -10.0f);

  // B closes and A is in front again.
  OpenWindow(extensions, Coins());
  EXPECT_EQ(ItemOf(coins), item) << "the pooled item is reused";
  EXPECT_TRUE(dyn->IdleItems().empty());
  EXPECT_FALSE(item->ForceHide());
  EXPECT_TRUE(item->IsVisible());
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Showing));
  // Before the first frame the reused item still has alpha 0 and y at -10, so it cannot flash up
  // in its old visible pose.
  EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
  EXPECT_FLOAT_EQ(OffsetY(item), -10.0f);
  Frames(1);
  EXPECT_GT(Alpha(item), 0.0f);
  EXPECT_GT(OffsetY(item), -10.0f);
  Until(item, State::Visible);
  EXPECT_FLOAT_EQ(Alpha(item), 1.0f);
  EXPECT_FLOAT_EQ(OffsetY(item), 0.0f);
  // The slide moves y only, so x has to come through hiding, pooling and reuse unchanged.
  EXPECT_FLOAT_EQ(item->AnimatedTransform->anchoredPosition().x, kAnimatedX);
}

TEST_F(DynamicOverlayTest, AnOpeningWindowUnrequestsOnlyWhatItDoesNotList) {
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins, gems});
  Item* coinsItem = ItemOf(coins);
  Item* gemsItem = ItemOf(gems);
  ASSERT_NE(coinsItem, nullptr);
  ASSERT_NE(gemsItem, nullptr);
  // Gems are listed and stay requested; coins are missing from the list and are let go.
  dyn->WillRequireCurrencies(zindle::CurrencyDefinitionList{gems});
  EXPECT_FALSE(coinsItem->IsRequested());
  EXPECT_TRUE(gemsItem->IsRequested());
  dyn->WillRequireCurrencies(std::nullopt);
  EXPECT_FALSE(gemsItem->IsRequested()) << "no list un-requests everything";
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{gems});
  // A window opening without a list has the same effect as an announcement without one.
  dyn->SetWindowCurrencies(std::nullopt);
  EXPECT_FALSE(gemsItem->IsRequested());
}

TEST_F(DynamicOverlayTest, ItemsGoToTheirCurrencysSideAndUnlistedCurrenciesGetNone) {
  auto stars = std::make_unique<zindle::CurrencyDefinitionInt>();
  stars->UniqueID = "stars";
  // Registering hands ownership to the resources and gives back a plain pointer. The overlay does
  // not have this currency among those it shows.
  zindle::CurrencyDefinitionInt* unlisted = engine::Resources::RegisterAsset("stars_def", std::move(stars));
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{unlisted, gems, coins});
  // Three currencies are asked for but only two items appear; the one that is not listed is
  // skipped without stopping the others.
  ASSERT_EQ(dyn->ActiveItems.size(), 2u);
  EXPECT_EQ(dyn->ActiveItems[0].Get(), ItemOf(gems)) << "in the order asked for, the unlisted one skipped";
  EXPECT_EQ(ItemOf(gems)->GetTransform()->parent(), right);
  EXPECT_EQ(ItemOf(coins)->GetTransform()->parent(), left);
  // Asking for the item directly gives null as well, so callers have to check the result.
  EXPECT_EQ(dyn->GetActivatedItem(unlisted), nullptr);
  // While an item is active for a currency, asking again returns that same one, so one currency
  // does not get two items.
  EXPECT_EQ(dyn->GetActivatedItem(coins), ItemOf(coins)) << "one item per currency";
  EXPECT_EQ(TextOf(ItemOf(gems)->CurrencyController.Get()), "5");
}

TEST_F(DynamicOverlayTest, APooledItemMovesToTheOtherSideForAnotherCurrency) {
  Item* item = RequestCoins();
  Until(item, State::Visible);
  dyn->SetWindowCurrencies(NoCurrencies());
  Until(item, State::Hidden);
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{gems});
  // The item last showed coins on the left. Reuse has to change its parent, its currency and its
  // text, or the old currency would be seen on the new side.
  EXPECT_EQ(ItemOf(gems), item);
  EXPECT_EQ(item->GetTransform()->parent(), right);
  EXPECT_EQ(item->CurrencyController->CurrencyDefinition(), gems);
  EXPECT_EQ(TextOf(item->CurrencyController.Get()), "5");
  EXPECT_EQ(ItemOf(coins), nullptr);
}

TEST_F(DynamicOverlayTest, AHiddenItemIsPooledOnceAndANewOneStartsWithTheOffset) {
  Item* coinsItem = RequestCoins();
  Until(coinsItem, State::Visible);
  // A second item at once: a new instance, woken with the hidden offset.
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins, gems});
  Item* gemsItem = ItemOf(gems);
  // The coins item is still active and the pool is empty, so the second currency needs a new
  // instance.
  ASSERT_NE(gemsItem, coinsItem);
  EXPECT_FLOAT_EQ(gemsItem->AnimatedTransform->anchoredPosition().y, -10.0f);
  EXPECT_FLOAT_EQ(gemsItem->AnimatedTransform->anchoredPosition().x, kAnimatedX);
  dyn->SetWindowCurrencies(NoCurrencies());
  // Both are let go together. Coins is the older request and is pooled first, which puts the gems
  // item on top of the stack.
  Until(coinsItem, State::Hidden);
  Until(gemsItem, State::Hidden);
  ASSERT_EQ(dyn->IdleItems().size(), 2u);
  // A repeated Hidden must not put an item on the stack again.
  coinsItem->SetCurrentState(State::Hidden);
  // A second entry for the same item would let two currencies be given one instance later on.
  EXPECT_EQ(dyn->IdleItems().size(), 2u);
  // Last in, first out.
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins});
  // The top of the stack is the former gems item, so coins now use it and the former coins item
  // stays idle.
  EXPECT_EQ(ItemOf(coins), gemsItem);
  EXPECT_EQ(dyn->IdleItems().size(), 1u);
}

TEST_F(DynamicOverlayTest, AnUnknownSideIsAnError) {
  try {
    // The value 2 is neither Left nor Right. FAIL leaves the test if no exception comes.
    dyn->GetParent(static_cast<Location>(2));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("location"), std::string::npos);
  }
  EXPECT_EQ(dyn->GetParent(Location::Left), left);
  EXPECT_EQ(dyn->GetParent(Location::Right), right);
}

TEST_F(DynamicOverlayTest, WithoutATemplateNoItemIsMadeAndTheRequestIsSkipped) {
  dyn->OverlayItemPrefab = nullptr;
  dyn->SetWindowCurrencies(Coins());
  EXPECT_TRUE(dyn->ActiveItems.empty());
  // One currency was asked for, so one error is logged, and no empty entry is left among the
  // active items.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "No item template"), 1);
}

// ---- fly-ins ----

TEST_F(DynamicOverlayTest, OverlappingFlyInsShowTheItemUntilTheLastEndsThenWaitTwoSeconds) {
  const double shown = coinsPocket->DisplayValue();
  std::vector<int> counts;
  // Adds the count only when it differs from the last one noted, so many frames shrink to the list
  // of changes, such as 1, 2, 1, 0.
  auto note = [&](const Item* item) {
    if (item != nullptr && (counts.empty() || counts.back() != item->CurrentAnimations())) counts.push_back(item->CurrentAnimations());
  };
  CreditCoins(20.0);
  Item* item = ItemOf(coins);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Showing));
  note(item);
  // Lets the first fly-in get under way, so that the second credit overlaps it and the count
  // reaches 2.
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    note(item);
  }
  CreditCoins(30.0);
  note(item);
  double lastEnded = -1.0;
  // The frame limit makes an item that never hides fail the checks below instead of running on
  // without end.
  for (int i = 0; i < 400 && item->CurrentState() != State::Hiding; ++i) {
    Frames(1);
    note(item);
    if (item->CurrentAnimations() > 0) {
      EXPECT_NE(item->CurrentState(), State::HideTimeOut) << "no delay while chunks fly";
    } else if (lastEnded < 0.0) {
      // Remembers the first frame on which no fly-in is left. The 2 s delay is measured from here,
      // and HideTimeOut must already be set.
      lastEnded = Now();
      EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::HideTimeOut));
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
  ASSERT_GT(lastEnded, 0.0);
  EXPECT_NEAR(Now() - lastEnded, 2.0, 0.03);
  // 20 and 30 were credited, so the counter has to gain exactly 50, however the two flights
  // overlapped.
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), shown + 50.0);
  Until(item, State::Hidden);
  EXPECT_TRUE(dyn->ActiveItems.empty());
}

// Writes down every fly-in it is asked for and lets it end at once.
class RecordingChunks : public zindle::MultiCurrencyChunksManager {
 public:
  // The arguments of one request, kept as they came in; an empty position means that none was
  // given.
  struct Call {
    int diff;
    engine::Transform* target;
    zindle::ABaseCurrencyDefinition* definition;
    std::optional<glm::vec3> from;
    float delay;
  };
  std::vector<Call> calls;

  DefinitionPromise AnimateCurrency(int diff, engine::Transform* target, zindle::ABaseCurrencyDefinition* definition,
                                    std::optional<glm::vec3> fromPosition, float delay) override {
    calls.push_back({diff, target, definition, fromPosition, delay});
    // Already settled, so the item is not kept waiting for a flight that does not take place.
    return DefinitionPromise::Resolved(definition);
  }
};

// A balance before and after a change, and the difference the fly-in should be given for it.
struct DiffCase {
  int previous;
  int current;
  int diff;
};

TEST_F(DynamicOverlayTest, AFlyInGoesToTheItemsTargetWithTheWholeChangeAndNoDelay) {
  auto* recording = engine::GameObject::Create("recording")->AddComponent<RecordingChunks>();
  dyn->MultiCurrencyChunksManager = recording;
  // The last two changes are 4000000000 up and down, more than an int can hold, so the difference
  // is expected to stop at the largest or smallest int instead of wrapping round to the wrong
  // sign.
  const std::vector<DiffCase> cases = {
      {5, 12, 7},
      {12, 5, -7},
      {-2000000000, 2000000000, std::numeric_limits<int>::max()},
      {2000000000, -2000000000, std::numeric_limits<int>::min()},
  };
  const glm::vec3 from{-5.0f, 1.0f, 0.0f};
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.previous) + " -> " + std::to_string(c.current));
    // The recorder is shared by all cases, so it is emptied to make the count of one apply to this
    // case.
    recording->calls.clear();
    // The entry is built directly from two made-up balances, so a case can use values that the
    // pocket itself never held.
    zindle::CurrencyPocketChangeEntryInt(zindle::CurrencyChangeOf<int>(c.previous, c.current), gemsPocket->weak_from_this())
        .Animate(from, 0.7f);
    ASSERT_EQ(recording->calls.size(), 1u);
    const RecordingChunks::Call& call = recording->calls[0];
    EXPECT_EQ(call.diff, c.diff);
    EXPECT_EQ(call.definition, gems);
    ASSERT_NE(ItemOf(gems), nullptr);
    EXPECT_EQ(call.target, ItemOf(gems)->AnimationTarget());
    EXPECT_EQ(call.from, std::optional<glm::vec3>(from));
    // The change was animated with 0.7 s, yet the request has to carry 0.
    EXPECT_FLOAT_EQ(call.delay, 0.0f) << "the change's own delay is not passed on";
  }
}

TEST_F(DynamicOverlayTest, AFractionalCreditEndsTheCounterOnTheBalance) {
  const double shown = coinsPocket->DisplayValue();
  // A fly-in is asked for a whole number, so the half coin cannot travel as part of it. The
  // counter still has to finish on the exact balance.
  CreditCoins(2.5);
  Settle(chunks);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), shown + 2.5);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), coinsPocket->Value());
}

TEST_F(DynamicOverlayTest, AnIntCurrencyFliesItsWholeChange) {
  const int shown = gemsPocket->DisplayValue();
  // The balance changes at once and silently; the fly-in starts only when the returned entry is
  // animated.
  currency->AddCurrencySilent(zindle::CurrencyAmountInt(gems, 7), zindle::DirtyFlag::Manual)
      .Animate(glm::vec3(-5.0f, 0.0f, 0.0f), 0.0f);
  Item* item = ItemOf(gems);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetTransform()->parent(), right);
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), shown + 7);
  // Once the chunks have settled, the item must not still count a flight, or it would stay on
  // screen.
  EXPECT_EQ(item->CurrentAnimations(), 0);
}

TEST_F(DynamicOverlayTest, ASpendShowsTheItemButLeavesTheCounterToTheCaller) {
  const double shown = coinsPocket->DisplayValue();
  currency->SpendCurrencySilent(zindle::CurrencyAmountDouble(coins, 10.0), zindle::DirtyFlag::Manual)
      .Animate(glm::vec3(0.0f), 0.0f);
  Item* item = ItemOf(coins);
  ASSERT_NE(item, nullptr);
  // The spend brings the item up just as a credit does, even though the displayed amount is left
  // alone.
  EXPECT_NE(item->CurrentState(), State::Hidden);
  Seconds(1.0);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), shown);
}

TEST_F(DynamicOverlayTest, WithoutAFlyInACreditStillReachesTheCounter) {
  dyn->MultiCurrencyChunksManager = nullptr;
  const double shown = coinsPocket->DisplayValue();
  CreditCoins(12.0);
  // Checked with no frame in between: with nothing to carry the amount, the counter is raised
  // within the call.
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), shown + 12.0);
  currency->SpendCurrencySilent(zindle::CurrencyAmountDouble(coins, 5.0), zindle::DirtyFlag::Manual).Animate({}, 0.0f);
  // Still 12 and not 7, because a spend leaves the counter to its caller with or without a fly-in.
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), shown + 12.0);
  Item* item = ItemOf(coins);
  ASSERT_NE(item, nullptr);
  // Without chunks nothing would report an end later, so the item has to find its own way back to
  // Hidden.
  Until(item, State::Hidden);
}

TEST_F(DynamicOverlayTest, AGoneOverlayHearsNoMoreOfThePockets) {
  // Counts are compared with those from before, so other listeners on the same pockets make no
  // difference.
  const int coinsBefore = coinsPocket->SignalOnCurrencyAnimateChange().Count();
  const int gemsBefore = gemsPocket->SignalOnCurrencyAnimateChange().Count();
  // Destroys the component alone. That has to be enough for it to let go of both the double and
  // the int pocket.
  engine::DestroyImmediate(dyn);
  EXPECT_EQ(coinsPocket->SignalOnCurrencyAnimateChange().Count(), coinsBefore - 1);
  EXPECT_EQ(gemsPocket->SignalOnCurrencyAnimateChange().Count(), gemsBefore - 1);
  // Raises the signal once more, which would reach the overlay if a handler had been left behind.
  CreditCoins(3.0);
  Frames(2);
}

TEST_F(DynamicOverlayTest, PocketsAreWatchedOnceHoweverOftenTheOverlayShows) {
  const int before = coinsPocket->SignalOnCurrencyAnimateChange().Count();
  dyn->OnHideView(nullptr);
  dyn->OnShowView(nullptr);
  EXPECT_EQ(coinsPocket->SignalOnCurrencyAnimateChange().Count(), before);
  // A direct second registration has to be ignored, or each credit would start two fly-ins.
  dyn->TryRegisterCallbacks(coinsPocket);
  EXPECT_EQ(coinsPocket->SignalOnCurrencyAnimateChange().Count(), before);
  dyn->UnregisterCallbacks(coinsPocket);
  // One removal takes the count down by one in total, which also shows that only one handler was
  // there.
  EXPECT_EQ(coinsPocket->SignalOnCurrencyAnimateChange().Count(), before - 1);
}

// ---- the game standing still ----

TEST_F(DynamicOverlayTest, ShowsHidesAndDelaysRunOnRealTimeWhileTheGameIsPaused) {
  // Stops game time. The same durations as in normal play are expected, so none of these steps may
  // depend on the time scale.
  player_->SetTimeScale(0.0f);
  Item* item = RequestCoins();
  EXPECT_NEAR(Until(item, State::Visible), 0.5, 0.03);
  dyn->SetWindowCurrencies(NoCurrencies());
  EXPECT_NEAR(Until(item, State::Hiding), 0.1, 0.03);
  EXPECT_NEAR(Until(item, State::Hidden), 0.5, 0.03);

  // A request in the delay keeps it at once; one in the hide restarts the show from nothing.
  item = RequestCoins();
  Until(item, State::Visible);
  dyn->WillRequireCurrencies(NoCurrencies());
  // Inside the 0.1 s delay, so the request below only cancels the wait and starts no animation.
  Seconds(0.04);
  dyn->SetWindowCurrencies(Coins());
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Visible));
  EXPECT_FALSE(item->CurrentSequence().IsActive());
  dyn->WillRequireCurrencies(NoCurrencies());
  Until(item, State::Hiding);
  Seconds(0.2);
  dyn->SetWindowCurrencies(Coins());
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Showing));
  // The cut-off hide is finished first, so the new show begins at alpha 0 and not from a
  // half-faded pose.
  EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
  Until(item, State::Visible);

  // Chunks fly and the 2 s wait runs too.
  dyn->SetWindowCurrencies(NoCurrencies());
  Until(item, State::Hidden);
  const double shown = coinsPocket->DisplayValue();
  CreditCoins(10.0);
  // Looked up again because the earlier item went back to the pool when it was hidden.
  item = ItemOf(coins);
  Settle(chunks);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), shown + 10.0);
  Until(item, State::Hidden);
}

TEST_F(DynamicOverlayTest, TheOverlayFadesOnRealTime) {
  player_->SetTimeScale(0.0f);
  dyn->AnimateIn(0.5f);
  // Fading in sets alpha to 0 at once, before the first frame passes.
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  dyn->AnimateOut(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  Seconds(0.2);
  // The fade-out has 0.3 s left when this fade-in starts. If both kept running, the older one
  // could still pull the alpha down.
  dyn->AnimateIn(0.5f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the newer fade decides";
}

// ---- not enough currency ----

class NotEnoughFlashTest : public DynamicOverlayTest {
 protected:
  // Waits until the item is fully shown before noting colours and positions, so that the show
  // animation does not mix with the flash.
  void SetUp() override {
    DynamicOverlayTest::SetUp();
    item = RequestCoins();
    Until(item, State::Visible);
    icon = item->CurrencyController->CurrencyImage.Get();
    text = item->CurrencyController->TextField.Get();
    // Differs from red in every colour channel, so both the turn to red and the return can be
    // measured.
    icon->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    iconColour = icon->color();
    textColour = text->color();
    iconAt = icon->GetTransform()->localPosition();
    textAt = text->GetTransform()->localPosition();
  }

  // After a flash, colours have to match exactly, while positions may be off by a tiny rounding
  // error left from the shake.
  void ExpectAtRest() const {
    EXPECT_EQ(icon->color(), iconColour);
    EXPECT_EQ(text->color(), textColour);
    EXPECT_NEAR(glm::distance(icon->GetTransform()->localPosition(), iconAt), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(text->GetTransform()->localPosition(), textAt), 0.0f, 1e-4f);
  }

  Item* item = nullptr;
  engine::Graphic* icon = nullptr;
  engine::Graphic* text = nullptr;
  glm::vec4 iconColour{0.0f};
  glm::vec4 textColour{0.0f};
  glm::vec3 iconAt{0.0f};
  glm::vec3 textAt{0.0f};
};

TEST_F(NotEnoughFlashTest, TurnsTheIconAndAmountRedShakesThemAndComesBack) {
  dyn->IndicateNotEnoughCurrency(coins);
  // By now the icon and the text have both reached red, from different colours.
  Seconds(0.3);
  EXPECT_NEAR(glm::distance(icon->color(), glm::vec4(1, 0, 0, 1)), 0.0f, 0.02f);
  EXPECT_NEAR(glm::distance(text->color(), glm::vec4(1, 0, 0, 1)), 0.0f, 0.02f);
  float widest = 0.0f;
  // Samples the offset on each frame and keeps the largest, as any single frame could catch the
  // shake near its middle.
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    widest = std::max(widest, std::abs(icon->GetTransform()->localPosition().x - iconAt.x));
    EXPECT_FLOAT_EQ(icon->GetTransform()->localPosition().y, iconAt.y) << "shaken sideways only";
  }
  EXPECT_GT(widest, 0.05f);
  // The shake reaches at most 0.2 to either side; the small extra covers float rounding.
  EXPECT_LE(widest, 0.2f + 1e-4f);
  Seconds(1.7);
  ExpectAtRest();
  EXPECT_FALSE(engine::Tweens::IsTweening(item));
}

TEST_F(NotEnoughFlashTest, MatchesTheCurrencyByItsIdOnly) {
  auto twin = std::make_unique<zindle::CurrencyDefinitionDouble>();
  // Another object with the id of the coins currency, so a match by pointer would find no item.
  twin->UniqueID = "coins";
  zindle::CurrencyDefinitionDouble* sameId = engine::Resources::RegisterAsset("coins_twin", std::move(twin));
  dyn->SetWindowCurrencies(zindle::CurrencyDefinitionList{coins, gems});
  Item* gemsItem = ItemOf(gems);
  dyn->IndicateNotEnoughCurrency(sameId);
  EXPECT_TRUE(engine::Tweens::IsTweening(item));
  EXPECT_FALSE(engine::Tweens::IsTweening(gemsItem));
  // A null currency matches no item and has to pass without a fault.
  dyn->IndicateNotEnoughCurrency(nullptr);
}

TEST_F(NotEnoughFlashTest, ASecondFlashStartsFromTheColoursBeforeTheFirst) {
  dyn->IndicateNotEnoughCurrency(coins);
  // Stops the first flash partway, when the icon is no longer in its own colour.
  Seconds(0.2);
  ASSERT_NE(icon->color(), iconColour);
  dyn->IndicateNotEnoughCurrency(coins);
  // The first one jumped to its end before the second read the colours.
  ExpectAtRest();
  // The second flash is a complete new one, so it reaches full red at the same time as a first
  // flash would.
  Seconds(0.3);
  EXPECT_NEAR(glm::distance(icon->color(), glm::vec4(1, 0, 0, 1)), 0.0f, 0.02f);
  // If the second flash had read its colours from the middle of the first, the icon would settle
  // on a reddish tone here.
  Seconds(2.2);
  ExpectAtRest();
}

// The flash follows game time, unlike the shows, hides and delays, which run on real time.
TEST_F(NotEnoughFlashTest, StandsStillWhileTheGameIsPaused) {
  player_->SetTimeScale(0.0f);
  dyn->IndicateNotEnoughCurrency(coins);
  Seconds(1.0);
  ExpectAtRest();
  player_->SetTimeScale(1.0f);
  Seconds(0.1);
  // Green starts at 0.4 and falls towards 0 as the icon turns red, so any drop shows that the
  // flash has gone on.
  EXPECT_LT(icon->color().g, iconColour.g);
}

TEST_F(NotEnoughFlashTest, CancellingOrPoolingTheItemEndsTheFlashAtOnce) {
  dyn->IndicateNotEnoughCurrency(coins);
  Seconds(0.2);
  // Cancelling jumps to the end of the flash, so colours and positions are back within this call
  // and no frame is needed.
  dyn->CancelAnimationNotEnoughCurrency(item);
  ExpectAtRest();
  EXPECT_FALSE(engine::Tweens::IsTweening(item));

  dyn->IndicateNotEnoughCurrency(coins);
  // The item starts to leave while it flashes. It must not enter the pool tinted or displaced,
  // since its next user could be another currency.
  dyn->SetWindowCurrencies(NoCurrencies());
  Until(item, State::Hidden);
  ExpectAtRest();
  EXPECT_FALSE(engine::Tweens::IsTweening(item));
}

}  // namespace
}  // namespace overlay_test
