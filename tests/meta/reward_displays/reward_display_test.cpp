// Reward displays: the typed template of a reward's kind comes out of the pool named after the
// kind and goes back when hidden or replaced; the frame state is remembered; a multi reward draws
// one nested display per child, shrinking from the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pools/game_object_pools.h"
#include "core/reload/global_data.h"
#include "gameplay/root/zindle_game.h"
#include "meta/reward_displays/reward_display.h"
#include "meta/reward_displays/zindle_gift_reward_display.h"
#include "meta/reward_displays/zindle_multi_reward_display.h"
#include "meta/reward_displays/zindle_skin_reward_display.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "tests/support/reward_test_support.h"

namespace rewarddisplaytest {
namespace {

using zindle::RewardFrameState;

// Writes down each state it is asked to apply.
class RecordingPreset : public zindle::AStatePreset {
 public:
  // The log is borrowed and must outlive the preset. The tests pass the fixture's list, so presets
  // of several spawned objects write into one sequence.
  RecordingPreset(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Apply() override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// A display of currency rewards that writes down what it was handed.
class RecordingCurrencyDisplay : public zindle::AZindleRewardDisplay<zindle::CurrencyRewardInstance> {
 public:
  std::vector<double> shown;

 protected:
  // A null reward is noted as -1, an amount no test uses, so being handed nothing can be told
  // apart from not being called.
  void Apply(zindle::CurrencyRewardInstance* reward) override { shown.push_back(reward != nullptr ? reward->Amount : -1.0); }
};

// SetUp registers a RewardsManager with one template per reward kind and makes it reachable
// through GlobalData; a RewardDisplay on the host object then finds the template for the reward it
// is given. Tests follow this path from outside: they set, hide or show a reward and look at the
// spawned child, at the amounts its display recorded and at the frame states in the shared list.
class RewardDisplayTest : public reward_test::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    auto rewards = std::make_unique<zindle::RewardsManager>();
    // The keys are the type names of reward instances, which also name the pools the spawned
    // objects come from. SpecificSkinGiftRewardInstance is left out on purpose of a test below.
    rewards->RewardPrefabs = {
        {"CurrencyRewardInstance", engine::Resources::RegisterTemplate("Displays/Currency", [this](engine::GameObject& root) {
           root.AddComponent<RecordingCurrencyDisplay>();
           auto* frame = root.AddComponent<zindle::RewardFrameController>();
           frame->DefaultState = std::make_shared<RecordingPreset>(&frames, "default");
           frame->ConsumedState = std::make_shared<RecordingPreset>(&frames, "consumed");
           frame->ClaimableState = std::make_shared<RecordingPreset>(&frames, "claimable");
         })},
        {"GiftRewardInstance",
         engine::Resources::RegisterTemplate("Displays/Gift",
                                             [](engine::GameObject& root) { root.AddComponent<zindle::ZindleGiftRewardDisplay>(); })},
        {"MultiRewardInstance",
         engine::Resources::RegisterTemplate("Displays/Multi",
                                             [](engine::GameObject& root) { root.AddComponent<zindle::ZindleMultiRewardDisplay>(); })},
        // A template of the wrong kind: it says it draws skins.
        {"SkinRewardInstance",
         engine::Resources::RegisterTemplate("Displays/Plain", [](engine::GameObject&) {})},
    };
    // Used for the nested displays of a multi reward. Its pool carries the template's own name,
    // "Displays/Universal", as there is no reward kind to name it after.
    rewards->UniversalRewardDisplay = engine::Resources::RegisterTemplate(
        "Displays/Universal", [](engine::GameObject& root) { root.AddComponent<zindle::RewardDisplay>(); });
    auto* manager = engine::Resources::RegisterAsset("RewardsManager", std::move(rewards));
    // The id registered for the type has to match the id of the entry in the GlobalData list
    // below, since this name ties the type to its asset.
    zindle::GlobalData::RegisterTypeId<zindle::RewardsManager>("RewardsManager");
    auto data = std::make_unique<zindle::GlobalData>();
    data->RegisteredScriptableObjectList = std::vector<zindle::GlobalData::RegisteredScriptableObjectData>{
        {{"RewardsManager", ""}, engine::Ref<engine::ScriptableObject>(manager)}};
    engine::Resources::RegisterAsset("GlobalData", std::move(data));
    host = engine::GameObject::Create("window");
    display = host->AddComponent<zindle::RewardDisplay>();
  }

  static std::shared_ptr<zindle::CurrencyRewardInstance> Coins(double amount) {
    return std::make_shared<zindle::CurrencyRewardInstance>("coins", amount);
  }
  static std::shared_ptr<zindle::PooledObjects> Pool(const std::string& id) {
    return zindle::ZindleGame::SpawnPools()->GetPool(id);
  }
  // Children in use: recycled ones stay where they were, deactivated.
  static int Children(engine::GameObject* go) {
    // Counting the transform's children alone would be wrong: a hidden display leaves its object
    // under the host, and just its active flag tells that it is back in the pool.
    int n = 0;
    for (engine::Transform* child : go->GetTransform()->children()) n += child->GetGameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  engine::GameObject* host = nullptr;
  zindle::RewardDisplay* display = nullptr;
  std::vector<std::string> frames;
};

TEST_F(RewardDisplayTest, TakesTheTemplateOfTheKindOutOfThePoolNamedAfterItAndFillsIt) {
  display->SetReward(Coins(40.0));
  ASSERT_TRUE(display->IsSpawned());
  engine::GameObject* spawned = display->SpawnedObject();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->GetTransform()->parent(), host->GetTransform());
  ASSERT_NE(Pool("CurrencyRewardInstance"), nullptr);
  EXPECT_EQ(spawned->GetComponent<RecordingCurrencyDisplay>()->shown, (std::vector<double>{40.0}));
  EXPECT_EQ(frames, (std::vector<std::string>{"default"}));
}

TEST_F(RewardDisplayTest, TheSameRewardAgainRecyclesTheFirstObjectAndSpawnsAFreshOne) {
  auto coins = Coins(10.0);
  display->SetReward(coins);
  engine::GameObject* first = display->SpawnedObject();
  // The reward is the same pointer, yet the call is not skipped: the display is filled a second
  // time, so 10 is recorded twice, and the new frame state is applied.
  display->SetReward(coins, RewardFrameState::Claimable);
  // The pool is last in, first out: the object went back and came out again, filled anew.
  EXPECT_EQ(display->SpawnedObject(), first);
  EXPECT_EQ(first->GetComponent<RecordingCurrencyDisplay>()->shown, (std::vector<double>{10.0, 10.0}));
  EXPECT_TRUE(display->IsSpawned());
  EXPECT_EQ(Children(host), 1);
  EXPECT_EQ(frames, (std::vector<std::string>{"default", "claimable"}));
}

TEST_F(RewardDisplayTest, HidingReturnsTheObjectAndShowingRestoresTheRewardAndItsState) {
  // Nothing is spawned yet, so no preset runs here. The two "consumed" entries expected at the end
  // come from SetReward and from OnShow.
  display->SetRewardFrameState(RewardFrameState::Consumed);  // before any reward: remembered
  display->SetReward(Coins(5.0), RewardFrameState::Consumed);
  display->OnHide();
  EXPECT_FALSE(display->IsSpawned());
  EXPECT_EQ(Children(host), 0);
  display->OnShow();
  ASSERT_TRUE(display->IsSpawned());
  // OnShow takes no reward, so the 5.0 recorded last must come from what the display remembered
  // while hidden.
  EXPECT_EQ(display->SpawnedObject()->GetComponent<RecordingCurrencyDisplay>()->shown.back(), 5.0);
  EXPECT_EQ(frames, (std::vector<std::string>{"consumed", "consumed"}));
}

TEST_F(RewardDisplayTest, AKindWithoutATemplateShowsNothingAndATemplateWithoutADisplayIsSpawnedEmpty) {
  // No template is registered for this kind, so nothing is spawned and no error is raised.
  display->SetReward(std::make_shared<zindle::SpecificSkinGiftRewardInstance>());
  EXPECT_FALSE(display->IsSpawned());
  display->SetReward(std::make_shared<zindle::SkinRewardInstance>("Ball_Neon"));
  EXPECT_TRUE(display->IsSpawned());
  // The template for skins has no display component. The object is spawned but there is nothing to
  // fill, so the typed display is null, and hiding must still return the object.
  EXPECT_EQ(display->TypedDisplay(), nullptr);
  display->OnHide();
  EXPECT_EQ(Children(host), 0);
}

TEST_F(RewardDisplayTest, AMultiRewardDrawsOneNestedDisplayPerChildAndShrinksFromTheEnd) {
  std::vector<std::shared_ptr<zindle::AZindleRewardInstance>> five;
  // The amounts 1 to 5 follow the positions, so the display at index 4 must show 5.
  for (int i = 1; i <= 5; ++i) five.push_back(Coins(i));
  display->SetReward(std::make_shared<zindle::MultiRewardInstance>(five));
  auto* multi = dynamic_cast<zindle::ZindleMultiRewardDisplay*>(display->TypedDisplay());
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->Displays().size(), 5u);
  std::vector<zindle::RewardDisplay*> nested;
  // Plain pointers to the five displays are kept, because the multi display's own list shrinks
  // below and the two removed ones still have to be checked.
  for (const auto& d : multi->Displays()) nested.push_back(d.Get());
  EXPECT_EQ(nested[4]->SpawnedObject()->GetComponent<RecordingCurrencyDisplay>()->shown.back(), 5.0);

  // Three children: the fourth and fifth go back, last first, and show nothing any more.
  zindle::MultiRewardInstance three({Coins(7.0), std::make_shared<zindle::GiftRewardInstance>(), Coins(9.0)});
  // Calls the typed display directly, so the multi display itself stays out of its pool and has to
  // adapt the five nested displays it already holds.
  multi->SetReward(&three);
  ASSERT_EQ(multi->Displays().size(), 3u);
  EXPECT_EQ(multi->Displays()[0].Get(), nested[0]);
  EXPECT_FALSE(nested[3]->IsSpawned());
  EXPECT_FALSE(nested[4]->IsSpawned());
  // The second child changes from coins to a gift. The nested display at that place exchanges its
  // own template for the new kind.
  EXPECT_NE(dynamic_cast<zindle::ZindleGiftRewardDisplay*>(multi->Displays()[1]->TypedDisplay()), nullptr);
  // The next take-out reuses the last one returned.
  EXPECT_EQ(Pool("Displays/Universal")->TakeOut(), nested[3]->GetGameObject());

  // One call is passed on to the nested displays. The gift template has no frame controller, so
  // the entries come from the coin displays, and the gift between them must not stop the call.
  multi->SetFrameState(RewardFrameState::Claimable);
  EXPECT_EQ(frames.back(), "claimable");
}

TEST_F(RewardDisplayTest, ADisplayHandedAnotherKindFailsWithAnInvalidCast) {
  // The coins make the typed display one for currency. Handing it a gift must throw and not be
  // ignored, because its Apply takes a currency reward.
  display->SetReward(Coins(1.0));
  zindle::GiftRewardInstance gift;
  EXPECT_THROW(display->TypedDisplay()->SetReward(&gift), zindle::InvalidCastError);
}

TEST_F(RewardDisplayTest, AFrameStateOutsideTheEnumerationIsAnError) {
  auto* frame = host->AddComponent<zindle::RewardFrameController>();
  // The cast makes a value that no name stands for. The second check uses a valid state on a
  // controller with no presets at all: a missing preset is accepted, an unknown state is not.
  EXPECT_THROW(frame->SetState(static_cast<RewardFrameState>(5)), std::out_of_range);
  EXPECT_NO_THROW(frame->SetState(RewardFrameState::HighlightedNotClaimable));
}

}  // namespace
}  // namespace rewarddisplaytest
