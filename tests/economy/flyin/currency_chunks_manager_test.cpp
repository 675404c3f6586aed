/*
 * Drives the chunk managers that show a currency change as small pieces flying to or falling from
 * a counter. A credit first changes the real value silently; animating it hands the amount to a
 * shown manager, which sends out chunks and raises the pocket's display value as they land. The
 * tests compare three records: the display value steps, the spawn times and the number of active
 * chunks. Gems start at 5 and coins at 100, and a frame lasts 0.02 s, so the frame counts below
 * translate directly into flight times.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "economy/flyin/currency_chunks_manager.h"
#include "tests/support/flyin_test_support.h"

namespace flyin_test {
namespace {

using zindle::DirtyFlag;
using zindle::GlobalCurrencyChunksManager;

class CurrencyChunksManagerTest : public FlyinTest {
 protected:
  void SetUp() override {
    FlyinTest::SetUp();
    MakeCurrency();
  }

  // A global chunk manager on the overlay for the currency, shown.
  template <class M = GlobalCurrencyChunksManager>
  M* MakeChunks(zindle::ABaseCurrencyDefinition* definition, engine::Template* additions = nullptr,
                const std::string& poolID = "add", bool createPools = true) {
    engine::GameObject* go = overlay->GetGameObject();
    // The object stays inactive while the component is added and its fields are set, so the
    // activation further down finds the target, pool IDs and prefabs already filled in.
    go->SetActive(false);
    M* m = go->AddComponent<M>();
    m->TweenTarget = counter->GetTransform();
    m->AdditionPoolUniqueID = poolID;
    m->AdditionChunkPrefab = additions != nullptr ? additions : chunkTemplate;
    m->SubtractionPoolUniqueID = "sub";
    m->SubtractionChunkPrefab = chunkTemplate;
    m->CreateGlobalPoolIfMissing = createPools;
    go->SetActive(true);
    // The plain manager has no wallet link, so this call is compiled only for types derived from
    // AWalletChunksManager; for the others the definition argument is ignored.
    if constexpr (std::is_base_of_v<zindle::AWalletChunksManager, M>) m->SetCurrencyDefinition(definition);
    m->OnShowView(nullptr);
    return m;
  }

  // A credit of the real value, handed to the fly-in from a reward shown at (-5, 0, 0).
  void CreditGems(int amount) {
    // The real value changes in the first call, while the display value waits for Animate. The
    // second argument of Animate is a delay of zero.
    currency->AddCurrencySilent("gems", amount, DirtyFlag::OnEndOfFrame).Animate(glm::vec3(-5.0f, 0.0f, 0.0f), 0.0f);
  }
  void CreditCoins(double amount) {
    currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, amount), DirtyFlag::OnEndOfFrame)
        .Animate(glm::vec3(-5.0f, 0.0f, 0.0f), 0.0f);
  }

};

// One credit and the display steps expected from it, in landing order. The remainder joins the
// last chunk: 19 goes out in pieces of 2, nine of them fit, and the 1 left over makes the last one
// 3, so 8 x 2 + 3. Likewise 25 is 7 x 3 + 4.
struct SplitCase {
  int change;
  std::vector<double> chunks;
};

TEST_F(CurrencyChunksManagerTest, SplitsACreditIntoChunksThatAddUpOnTheCounter) {
  const std::vector<SplitCase> cases = {
      {1, {1}},
      {5, Repeat(5, 1)},
      {19, Join(Repeat(8, 2), {3})},
      {25, Join(Repeat(7, 3), {4})},
      {100, Repeat(10, 10)},
      {3, Repeat(3, 1)},
  };
  auto* chunks = MakeChunks(gems);
  Record(gemsPocket);
  // The cases run one after another on the same pocket, so each clears the steps and reads its own
  // starting value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    steps.clear();
    const int start = gemsPocket->DisplayValue();
    CreditGems(c.change);
    EXPECT_EQ(gemsPocket->DisplayValue(), start) << "nothing lands before its flight";
    Settle(chunks);
    EXPECT_EQ(steps, c.chunks);
    EXPECT_EQ(gemsPocket->DisplayValue(), start + c.change);
    EXPECT_EQ(gemsPocket->DisplayValue(), gemsPocket->Value());
  }
  EXPECT_EQ(ActiveChunks(), 0) << "every chunk went back to its pool";
}

TEST_F(CurrencyChunksManagerTest, ChunksLeaveEveryIntervalOfRealTimeAndLandAfterTheirFlight) {
  auto* chunks = MakeChunks(gems);
  Record(gemsPocket);
  // With the time scale at zero, anything timed on game time would stand still, so spawns and
  // landings seen below must run on real time.
  player_->SetTimeScale(0.0f);
  const double t0 = player_->RealtimeExact();
  CreditGems(5);
  Frames(36);  // 0.72 s: in the air, none landed
  ASSERT_EQ(spawns.size(), 5u);
  // The interval of 0.08 s is four frames, so the five chunks leave at 0, 0.08, 0.16, 0.24 and
  // 0.32 s, the first one with the credit itself.
  for (std::size_t i = 0; i < spawns.size(); ++i) EXPECT_NEAR(spawns[i] - t0, 0.08 * static_cast<double>(i), 1e-6);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(ActiveChunks(), 5);
  Frames(2);  // 0.76 s: the first has landed
  EXPECT_EQ(steps, (std::vector<double>{1}));
  // The chunk shows its size in the currency's colour and stands where it landed.
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), 10);
}

TEST_F(CurrencyChunksManagerTest, AChunkCarriesItsSizeAndTheCurrencysLook) {
  gems->TextColor = {0.0f, 1.0f, 0.0f, 1.0f};
  MakeChunks(gems);
  CreditGems(4);
  // After one frame only the first of the four chunks has left, so the search below can find just
  // one active chunk. A credit of 4 splits into chunks of 1, hence the text.
  Frames(1);
  engine::GameObject* chunk = nullptr;
  for (engine::Transform* child : overlay->GetTransform()->children()) {
    if (child->GetGameObject()->activeSelf() && child->GetGameObject()->GetComponent<zindle::CurrencyChunk>()) {
      chunk = child->GetGameObject();
    }
  }
  ASSERT_NE(chunk, nullptr);
  auto* c = chunk->GetComponent<zindle::CurrencyChunk>();
  EXPECT_EQ(c->Value->text(), "1");
  EXPECT_EQ(c->Value->color(), gems->TextColor);
  EXPECT_EQ(c->Icon->sprite(), "gem_normal");
  EXPECT_GT(c->Icon->color().a, 0.0f);
  EXPECT_LT(c->Icon->color().a, 0.2f) << "fading in over half a second";
  // Sixty frames are 1.2 s, well past the landing after about 0.75 s, so the chunk must stand on
  // the counter.
  Frames(60);
  EXPECT_NEAR(glm::length(chunk->GetTransform()->position() - counter->GetTransform()->position()), 0.0f, 1e-3f);
}

TEST_F(CurrencyChunksManagerTest, FractionalCreditsEndOnTheBalance) {
  auto* chunks = MakeChunks(coins);
  Record(coinsPocket);
  // The whole part, 2, flies as two chunks of 1, and the 0.9 left over lands with the second,
  // giving steps of 1 and 1.9. The second is compared with a tolerance because 0.9 has no exact
  // binary form.
  CreditCoins(2.9);
  Settle(chunks);
  ASSERT_EQ(steps.size(), 2u) << "whole units fly, the rest joins the last chunk";
  EXPECT_EQ(steps[0], 1.0);
  EXPECT_NEAR(steps[1], 1.9, 1e-9);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), coinsPocket->Value());

  steps.clear();
  spawns.clear();
  CreditCoins(0.5);
  EXPECT_EQ(steps, (std::vector<double>{0.5})) << "nothing flies: the rest lands at once";
  EXPECT_TRUE(spawns.empty());

  steps.clear();
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 12.25), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  EXPECT_EQ(steps, (std::vector<double>{12.25})) << "without a start position, at once and whole";
  EXPECT_TRUE(spawns.empty());
  // Seven overlapping credits from 0.1 to 6.1, 21.7 together. Adding such fractions in a different
  // order can round differently, yet the counter must end on the balance to within a few units in
  // the last place.
  for (int i = 0; i < 7; ++i) CreditCoins(0.1 + i);
  Settle(chunks);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), coinsPocket->Value());
}

TEST_F(CurrencyChunksManagerTest, SpendsDropOneChunkAndLeaveTheDisplayValueToTheCaller) {
  auto* chunks = MakeChunks(coins);
  Record(coinsPocket);
  auto entry = currency->SpendCurrencySilent(zindle::CurrencyAmountDouble(coins, 30.5), DirtyFlag::OnEndOfFrame);
  // The caller moves the display value here, from 100 to 69.5. The Animate call after it may only
  // add the falling chunk, or the spend would be counted twice.
  entry.ApplyToDisplayValue();
  entry.Animate(glm::vec3(0.0f), 0.0f);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(ActiveChunks(), 1);
  EXPECT_EQ(steps, (std::vector<double>{-30.5})) << "moved once, by the caller";
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 69.5);
  Settle(chunks);
  EXPECT_EQ(ActiveChunks(), 0);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 69.5);

  // A change of zero and a fractional spend show a chunk of 0.
  for (double change : {0.0, -0.5}) {
    spawns.clear();
    // Called directly, without any change to the wallet. The first argument is the new value; the
    // counter staying at 69.5 shows that the manager copies neither this 100 nor the change into
    // it.
    chunks->OnCurrencyChanged(100.0, change, glm::vec3(0.0f), coins);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(ActiveChunks(), 1);
    Settle(chunks);
  }
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 69.5);
}

TEST_F(CurrencyChunksManagerTest, ASpendChunkFallsFromTheCounterAndFades) {
  auto* chunks = MakeChunks(gems);
  // This overload takes the new value and the change, 5 - 4 = 1, then the definition ahead of the
  // position. No position is given, and the chunk starts at the counter.
  chunks->OnCurrencyChanged(1, -4, gems, std::nullopt);
  engine::GameObject* chunk = nullptr;
  for (engine::Transform* child : overlay->GetTransform()->children()) {
    if (child->GetGameObject()->activeSelf() && child->GetGameObject()->GetComponent<zindle::CurrencyChunk>()) chunk = child->GetGameObject();
  }
  ASSERT_NE(chunk, nullptr);
  auto* c = chunk->GetComponent<zindle::CurrencyChunk>();
  EXPECT_EQ(c->Value->text(), "-4");
  EXPECT_EQ(c->Icon->sprite(), "gem_normal") << "the definition form passes its currency";
  EXPECT_EQ(chunk->GetTransform()->position(), counter->GetTransform()->position());
  Frames(50);  // 1 s: fallen and faded
  // The counter stands at a height of 20 and the chunk falls 100 units from there.
  EXPECT_NEAR(chunk->GetTransform()->position().y, 20.0f - 100.0f, 1e-3f);
  EXPECT_NEAR(c->Icon->color().a, 0.0f, 1e-6f);
  EXPECT_NEAR(c->Value->color().a, 0.0f, 1e-6f);
  EXPECT_TRUE(chunk->activeSelf()) << "a pause before it goes back";
  // Thirteen more frames bring the total to 1.26 s, by which time the pause is over and the pool
  // has the chunk back.
  Frames(13);
  EXPECT_FALSE(chunk->activeSelf());
}

TEST_F(CurrencyChunksManagerTest, OverlappingCreditsEndOnTheSum) {
  auto* chunks = MakeChunks(gems);
  // The 25 needs eight chunks, the last leaving after 0.56 s. The other credits come at 0.1 s and
  // 0.16 s, so their chunks mix with the first ones.
  CreditGems(25);
  Frames(5);
  CreditGems(19);
  Frames(3);
  CreditGems(7);
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), 5 + 25 + 19 + 7);
}

TEST_F(CurrencyChunksManagerTest, RequestsWhileHiddenAreNeitherShownNorCounted) {
  auto* chunks = MakeChunks(gems);
  chunks->OnHideView(nullptr);
  // Hiding drops the link to the pocket, so the credit that follows changes the real value but
  // finds no manager to show it.
  EXPECT_EQ(chunks->CurrencyPocket(), nullptr);
  CreditGems(10);
  Frames(60);
  EXPECT_TRUE(spawns.empty());
  EXPECT_EQ(gemsPocket->DisplayValue(), 5);
  chunks->OnShowView(nullptr);
  CreditGems(2);
  Settle(chunks);
  // Only the 2 credited after showing again is added, 5 + 2. The manager adds amounts and does not
  // catch up with the real value, which also holds the 10 from before.
  EXPECT_EQ(gemsPocket->DisplayValue(), 7);
}

TEST_F(CurrencyChunksManagerTest, ChunksInTheAirStillLandWhenTheManagerIsHidden) {
  auto* chunks = MakeChunks(gems);
  CreditGems(10);
  // At 0.2 s chunks have left but none has landed. Hiding unlinks the manager's pocket, so the
  // landings have to reach the pocket without asking the manager for it.
  Frames(10);
  chunks->OnHideView(nullptr);
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), 15) << "in the pocket the credit came from";
}

TEST_F(CurrencyChunksManagerTest, WithoutAPoolTheCreditLandsAtOnce) {
  // The case without pools has to come first, because the second manager below creates and
  // registers the pool service.
  ASSERT_EQ(zindle::AGame::Service<zindle::GameObjectPools>(), nullptr);
  auto* chunks = MakeChunks(gems, nullptr, "add", false);
  EXPECT_EQ(chunks->AdditionPool(), nullptr) << "no pool service, and none made";
  CreditGems(10);
  EXPECT_TRUE(spawns.empty());
  EXPECT_EQ(gemsPocket->DisplayValue(), 15);

  // Made, and registered, when missing.
  auto* other = MakeChunks(coins, nullptr, "add2");
  EXPECT_NE(other->AdditionPool(), nullptr);
  EXPECT_NE(zindle::AGame::Service<zindle::GameObjectPools>(), nullptr);
}

TEST_F(CurrencyChunksManagerTest, ChunksWithoutARectTransformLandAtOnceAndGoBack) {
  auto* chunks = MakeChunks(gems, plainTemplate);
  Record(gemsPocket);
  CreditGems(3);
  EXPECT_EQ(steps, (std::vector<double>{1})) << "the first chunk cannot fly";
  Settle(chunks);
  EXPECT_EQ(steps, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(gemsPocket->DisplayValue(), 8);
  // Each chunk was taken from the pool and returned at its own spawn, so the pool's full stock of
  // five is back.
  EXPECT_EQ(chunks->AdditionPool()->CountInPool(), 5) << "taken out and put back";
}

TEST_F(CurrencyChunksManagerTest, DisablingMidwayLandsWhatHadNotLeftYet) {
  MakeChunks(gems);
  Record(gemsPocket);
  CreditGems(100);
  Frames(8);  // 0.16 s: three chunks in the air
  ASSERT_EQ(spawns.size(), 3u);
  overlay->GetGameObject()->SetActive(false);
  // The 100 goes out as ten chunks of 10. Those due at 0, 0.08 and 0.16 s are in the air, and the
  // other seven are added as one single step of 70.
  EXPECT_EQ(steps, (std::vector<double>{70})) << "the seven that had not left";
  Frames(60);
  EXPECT_EQ(gemsPocket->DisplayValue(), 105) << "the three in the air land as they arrive";
  // One step for the 70 and one for each of the three flights.
  EXPECT_EQ(steps.size(), 4u);
}

TEST_F(CurrencyChunksManagerTest, DestroyingMidwayLandsEverythingAtOnce) {
  auto* chunks = MakeChunks(gems);
  CreditGems(100);
  Frames(8);
  engine::DestroyImmediate(chunks);
  // Unlike disabling, destroying the manager also lands the 30 still in the air, so the full 100
  // is counted before another frame runs.
  EXPECT_EQ(gemsPocket->DisplayValue(), 105);
  Frames(1);
  EXPECT_EQ(ActiveChunks(), 0) << "the chunks in the air went with the manager";
  // Longer than a flight, so a landing that still came in and counted its amount a second time
  // would show up here.
  Frames(60);
  EXPECT_EQ(gemsPocket->DisplayValue(), 105);
}

TEST_F(CurrencyChunksManagerTest, ADestroyedChunkLandsAtOnce) {
  auto* chunks = MakeChunks(gems);
  Record(gemsPocket);
  CreditGems(2);
  // Only the first of the two chunks is out after one frame; the second leaves at 0.08 s and lands
  // normally.
  Frames(1);
  for (engine::Transform* child : overlay->GetTransform()->children()) {
    if (child->GetGameObject()->activeSelf() && child->GetGameObject()->GetComponent<SpawnRecorder>()) {
      engine::DestroyImmediate(child->GetGameObject());
      // Leaving the loop at once matters: the child list has just lost an element and must not be
      // walked any further.
      break;
    }
  }
  Frames(1);
  EXPECT_EQ(steps, (std::vector<double>{1}));
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), 7);
}

TEST_F(CurrencyChunksManagerTest, ADefinitionOfTheOtherKindIsAnInvalidCast) {
  auto* chunks = MakeChunks<zindle::WalletChunksManager>(gems);
  chunks->SetWalletAndCurrency(currency->GlobalWallet(), gems);
  EXPECT_EQ(chunks->CurrencyPocket(), gemsPocket);
  // Changing the definition alone does not look up the pocket again, so the manager now pairs the
  // gems pocket with the coins definition. The next gems change then fails on the cast between the
  // two kinds.
  chunks->SetCurrencyDefinition(coins);
  EXPECT_EQ(chunks->CurrencyPocket(), gemsPocket) << "the pocket stays the one linked before";
  EXPECT_THROW(CreditGems(3), std::bad_cast);
  // Setting the wallet links again with the current definition, which brings pocket and definition
  // back into agreement.
  chunks->SetWallet(currency->GlobalWallet());
  EXPECT_EQ(chunks->CurrencyPocket(), coinsPocket);
  CreditCoins(3.0);
  Settle(chunks);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 103.0);
}

TEST_F(CurrencyChunksManagerTest, APlainManagerShowsChunksAndMovesNothing) {
  // The null definition is never used, because MakeChunks skips the call that would set it for
  // this type.
  auto* chunks = MakeChunks<zindle::CurrencyChunksManager>(nullptr);
  chunks->OnCurrencyChanged(10, 10, glm::vec3(0.0f), gems);
  Frames(1);
  // The 10 splits into ten chunks of 1, and only the first has left after one frame.
  EXPECT_EQ(spawns.size(), 1u);
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), 5);
}

TEST_F(CurrencyChunksManagerTest, DestroyingOneOfTwoManagersSharingAPoolLeavesTheOtherSafe) {
  auto* first = MakeChunks(gems);
  // The second manager sits on its own object and uses the same pool IDs, so both resolve to one
  // shared pool.
  engine::GameObject* go = engine::GameObject::Create("second");
  go->SetActive(false);
  auto* second = go->AddComponent<GlobalCurrencyChunksManager>();
  second->TweenTarget = counter->GetTransform();
  second->AdditionPoolUniqueID = "add";
  second->AdditionChunkPrefab = chunkTemplate;
  second->SubtractionPoolUniqueID = "sub";
  second->SubtractionChunkPrefab = chunkTemplate;
  go->SetActive(true);
  second->SetCurrencyDefinition(coins);
  second->OnShowView(nullptr);
  EXPECT_EQ(second->AdditionPool(), first->AdditionPool());
  engine::DestroyImmediate(first);
  // The second manager must see the destroyed pool as null. It then behaves as if it had no pool,
  // and the 4 coins land at once: 100 + 4.
  EXPECT_EQ(second->AdditionPool(), nullptr) << "the shared pool went with the first";
  CreditCoins(4.0);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 104.0);
}

}  // namespace
}  // namespace flyin_test
