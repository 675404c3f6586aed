// Collectables on the physics: coins laid along the stage's expected shot and picked up by the
// ball passing through them, the unclaimed coin count across replays and restarts, and gifts that
// open one gift window per level however often the level is played again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pools/game_object_pools.h"
#include "core/pools/pooled_objects.h"
#include "gameplay/ball/ball_controller.h"
#include "gameplay/collectables/coin.h"
#include "gameplay/collectables/coin_collector.h"
#include "gameplay/collectables/collectable_item.h"
#include "gameplay/collectables/collectable_kinds.h"
#include "gameplay/collectables/gift_collectable.h"
#include "gameplay/collectables/prefab_spawners.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/level_loader.h"
#include "gameplay/save/campaign_data_so.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/resources.h"
#include "platform/physics/physics.h"
#include "platform/serialization/serializer.h"
#include "tests/gameplay/root/root_test_support.h"

namespace {

using namespace zindle;

// One stage with three coins along the expected shot and one gift at the stage's origin, just
// below the ball's start at y 0.5, so a flight meets the gift first. The object names and the
// stage name are used as lookup paths by Coins() and Gift(), and the gift is the second entry in
// "Objects", which the malformed-file test relies on.
constexpr const char* kLevel = R"({"guid": "coins-1", "name": "Coins", "Stages": [{"name": "Stage 1",
  "BallOrigin": {"position": {"x": 0, "y": 0.5, "z": 0}},
  "LeftTarget": {"position": {"x": -3, "y": 1, "z": 20}},
  "RightTarget": {"position": {"x": 3, "y": 1, "z": 20}},
  "ExpectedShotAim": 0.25, "ShotHeight": 0.2,
  "BoundingVolume": {"center": {"x": 0, "y": 0, "z": 10}, "size": {"x": 30, "y": 20, "z": 30}},
  "Objects": [
    {"$type": "CoinsAlongShot", "name": "coins", "Count": 3, "AmplitudeSide": 2},
    {"$type": "GiftBox", "name": "gift", "transform": {"position": {"x": 0, "y": 0, "z": 0}}}
  ]}]})";

// Plays collectables end to end: LoadLevel builds the stage and lets the spawners fill it from the
// pools, FlyAlongExpectedShot carries a ball through the items, and ShotResult, ReplayStage and
// RestartLevel raise the events that end or repeat a shot. Outcomes show in the shared variables,
// the save data, the mixer's history and the pool counts. The pools, the collector and the level
// manager's variables are set up before a level is loaded, because spawned items depend on them.
class CollectablesTest : public roottest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    engine::AudioMixer::ResetShared();
    ZindleGame::CreateInstance();
    LoadSaveData();
    // A frame advances exactly one fixed step, so moving the ball once per frame gives physics a
    // look at each position.
    player->SetManualDelta(engine::Player::kFixedDeltaTime);
    RegisterCollectableKinds();

    auto* coin = engine::Resources::RegisterTemplate("Pooled/Coin", [](engine::GameObject& go) { MakeCoin(go, 0.5f); });
    auto* gift = engine::Resources::RegisterTemplate("Pooled/Gift", [](engine::GameObject& go) { MakeGift(go, 0.75f); });
    // The pool names have to match the ids the level objects ask for, as "Coins" and "Gifts" are
    // not spelled out in the level text.
    ZindleGame::SpawnPools()->CreatePool("Coins", coin, 0, false, nullptr);
    ZindleGame::SpawnPools()->CreatePool("Gifts", gift, 0, false, nullptr);

    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    go->SetActive(false);
    manager = go->AddComponent<LevelManager>();
    manager->_currentLevelIndex = &levelIndex;
    manager->_isShotInProgress = &shotInProgress;
    manager->SetEnabled(false);  // only its shared state is wanted
    go->SetActive(true);

    engine::GameObject* counter = engine::GameObject::Create("CoinCollector");
    // Inactive until both variables are assigned, so the collector never becomes active without
    // the count and stage it works on.
    counter->SetActive(false);
    collector = counter->AddComponent<CoinCollector>();
    collector->UnclaimedCollectedCoins = &unclaimed;
    collector->CurrentStage = &currentStage;
    counter->SetActive(true);

    // Stands in for the real window: it counts the openings, and the checks inside run at each
    // opening, so a gift opened with a skin or as already opened fails any test that causes it.
    GiftCollectable::SetGiftWindowOpener([this](bool preOpened, SkinDefinition* skin) {
      EXPECT_FALSE(preOpened);
      EXPECT_EQ(skin, nullptr);
      ++giftWindows;
    });
  }
  void TearDown() override {
    RootTest::TearDown();
    // The registered kinds are global, so they are dropped here and do not leak into later tests.
    engine::json::TypeRegistry::Reset();
    engine::AudioMixer::ResetShared();
  }

  // Parses the text, instantiates its template and makes the first stage current. The stage is set
  // before the step, so items placed in that frame already find it.
  Stage* LoadLevel(const std::string& text = kLevel) {
    auto data = std::make_shared<const LevelData>(LevelLoader::ParseLevel(text, "coins.json"));
    levelRoot = engine::Instantiate(LevelLoader::RegisterLevel(data, "coins.json").TemplatePath);
    Stage* stage = levelRoot->GetComponent<Level>()->Stages[0].Get();
    currentStage.SetValue(engine::Ref<Stage>(stage));
    player->Step();  // the spawners place their objects before their first frame
    return stage;
  }

  // Looks the spawner up by path each time, so it stays right when a test loads a level, but it
  // needs the names used in the level text.
  PrefabsAlongShotTrajectory* Coins() const {
    return levelRoot->GetTransform()->Find("Stage 1/coins")->GetGameObject()->GetComponent<PrefabsAlongShotTrajectory>();
  }
  SinglePrefabSpawner* Gift() const {
    return levelRoot->GetTransform()->Find("Stage 1/gift")->GetGameObject()->GetComponent<SinglePrefabSpawner>();
  }

  // A kinematic ball carried along the stage's expected shot, one physics step per frame.
  void FlyAlongExpectedShot() {
    // The ball is made on the first flight and reused by later ones. It is kinematic, so only
    // SetPosition moves it and gravity cannot pull it off the curve.
    if (ball == nullptr) {
      engine::GameObject* go = engine::GameObject::Create("Ball");
      go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      go->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
      go->AddComponent<BallController>();
      ball = go->GetTransform();
    }
    // A copy of the curve, so the path does not depend on the spawner while its coins are being
    // collected.
    const ShotCurve curve = *Coins()->Curve();
    shotInProgress.SetValue(true);
    // Visits 101 points from t = 0 to t = 1. The coins at 0.1, 0.5 and 0.9 are met at i = 10, 50
    // and 90.
    for (int i = 0; i <= 100; ++i) {
      ball->SetPosition(curve.Evaluate(static_cast<float>(i) / 100.0f));
      player->Step();
    }
  }

  // Lowers the in-progress flag before raising the result, so handlers of the result see the shot
  // as over.
  void ShotResult(bool success) {
    shotInProgress.SetValue(false);
    ZindleGame::EventAggregator()->Trigger(EventShotResult(currentStage.Value().Get(), levelIndex.Value(), 0, success, false));
  }
  // The level manager's replay of the stage (a continue), and its level restart.
  void ReplayStage() { ZindleGame::EventAggregator()->Trigger(EventResetStage(currentStage.Value().Get())); }
  // Replay first, then restart: the reset takes back what the current stage gave, and the restart
  // event clears the rest of the count.
  void RestartLevel() {
    ReplayStage();
    ZindleGame::EventAggregator()->Trigger(EventLevelRestarted{});
  }

  // Counts matching records in the mixer's history, which shows that a sound was played once per
  // item and not once per contact frame.
  int Played(const std::string& group) const {
    int n = 0;
    for (const auto& record : engine::AudioMixer::Shared().History()) n += record.group == group ? 1 : 0;
    return n;
  }

  // Any level but the first: at index 0 the gift goes at its first appearance, as a later test
  // shows.
  IntVariable levelIndex{"CurrentLevelIndex", 3};
  BoolVariable shotInProgress{"IsShotInProgress", false};
  IntVariable unclaimed{"UnclaimedCoins", 0};
  StageVariable currentStage{"CurrentStage"};
  LevelManager* manager = nullptr;
  CoinCollector* collector = nullptr;
  engine::GameObject* levelRoot = nullptr;
  engine::Transform* ball = nullptr;
  int giftWindows = 0;
};

// ---- placing ----

TEST_F(CollectablesTest, CoinsAreLaidAlongTheStagesExpectedShot) {
  Stage* stage = LoadLevel();
  PrefabsAlongShotTrajectory* coins = Coins();
  ASSERT_EQ(coins->Instances.size(), 3u);
  const ShotCurve* curve = coins->Curve();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->Origin(), stage->BallOrigin->position());
  EXPECT_NE(curve->AmplitudeSide(), 0.0f) << "the stage's aim bends the expected shot";
  // Three coins share the stretch from 0.1 to 0.9 evenly, which puts them 0.4 apart.
  const float ts[] = {0.1f, 0.5f, 0.9f};
  for (int k = 0; k < 3; ++k) {
    const glm::vec3 at = coins->Instances[static_cast<std::size_t>(k)]->GetTransform()->position();
    EXPECT_LT(glm::length(at - curve->Evaluate(ts[k])), 1e-4f) << k;
    // Coins hang below their spawner, so they move with the stage and are also reached when the
    // level is destroyed.
    EXPECT_EQ(coins->Instances[static_cast<std::size_t>(k)]->GetTransform()->parent(), coins->GetTransform());
  }
}

TEST_F(CollectablesTest, OffsetsAreTakenInTheShotsFrameAndAFixedHeightOverridesAll) {
  LoadLevel();
  PrefabsAlongShotTrajectory* coins = Coins();
  const ShotCurve curve = *coins->Curve();
  coins->Count = 1;
  coins->StartFrom = 0.3f;
  coins->Offset = glm::vec3(1.0f, 0.5f, 0.0f);
  // Calling it again re-lays the coins already out: one is kept and moved to t = 0.3, the other
  // two are handed back.
  coins->SetupPositions();
  ASSERT_EQ(coins->Instances.size(), 1u) << "the surplus goes back to the pool";
  const glm::vec3 p = curve.Evaluate(0.3f);
  // The shot's direction is estimated from a point 0.05 further along the curve, so the frame
  // turns with the shot.
  const glm::vec3 forward = glm::normalize(curve.Evaluate(0.35f) - p);
  const glm::vec3 side = ShotCurve::SideDirection(forward);
  // A positive x offset goes against SideDirection, while y is plain world height. An offset of
  // (1, 0.5, 0) therefore moves the coin one unit against the side direction and half a unit up.
  const glm::vec3 expected = p - side * 1.0f + glm::vec3(0.0f, 0.5f, 0.0f);
  EXPECT_LT(glm::length(coins->Instances[0]->GetTransform()->position() - expected), 1e-4f);

  coins->OverrideHeight = true;
  coins->HeightOverride = 2.0f;
  coins->SetupPositions();
  // Exactly 2, with neither the curve's height nor the 0.5 offset added, because the override is
  // the final word on y.
  EXPECT_EQ(coins->Instances[0]->GetTransform()->position().y, 2.0f);
  // Three coins were laid and one is still out, so two wait in the pool.
  EXPECT_EQ(ZindleGame::SpawnPools()->GetPool("Coins")->CountInPool(), 2);
}

// ---- collecting coins ----

TEST_F(CollectablesTest, TheBallPassingThroughCoinsCollectsEachOnceAndFreshOnesArePlacedNextTime) {
  LoadLevel();
  std::vector<engine::GameObject*> first;
  for (auto& ref : Coins()->Instances) first.push_back(ref.Get());

  FlyAlongExpectedShot();
  EXPECT_EQ(unclaimed.Value(), 3);
  EXPECT_EQ(Played("Coin_Collect"), 3);
  EXPECT_TRUE(Coins()->Instances.empty()) << "collected coins leave the spawner's list";
  EXPECT_EQ(ZindleGame::SpawnPools()->GetPool("Coins")->CountInPool(), 3) << "and go back to their pool";

  // Next stage: the variable changes first, so the finished stage's coins are kept.
  currentStage.SetValue(engine::Ref<Stage>());
  // Moving the stage variable off and back makes the collector start a new stage count. The reset
  // that follows then finds nothing to take back, and the count stays at 3.
  currentStage.SetValue(engine::Ref<Stage>(levelRoot->GetComponent<Level>()->Stages[0].Get()));
  ReplayStage();
  EXPECT_EQ(unclaimed.Value(), 3);
  ASSERT_EQ(Coins()->Instances.size(), 3u);
  for (auto& ref : Coins()->Instances) {
    // Reused coins must come back collectable and active; one still marked as collected would be
    // passed through without effect.
    EXPECT_EQ(ref->GetComponent<Coin>()->State, CollectableState::Collectable);
    EXPECT_TRUE(ref->activeSelf());
  }
}

TEST_F(CollectablesTest, ReplayingAStageTakesBackItsCoinsAndARestartClearsTheCount) {
  LoadLevel();
  // Follows the count through two attempts: 2 + 3 = 5 after the flight, back to 2 on the replay, 5
  // again after the second flight, and 0 after the restart. The first 2 survive a replay because
  // they were not earned in this stage.
  unclaimed.SetValue(2);  // from earlier stages of the level
  FlyAlongExpectedShot();
  EXPECT_EQ(unclaimed.Value(), 5);
  ShotResult(false);
  ReplayStage();  // the continue after a miss plays the same stage again
  EXPECT_EQ(unclaimed.Value(), 2);
  // The stage's own tally has to fall to zero along with the total, or a second replay would
  // subtract the same coins twice.
  EXPECT_EQ(collector->CoinsCollectedInCurrentStage(), 0);

  FlyAlongExpectedShot();
  EXPECT_EQ(unclaimed.Value(), 5);
  RestartLevel();
  EXPECT_EQ(unclaimed.Value(), 0);
}

// ---- gifts ----

TEST_F(CollectablesTest, AGiftIsCollectedOncePerLevelAcrossContinuesAndRestarts) {
  LoadLevel();
  ASSERT_EQ(Gift()->Instances.size(), 1u);
  FlyAlongExpectedShot();
  // Matches the fixture's level index of 3. Recording the claim on contact, not at the result, is
  // what keeps a replay from offering the gift again.
  EXPECT_EQ(SaveData::CampaignData()->GiftLastClaimedInLevel(), 3) << "the claim is recorded at once";
  EXPECT_EQ(Played("Upgrade_Collect"), 1);
  EXPECT_EQ(giftWindows, 0) << "the window waits for the end of the shot";
  ShotResult(false);
  // Opening depends on the shot ending, not on its success.
  EXPECT_EQ(giftWindows, 1) << "a missed shot still opens it";

  ReplayStage();
  EXPECT_TRUE(Gift()->Instances.empty()) << "a continue places no second gift";
  FlyAlongExpectedShot();
  ShotResult(true);
  RestartLevel();
  EXPECT_TRUE(Gift()->Instances.empty()) << "nor does a restart";
  FlyAlongExpectedShot();
  ShotResult(true);
  // Three flights and three results have passed, yet only the first one met a gift.
  EXPECT_EQ(giftWindows, 1);
  EXPECT_EQ(Played("Upgrade_Collect"), 1);

  // The next level has a gift of its own.
  levelIndex.SetValue(4);
  // The record still names level 3, so at index 4 the gift counts as unclaimed and the restart
  // places it.
  RestartLevel();
  EXPECT_EQ(Gift()->Instances.size(), 1u);
}

TEST_F(CollectablesTest, TwoGiftsInOneShotOpenOneWindow) {
  LoadLevel();
  GiftCollectable* a = Gift()->Instances[0]->GetComponent<GiftCollectable>();
  auto* other = engine::GameObject::Create("second gift");
  // A second gift made outside the spawner and its pool. Both are collected by direct calls, so no
  // flight is needed to get two claims into one shot.
  GiftCollectable* b = MakeGift(*other);
  a->Collect();
  b->Collect();
  // The claim waits in state shared by all gifts, which is why two pickups lead to one window.
  EXPECT_TRUE(GiftCollectable::IsClaimPending());
  ShotResult(true);
  EXPECT_EQ(giftWindows, 1);
  EXPECT_FALSE(GiftCollectable::IsClaimPending());
  // A second result with nothing claimed in between; a handler left registered would open another
  // window here.
  ShotResult(true);
  EXPECT_EQ(giftWindows, 1) << "the handler went with the claim";
}

TEST_F(CollectablesTest, AGiftInTheFirstLevelGoesAtItsFirstAppearanceWhileTheRecordHoldsItsDefault) {
  levelIndex.SetValue(0);
  LoadLevel();
  EXPECT_TRUE(Gift()->Instances.empty());
  EXPECT_EQ(ZindleGame::SpawnPools()->GetPool("Gifts")->CountInPool(), 1) << "back in its pool, not destroyed";
}

TEST_F(CollectablesTest, AnythingButTheBallPassesThroughItemsWithoutCollectingThem) {
  LoadLevel();
  engine::GameObject* coin = Coins()->Instances[0].Get();
  // Same body and collider as the test's ball but no BallController, so the missing component is
  // the only thing that sets it apart.
  engine::GameObject* rock = engine::GameObject::Create("rock");
  rock->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  rock->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
  rock->GetTransform()->SetPosition(coin->GetTransform()->position());
  // Several physics steps of full overlap, so the unchanged count is not due to contacts that were
  // yet to be reported.
  player->RunFrames(3);
  EXPECT_EQ(unclaimed.Value(), 0);
  EXPECT_EQ(Coins()->Instances.size(), 3u);
}

TEST_F(CollectablesTest, ALevelThatGoesLeavesItsPoolsSafeToTakeFrom) {
  LoadLevel();
  // The coins are children of the level, so destroying the root reaches them too, and the step
  // lets the destruction finish. The pool must then hand out a live coin and not one that went
  // with the level.
  engine::Destroy(levelRoot);
  player->Step();
  engine::GameObject* coin = ZindleGame::SpawnPools()->GetPool("Coins")->TakeOut();
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_NE(coin->GetComponent<Coin>(), nullptr);
}

// Puts each bad object in the gift's place and expects the loader to throw an error that names the
// file, the object's position in it and the offending field or type.
TEST_F(CollectablesTest, AMalformedCollectableRefusesTheFileNamingThePlace) {
  struct Bad {
    std::string object;
    std::string detail;
  };
  const Bad cases[] = {{R"({"$type": "CoinsAlongShot", "Count": 0})", "Count"},
                       {R"({"$type": "CoinsAlongShot", "PrefabPoolID": ""})", "PrefabPoolID"},
                       {R"({"$type": "GiftBox", "PrefabPoolID": ""})", "PrefabPoolID"},
                       {R"({"$type": "CoinsAlongShot", "StartFrom": "early"})", "number"}};
  for (const Bad& bad : cases) {
    std::string text = kLevel;
    const std::string gift = R"({"$type": "GiftBox", "name": "gift", "transform": {"position": {"x": 0, "y": 0, "z": 0}}})";
    // The gift's text must match the level constant character for character. If find fails,
    // replace throws std::out_of_range and the test stops before the loader is reached.
    text.replace(text.find(gift), gift.size(), bad.object);
    try {
      LevelLoader::ParseLevel(text, "levels/coins.json");
      // Reached only when no exception was thrown, that is, when the bad value was accepted.
      ADD_FAILURE() << bad.object << ": was read";
    } catch (const LevelFileError& e) {
      EXPECT_EQ(e.File(), "levels/coins.json");
      // The replaced object is second in the list, hence index 1.
      EXPECT_NE(e.Place().find("Stages[0].Objects[1]"), std::string::npos) << bad.object << " at " << e.Place();
      EXPECT_NE(e.Detail().find(bad.detail), std::string::npos) << bad.object << ": " << e.Detail();
    }
  }
}

}  // namespace
