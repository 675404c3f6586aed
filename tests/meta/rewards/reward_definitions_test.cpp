// Reward definitions: their JSON form, what each creates, and the default reward in place of one
// that cannot create or whose kind is unknown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/random_skin_reward_definition.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_definition.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "meta/rewards/zindle_multi_reward_definition.h"
#include "platform/engine/log.h"
#include "platform/serialization/asset_dictionary.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;
using reward_test::RewardTest;
namespace json = engine::json;

using Definition = std::shared_ptr<AZindleRewardDefinition>;

// Without a dictionary, names of skins in the text cannot be resolved and the definition is read
// with an empty skin, which one test relies on.
Definition Read(const std::string& text, const json::AssetDictionary* dictionary = nullptr) {
  json::ReadOptions options;
  options.dictionary = dictionary;
  return json::DeserializeText<Definition>(text, options);
}

// The default reward is 50 coins. A null reward gives false, since the cast of a null pointer is
// null, so tests using this also prove that something was created.
bool IsFallback(const std::shared_ptr<AZindleRewardInstance>& reward) {
  auto* coins = dynamic_cast<CurrencyRewardInstance*>(reward.get());
  return coins != nullptr && coins->CurrencyID == "coins" && coins->Amount == 50.0;
}

using RewardDefinitionTest = RewardTest;

TEST_F(RewardDefinitionTest, EachKindReadsItsTagAndWritesItBack) {
  BallSkinDefinition* candy = AddSkin("Candy", SkinUnlockType::Gift);
  json::AssetDictionary skins;
  skins.AddEntry(candy);
  // The texts are compared with the output as they stand, so they are in the written form: keys in
  // the order of writing and whole amounts as 7.0 and 5.0.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"$type":"curr","id":"gems","amt":7.0})", "CurrencyRewardInstance"},
      {R"({"$type":"gift"})", "GiftRewardInstance"},
      {R"({"$type":"skin","q":-1,"t":2,"dup":false})", "SkinRewardInstance"},
      {R"({"$type":"gift_skin","s":"Candy"})", "SpecificSkinGiftRewardInstance"},
      {R"({"$type":"multi","content":[{"$type":"curr","id":"coins","amt":5.0},{"$type":"gift"}]})", "MultiRewardInstance"},
  };
  for (const auto& [text, instanceKind] : cases) {
    SCOPED_TRACE(text);
    Definition definition = Read(text, &skins);
    ASSERT_NE(definition, nullptr);
    // Needs the same dictionary as the reading, since the skin is written by its entry name,
    // "Candy".
    EXPECT_EQ(json::Dump(json::ToJson(definition, &skins)), text);
    std::shared_ptr<AZindleRewardInstance> reward = definition->CreateReward();
    ASSERT_NE(reward, nullptr);
    // The tag in the file and the type name of the created reward are separate names: "curr"
    // creates a CurrencyRewardInstance.
    EXPECT_EQ(reward->TypeName(), instanceKind);
    EXPECT_FALSE(reward->IsClaimed());
  }
}

TEST_F(RewardDefinitionTest, MissingKeysTakeTheirDefaults) {
  auto skin = std::dynamic_pointer_cast<RandomSkinRewardDefinition>(Read(R"({"$type":"skin"})"));
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->Quality, SkinQualityFlags::Any);
  EXPECT_EQ(skin->UnlockType, SkinUnlockType::Gift);
  EXPECT_FALSE(skin->AllowDuplicates);
  auto multi = std::dynamic_pointer_cast<ZindleMultiRewardDefinition>(Read(R"({"$type":"multi"})"));
  ASSERT_NE(multi, nullptr);
  EXPECT_TRUE(multi->Rewards.empty());
  EXPECT_TRUE(IsFallback(multi->CreateReward())) << "a bundle of nothing gives the default reward";
}

TEST_F(RewardDefinitionTest, ARandomSkinIsDrawnOnlyAmongQualifyingSkins) {
  // TwoStarGift fails the three-star filter and ThreeStarBought fails the unlock type, which is
  // Gift unless set. That leaves two candidates, in the order they were added.
  AddSkin("TwoStarGift", SkinUnlockType::Gift, SkinQuality::Q2Star);
  AddSkin("ThreeStarBought", SkinUnlockType::Purchase, SkinQuality::Q3Star);
  BallSkinDefinition* wanted = AddSkin("ThreeStarGift", SkinUnlockType::Gift, SkinQuality::Q3Star);
  BallSkinDefinition* plain = AddSkin("UnratedGift", SkinUnlockType::Gift);
  RandomSkinRewardDefinition threeStar;
  threeStar.Quality = SkinQualityFlags::Q3Star;

  // Drawn from [ThreeStarGift, UnratedGift] (an unrated skin is inside every filter).
  for (int index : {0, 1}) {
    // The fake service returns this index as the random draw, so 0 gives ThreeStarGift and 1 gives
    // UnratedGift.
    Services().nextRandomIndex = index;
    auto reward = std::dynamic_pointer_cast<SkinRewardInstance>(threeStar.CreateReward());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Skin(), index == 0 ? wanted : plain);
  }

  // With both candidates owned and duplicates off, no skin is left to draw. Allowing duplicates
  // brings them back, and index 0 again gives ThreeStarGift.
  Services().owned = {wanted, plain};
  Services().nextRandomIndex = 0;
  EXPECT_TRUE(IsFallback(threeStar.CreateReward())) << "every qualifying skin owned";
  threeStar.AllowDuplicates = true;
  EXPECT_EQ(std::dynamic_pointer_cast<SkinRewardInstance>(threeStar.CreateReward())->Skin(), wanted);
}

TEST_F(RewardDefinitionTest, ASkinGiftNoDictionaryKnowsGivesTheDefaultReward) {
  AddSkin("Candy", SkinUnlockType::Gift);
  // The skin exists, but no dictionary is passed, so its name leads nowhere. The definition is
  // still read, with a null skin, and the default reward takes over when it is asked to create
  // one.
  Definition definition = Read(R"({"$type":"gift_skin","s":"Candy"})");
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(dynamic_cast<SpecificSkinGiftRewardDefinition&>(*definition).Skin.Get(), nullptr);
  EXPECT_TRUE(IsFallback(definition->CreateReward()));
}

TEST_F(RewardDefinitionTest, ABundleKeepsTheChildrenThatCreateAndSkipsUnknownKinds) {
  // Of four children two remain: the skin gift has no skin and cannot create, and "r_nope" is
  // unknown. The coins and the gift keep their order, and two usable children are enough for the
  // default reward not to replace the bundle.
  Definition definition = Read(
      R"({"$type":"multi","content":[{"$type":"gift_skin"},{"$type":"curr","id":"coins","amt":5},{"$type":"r_nope"},{"$type":"gift"}]})");
  auto reward = std::dynamic_pointer_cast<MultiRewardInstance>(definition->CreateReward());
  ASSERT_NE(reward, nullptr);
  ASSERT_EQ(reward->Rewards().size(), 2u);
  EXPECT_EQ(reward->Rewards()[0]->TypeName(), "CurrencyRewardInstance");
  EXPECT_EQ(reward->Rewards()[1]->TypeName(), "GiftRewardInstance");
}

TEST_F(RewardDefinitionTest, AnUnknownKindOrNoRewardReadsAsTheDefaultRewardWithAWarning) {
  for (const char* text : {R"({"$type":"lottery","amt":9})", "null"}) {
    SCOPED_TRACE(text);
    // A new capture for each text, so the single warning expected below belongs to that text.
    engine::ScopedLogCapture log;
    Definition definition = ReadRewardDefinitionOrFallback(json::Parse(text), {}, "[RewardPreset] Test -");
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(IsFallback(definition->CreateReward()));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "[RewardPreset] Test -"), 1);
  }
  // A bundle keeps what it can read and names what it left out.
  engine::ScopedLogCapture log;
  Definition bundle = ReadRewardDefinitionOrFallback(
      json::Parse(R"({"$type":"multi","content":[{"$type":"lottery"},{"$type":"gift"}]})"), {}, "[RewardPreset] Test -");
  // The bundle itself is of a known kind, so it is kept with one child, and the default reward
  // does not step in for the child that was left out.
  EXPECT_EQ(dynamic_cast<ZindleMultiRewardDefinition&>(*bundle).Rewards.size(), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "unknown reward kind \"lottery\" left out"), 1);
  // A known kind is read as it is.
  Definition gems = ReadRewardDefinitionOrFallback(json::Parse(R"({"$type":"curr","id":"gems","amt":2})"), {}, "[x]");
  EXPECT_EQ(dynamic_cast<ZindleCurrencyRewardDefinition&>(*gems).CurrencyID, "gems");
}

TEST_F(RewardDefinitionTest, EachCreatedRewardIsANewUnclaimedInstance) {
  ZindleCurrencyRewardDefinition coins("coins", 25.0);
  auto first = coins.CreateReward();
  // The first reward is claimed before the second is created. A shared instance would already be
  // claimed by then; two separate ones pay 25 each, which gives the 50 checked below.
  ASSERT_TRUE(first->Apply());
  auto second = coins.CreateReward();
  EXPECT_NE(first, second);
  EXPECT_TRUE(second->Apply());
  EXPECT_EQ(Services().Credited("coins"), 50.0);
}

}  // namespace
