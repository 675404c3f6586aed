/*
 * Exercises the manager that serves many currencies at once: target, currency, start position and
 * delay come with each call, and each call returns a promise. A credit raises the pocket's display
 * value as its chunks land, while a spend only shows a falling chunk. The promise resolves when
 * the group of chunks is done, or at once when nothing can fly. These calls animate the display
 * alone, so the expected sums start from 5 gems and 100 coins whatever the real balance is.
 * Several tests cut the animation short by disabling, destroying or losing the target, and expect
 * the amount and the promise to be settled all the same.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/flyin/multi_currency_chunks_manager.h"
#include "tests/support/flyin_test_support.h"

namespace flyin_test {
namespace {

using zindle::GlobalMultiCurrencyChunksManager;
using Promise = zindle::MultiCurrencyChunksManager::DefinitionPromise;

const glm::vec3 kFrom{-5.0f, 0.0f, 0.0f};

class MultiCurrencyChunksManagerTest : public FlyinTest {
 protected:
  void SetUp() override {
    FlyinTest::SetUp();
    MakeCurrency();
  }

  // Passing false for show leaves the manager as it is before its first view. No target or
  // currency is set here, since both arrive with each call.
  GlobalMultiCurrencyChunksManager* MakeChunks(bool show = true, engine::Template* additions = nullptr) {
    engine::GameObject* go = overlay->GetGameObject();
    go->SetActive(false);
    auto* m = go->AddComponent<GlobalMultiCurrencyChunksManager>();
    m->AdditionPoolUniqueID = "madd";
    m->AdditionChunkPrefab = additions != nullptr ? additions : displayChunkTemplate;
    m->SubtractionPoolUniqueID = "msub";
    m->SubtractionChunkPrefab = chunkTemplate;
    go->SetActive(true);
    if (show) m->OnShowView(nullptr);
    return m;
  }

  engine::Transform* Target() const { return counter->GetTransform(); }

};

// The expected steps when the remainder is spread out instead of joining the last chunk. For 25,
// ten chunks of 2 leave 5 over, and the first five chunks take one each: 5 x 3 + 5 x 2. For 19,
// ten chunks of 1 leave 9 over: 9 x 2 + 1.
struct EvenSplitCase {
  int change;
  std::vector<double> chunks;
};

TEST_F(MultiCurrencyChunksManagerTest, SplitsACreditEvenlyAndResolvesWhenTheLastChunkIsCounted) {
  const std::vector<EvenSplitCase> cases = {
      {1, {1}},
      {7, Repeat(7, 1)},
      {19, Join(Repeat(9, 2), {1})},
      {25, Join(Repeat(5, 3), Repeat(5, 2))},
      {100, Repeat(10, 10)},
  };
  auto* chunks = MakeChunks();
  Record(gemsPocket);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    steps.clear();
    const int start = gemsPocket->DisplayValue();
    // Starts at a value the counter cannot show here, so a callback that never ran would fail the
    // comparison below.
    int shownWhenResolved = -1;
    Promise promise = chunks->AnimateCurrency(c.change, Target(), gems, kFrom, 0.0f);
    // The callback writes to a local by reference, so the flights must finish within this pass of
    // the loop; Settle below sees to that.
    promise.Then([&](zindle::ABaseCurrencyDefinition* d) {
      EXPECT_EQ(d, gems);
      shownWhenResolved = gemsPocket->DisplayValue();
    });
    EXPECT_FALSE(promise.IsResolved());
    Settle(chunks);
    EXPECT_EQ(steps, c.chunks);
    EXPECT_EQ(gemsPocket->DisplayValue(), start + c.change);
    ASSERT_TRUE(promise.IsResolved());
    // For the credit of 100 the callback sees start + 90: nine chunks of 10 are on the counter and
    // the tenth is about to be added.
    EXPECT_EQ(shownWhenResolved, start + c.change - static_cast<int>(c.chunks.back()))
        << "the group counts the last chunk before its amount is added";
  }
}

TEST_F(MultiCurrencyChunksManagerTest, WaitsItsDelayAndSpawnsOnRealTimeWhileTheGameStandsStill) {
  auto* chunks = MakeChunks();
  // Frames and waits of binary-exact lengths, so that every due time falls on a frame.
  player_->SetManualDelta(1.0f / 64.0f);
  chunks->TimeIntervalBetweenChunks = 0.125f;
  player_->SetTimeScale(0.0f);
  const double t0 = player_->RealtimeExact();
  chunks->AnimateCurrency(10, Target(), gems, kFrom, 1.0f);
  // One frame short of the delay, so nothing may have left; the next frame brings the first chunk.
  Frames(63);
  EXPECT_TRUE(spawns.empty());
  Frames(1);
  EXPECT_EQ(spawns.size(), 1u);
  // The nine remaining chunks come 8 frames apart, the last at 2.125 s.
  Frames(8 * 9);
  ASSERT_EQ(spawns.size(), 10u);
  for (std::size_t i = 0; i < spawns.size(); ++i) EXPECT_DOUBLE_EQ(spawns[i] - t0, 1.0 + 0.125 * static_cast<double>(i));
  Settle(chunks);
  EXPECT_EQ(gemsPocket->DisplayValue(), 15);
}

TEST_F(MultiCurrencyChunksManagerTest, AChunkShowsItsSizeInTheCurrencysDisplay) {
  auto* chunks = MakeChunks();
  chunks->AnimateCurrency(30, Target(), coins, kFrom, 0.0f);
  // No frame runs before this search: with no delay the first chunk leaves inside the call, so it
  // is still at its start position and fully transparent. The 30 coins make ten chunks of 3.
  engine::GameObject* chunk = nullptr;
  for (engine::Transform* child : overlay->GetTransform()->children()) {
    if (child->GetGameObject()->activeSelf() && child->GetGameObject()->GetComponent<zindle::CurrencyDisplay>()) {
      chunk = child->GetGameObject();
    }
  }
  ASSERT_NE(chunk, nullptr);
  auto* display = chunk->GetComponent<zindle::CurrencyDisplay>();
  EXPECT_EQ(display->TextField->text(), "3");
  EXPECT_EQ(display->CurrencyDefinition(), coins);
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_normal");
  EXPECT_EQ(display->CurrencyImage->color().a, 0.0f) << "faded in from nothing";
  EXPECT_NEAR(glm::length(chunk->GetTransform()->position() - kFrom), 0.0f, 1e-4f);
  Settle(chunks);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 130.0);
}

TEST_F(MultiCurrencyChunksManagerTest, WithoutAStartPositionTheCreditLandsAtOnceAndThePromiseIsResolved) {
  auto* chunks = MakeChunks();
  Promise promise = chunks->AnimateCurrency(12, Target(), coins, std::nullopt, 0.0f);
  // Resolved before the call returns, so a caller attaching a callback afterwards must expect it
  // to run immediately.
  EXPECT_TRUE(promise.IsResolved());
  EXPECT_EQ(promise.Value(), coins);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 112.0);
  EXPECT_TRUE(spawns.empty());
}

TEST_F(MultiCurrencyChunksManagerTest, ASpendShowsOneChunkMovesNothingAndResolvesWhenItIsGone) {
  auto* chunks = MakeChunks();
  Record(gemsPocket);
  Promise promise = chunks->AnimateCurrency(-3, Target(), gems, kFrom, 0.0f);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_FALSE(promise.IsResolved());
  Frames(60);  // 1.2 s: appear 0.3, stop 0.5, fall 0.3, then a pause of 0.2
  EXPECT_FALSE(promise.IsResolved());
  // The four phases add up to 1.3 s. Sixty frames end at 1.2 s, inside the last pause, and six
  // more reach 1.32 s, when the chunk is back and the promise resolves.
  Frames(6);
  EXPECT_TRUE(promise.IsResolved());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(ActiveChunks(), 0);

  Promise zero = chunks->AnimateCurrencySpend(0, Target(), gems);
  EXPECT_TRUE(static_cast<bool>(zero));
  EXPECT_EQ(spawns.size(), 2u) << "a change of zero is a spend chunk of 0";
  // The spend form turns down a positive change with an empty promise, so callers have to test the
  // promise before relying on it to resolve. The spawn count shows that zero still counts as a
  // spend.
  EXPECT_FALSE(static_cast<bool>(chunks->AnimateCurrencySpend(5, Target(), gems))) << "no promise for a credit";
  Settle(chunks);
  EXPECT_TRUE(zero.IsResolved());
  EXPECT_EQ(gemsPocket->DisplayValue(), 5);
}

TEST_F(MultiCurrencyChunksManagerTest, ASpendChunkStopsBelowTheTargetThenFalls) {
  auto* chunks = MakeChunks();
  chunks->AnimateCurrency(-7, Target(), gems, kFrom, 0.0f);
  engine::GameObject* chunk = nullptr;
  for (engine::Transform* child : overlay->GetTransform()->children()) {
    if (child->GetGameObject()->activeSelf() && child->GetGameObject()->GetComponent<zindle::CurrencyChunk>()) chunk = child->GetGameObject();
  }
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->GetComponent<zindle::CurrencyChunk>()->Value->text(), "-7");
  Frames(20);  // 0.4 s: stopped
  // The stop lies 2 units below the target's height of 20, and the fall then covers 5 more.
  EXPECT_NEAR(chunk->GetTransform()->position().y, 20.0f - 2.0f, 1e-4f);
  // Position and fade are read at 1.12 s, after the fall ends at 1.1 s and before the chunk
  // returns to its pool at 1.3 s.
  Frames(36);  // 1.12 s: past a + s + fall
  EXPECT_NEAR(chunk->GetTransform()->position().y, 20.0f - 2.0f - 5.0f, 1e-4f);
  EXPECT_NEAR(chunk->GetComponent<zindle::CurrencyChunk>()->Icon->color().a, 0.0f, 1e-6f);
  Settle(chunks);
}

TEST_F(MultiCurrencyChunksManagerTest, FractionalCreditsEndOnTheBalance) {
  auto* chunks = MakeChunks();
  Record(coinsPocket);
  Promise promise = chunks->AnimateCurrency(2.9, Target(), coins, kFrom, 0.0f);
  Settle(chunks);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], 1.0);
  EXPECT_NEAR(steps[1], 1.9, 1e-9);
  EXPECT_TRUE(promise.IsResolved());

  steps.clear();
  // With a whole part of zero there is nothing to send, so the 0.4 is added and the promise
  // resolved within the call.
  Promise small = chunks->AnimateCurrency(0.4, Target(), coins, kFrom, 0.0f);
  EXPECT_TRUE(small.IsResolved()) << "no chunk flies";
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_NEAR(steps[0], 0.4, 1e-9);

  Promise spend = chunks->AnimateCurrency(-0.5, Target(), coins, kFrom, 0.0f);
  EXPECT_FALSE(spend.IsResolved()) << "a spend chunk of 0";
  Settle(chunks);
  EXPECT_TRUE(spend.IsResolved());
  EXPECT_EQ(steps.size(), 1u) << "the spend moved nothing";
  // 100 + 2.9 + 0.4; the spend of 0.5 left no trace on the counter.
  EXPECT_NEAR(coinsPocket->DisplayValue(), 103.3, 1e-9);
}

TEST_F(MultiCurrencyChunksManagerTest, OverlappingCreditsEndOnTheSumAndAllSettle) {
  auto* chunks = MakeChunks();
  std::vector<Promise> promises;
  promises.push_back(chunks->AnimateCurrency(25, Target(), gems, kFrom, 0.0f));
  Frames(3);
  // This credit waits 0.1 s while the first is still sending chunks, and the coins start alongside
  // them. Each call keeps its own group and promise, so none may settle or lose another's amount.
  promises.push_back(chunks->AnimateCurrency(19, Target(), gems, kFrom, 0.1f));
  promises.push_back(chunks->AnimateCurrency(40, Target(), coins, kFrom, 0.0f));
  Frames(4);
  promises.push_back(chunks->AnimateCurrency(-2, Target(), gems, kFrom, 0.0f));
  Settle(chunks);
  for (const auto& p : promises) EXPECT_TRUE(p.IsResolved());
  // The spend of 2 is absent from the sum, because spends move no display value.
  EXPECT_EQ(gemsPocket->DisplayValue(), 5 + 25 + 19);
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 140.0);
}

TEST_F(MultiCurrencyChunksManagerTest, BeforeItWasEverShownACreditLandsAtOnceAndSettles) {
  auto* chunks = MakeChunks(false);
  // The start position and the delay of 0.5 s are both passed over: a manager that was never shown
  // adds the 20 at once. The spend after it has nothing to add and simply resolves.
  Promise credit = chunks->AnimateCurrency(20, Target(), gems, kFrom, 0.5f);
  EXPECT_TRUE(credit.IsResolved());
  EXPECT_EQ(gemsPocket->DisplayValue(), 25);
  Promise spend = chunks->AnimateCurrency(-20, Target(), gems, kFrom, 0.0f);
  EXPECT_TRUE(spend.IsResolved());
  EXPECT_TRUE(spawns.empty());
  EXPECT_EQ(gemsPocket->DisplayValue(), 25);
}

TEST_F(MultiCurrencyChunksManagerTest, DisablingDuringTheDelayOrMidwayLandsAndSettles) {
  auto* chunks = MakeChunks();
  Promise waiting = chunks->AnimateCurrency(10, Target(), gems, kFrom, 1.0f);
  Promise flying = chunks->AnimateCurrency(100, Target(), coins, kFrom, 0.0f);
  Frames(8);
  // At 0.16 s the gems are still in their delay, so all 10 land now. Of the coins, 30 are in the
  // air and the other 70 land now; that promise stays open until the flights end.
  overlay->GetGameObject()->SetActive(false);
  EXPECT_TRUE(waiting.IsResolved());
  EXPECT_EQ(gemsPocket->DisplayValue(), 15);
  EXPECT_FALSE(flying.IsResolved()) << "three chunks are still in the air";
  Frames(60);
  EXPECT_TRUE(flying.IsResolved());
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 200.0);
}

TEST_F(MultiCurrencyChunksManagerTest, DestroyingMidwayLandsEverythingAndSettles) {
  auto* chunks = MakeChunks();
  Promise credit = chunks->AnimateCurrency(100, Target(), coins, kFrom, 0.0f);
  Frames(8);
  Promise spend = chunks->AnimateCurrency(-5, Target(), coins, kFrom, 0.0f);
  // Cuts off three coin chunks in flight, seven that had not left and one spend chunk. The counter
  // must reach 200 and not 195, and both promises must resolve before the call returns.
  engine::DestroyImmediate(chunks);
  EXPECT_TRUE(credit.IsResolved());
  EXPECT_TRUE(spend.IsResolved());
  EXPECT_DOUBLE_EQ(coinsPocket->DisplayValue(), 200.0);
  Frames(1);
  EXPECT_EQ(ActiveChunks(), 0);
}

TEST_F(MultiCurrencyChunksManagerTest, ChunksWithoutARectTransformAreCountedAtOnce) {
  auto* chunks = MakeChunks(true, plainTemplate);
  Promise promise = chunks->AnimateCurrency(3, Target(), gems, kFrom, 0.0f);
  // Without a flight each chunk counts as soon as it leaves, so 0.4 s is enough for all three, and
  // the pool has its stock of 15 back.
  Frames(20);
  EXPECT_TRUE(promise.IsResolved());
  EXPECT_EQ(gemsPocket->DisplayValue(), 8);
  EXPECT_EQ(chunks->AdditionPool()->CountInPool(), 15);
}

TEST_F(MultiCurrencyChunksManagerTest, ALostTargetLandsTheRestAtOnce) {
  auto* chunks = MakeChunks();
  engine::RectTransform* moving = engine::RectTransform::Create("moving", overlay->GetTransform());
  Promise promise = chunks->AnimateCurrency(10, moving->GetTransform(), gems, kFrom, 0.0f);
  Frames(4);
  // The target goes after 0.08 s, before any landing. Both the chunks in the air and those yet to
  // leave must still be counted, or the promise would never resolve.
  engine::DestroyImmediate(moving->GetGameObject());
  Settle(chunks);
  EXPECT_TRUE(promise.IsResolved());
  EXPECT_EQ(gemsPocket->DisplayValue(), 15);
}

TEST_F(MultiCurrencyChunksManagerTest, TheGlobalManagerNeedsACurrencyOfAKnownKind) {
  auto* chunks = MakeChunks();
  // A try block instead of a throw check, because the message matters too: it has to name the
  // problem and the argument. The error comes even without a start position, since the global
  // manager needs the currency to find the pocket.
  try {
    chunks->AnimateCurrency(5, Target(), nullptr, std::nullopt, 0.0f);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("unknown currency type"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("currencyDefinition"), std::string::npos);
  }
  // A plain manager moves nothing and needs nothing.
  zindle::MultiCurrencyChunksManager* plain =
      engine::GameObject::Create("plain")->AddComponent<zindle::MultiCurrencyChunksManager>();
  EXPECT_TRUE(plain->AnimateCurrency(5, Target(), nullptr, std::nullopt, 0.0f).IsResolved());
}

TEST_F(MultiCurrencyChunksManagerTest, AServiceRegisteredAfterTheManagerWokeIsFoundWhenNeeded) {
  // SetUp has already made a currency manager, so it is removed to let the chunk manager wake
  // without one. From here on gemsPocket belongs to a destroyed manager and must not be read; the
  // check below fetches the pocket from the new one.
  engine::DestroyImmediate(currency->GetGameObject());
  auto* chunks = MakeChunks();
  currency = MakeManager({coins, gems});
  chunks->AnimateCurrency(5, Target(), gems, std::nullopt, 0.0f);
  EXPECT_EQ(currency->GetIntCurrencyPocket("gems")->DisplayValue(), 10);
}

}  // namespace
}  // namespace flyin_test
