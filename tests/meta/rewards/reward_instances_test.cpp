// Reward instances: granted once, saved with their "$type" and claimed flag, their silent feedback,
// and the helpers that scale and describe them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/currency_rewards_extension_methods.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "platform/engine/log.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;
using reward_test::RewardTest;
namespace json = engine::json;

// A saved record holding a reward, as quests and offers do.
struct RewardHolder {
  std::shared_ptr<AZindleRewardInstance> rew;
  template <class V>
  void Describe(V& v) {
    v("rew", rew);
  }
};

// Save records below the rewards hold them as IRewardInstance.
struct SavedReward {
  std::shared_ptr<IRewardInstance> rew;
  template <class V>
  void Describe(V& v) {
    v("rew", rew);
  }
};

// Writes the reward inside a RewardHolder and returns the one a second holder read back, so the
// result is a separate object that shares no claimed flag with the original. When asked for, the
// text is the whole holder's, starting with its "rew" key.
std::shared_ptr<AZindleRewardInstance> RoundTrip(const std::shared_ptr<AZindleRewardInstance>& reward, std::string* text = nullptr) {
  RewardHolder holder{reward};
  const std::string written = json::SerializeText(holder);
  if (text != nullptr) *text = written;
  return json::DeserializeText<RewardHolder>(written).rew;
}

// Turns what the services recorded into one text that a case can compare in one step. The text is
// grouped by kind, not by time: credits first, then skins, gifts and specific gifts, so a bundle
// of 3 gems and a gift reads "gems:3;gift:pre;" whichever was granted first.
class RewardInstanceTest : public RewardTest {
 protected:
  // What the stand-in services saw granted, as one text.
  std::string Granted() {
    std::string out;
    // Amounts pass through the rewards' own formatting, so 50.0 reads "coins:50;".
    for (const auto& [id, amount] : Services().credits) out += id + ":" + AZindleRewardInstance::StringifyDoubleReward(amount) + ";";
    for (SkinDefinition* skin : Services().unlocked) out += "skin:" + skin->Name() + ";";
    for (const auto& gift : Services().giftWindows.gifts) out += std::string("gift:") + (gift.isPreOpened ? "pre" : "closed") + ";";
    for (const auto& gift : Services().giftWindows.specificGifts) out += "gift_skin:" + gift->SkinID + ";";
    return out;
  }
};

// Takes each kind through the same life: made, saved, read back, granted, saved again and read
// back claimed. A new kind of reward needs a row here with its tag and the text of its grant.
TEST_F(RewardInstanceTest, EachKindGrantsOnceSavesItsTagAndReadsBackClaimed) {
  BallSkinDefinition* candy = AddSkin("Candy", SkinUnlockType::Gift);
  struct Case {
    std::string name;
    std::function<std::shared_ptr<AZindleRewardInstance>()> make;
    std::string tag;
    std::string granted;
  };
  // Each row holds a function, not a finished reward, because Apply changes the reward's claimed
  // flag and the reward has to be made after the services are reset.
  const std::vector<Case> cases = {
      {"currency", [] { return std::make_shared<CurrencyRewardInstance>("coins", 50.0); }, "r_curr", "coins:50;"},
      {"gift", [] { return std::make_shared<GiftRewardInstance>(); }, "r_gift", "gift:pre;"},
      {"skin", [candy] { return std::make_shared<SkinRewardInstance>(candy); }, "r_skin", "skin:Candy;"},
      {"specific gift",
       [candy] { return std::make_shared<SpecificSkinGiftRewardInstance>(std::make_shared<SkinRewardInstance>(candy)); },
       "r_gift_skin", "gift_skin:Candy;"},
      {"multi",
       [] {
         return std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<AZindleRewardInstance>>{
             std::make_shared<CurrencyRewardInstance>("gems", 3.0), std::make_shared<GiftRewardInstance>()});
       },
       "r_multi", "gems:3;gift:pre;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the grants of the previous case, which would otherwise stay in the text Granted()
    // builds. The reset also empties the list of skins, so Candy is put back for the rewards that
    // look it up by name.
    Services() = reward_test::FakeRewardServices();
    Services().skins.push_back(candy);

    // An unclaimed reward read back is still unclaimed and grants.
    std::string text;
    std::shared_ptr<AZindleRewardInstance> fresh = RoundTrip(c.make(), &text);
    // The raw strings join to {"$type":"r_curr","clmd":false for the currency row. No closing
    // brace is included, since a kind's own fields may follow the flag.
    EXPECT_NE(text.find(R"({"$type":")" + c.tag + R"(","clmd":false)"), std::string::npos) << text;
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsClaimed());

    // Only the first call pays. The second answers false and the silent form gives back an empty
    // feedback, so the grant text still holds a single entry.
    EXPECT_TRUE(fresh->Apply());
    EXPECT_FALSE(fresh->Apply());
    EXPECT_EQ(fresh->ApplySilent(), nullptr);
    EXPECT_EQ(Granted(), c.granted);

    // Saved claimed, it never pays again, in either form.
    std::shared_ptr<AZindleRewardInstance> reloaded = RoundTrip(fresh, &text);
    EXPECT_NE(text.find(R"("clmd":true)"), std::string::npos) << text;
    ASSERT_NE(reloaded, nullptr);
    // The static type is the base class either way; the type name shows that the tag brought back
    // the same kind.
    EXPECT_EQ(reloaded->TypeName(), fresh->TypeName());
    EXPECT_TRUE(reloaded->IsClaimed());
    EXPECT_FALSE(reloaded->Apply());
    EXPECT_EQ(reloaded->ApplySilent(), nullptr);
    // The services were not reset since the first grant, so a second payment by the reloaded
    // reward would show here as a repeated entry.
    EXPECT_EQ(Granted(), c.granted);
  }
}

// A silent grant has two halves: the goods are credited inside ApplySilent, while the returned
// function holds what the player hears and runs later.
TEST_F(RewardInstanceTest, ACurrencyAndSkinBundleGrantsBothSilentlyAndItsFeedbackRunsInOrder) {
  BallSkinDefinition* candy = AddSkin("Candy", SkinUnlockType::Gift);
  auto bundle = std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<AZindleRewardInstance>>{
      std::make_shared<CurrencyRewardInstance>("coins", 50.0), std::make_shared<SkinRewardInstance>(candy)});

  RewardFeedback feedback = bundle->ApplySilent();
  EXPECT_EQ(Services().Credited("coins"), 50.0);
  EXPECT_EQ(Services().unlocked, std::vector<SkinDefinition*>{candy});
  EXPECT_TRUE(Services().sounds.empty()) << "the feedback waits for the window";
  ASSERT_TRUE(feedback);
  // The feedback gets the position at which to show itself. It then plays the parts' sounds in the
  // order of the bundle's content, currency before skin.
  feedback(glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(Services().sounds, (std::vector<std::string>{"Reward_Claim", "Unlock_Character"}));

  EXPECT_EQ(bundle->GetContainedCoins(), 50.0);
  RewardAnalytics entries;
  bundle->AddToDictionary(entries);
  // The skin is entered under "ball" with its name and the coins as text, "50" rather than "50.0".
  EXPECT_EQ(entries, (RewardAnalytics{{"ball", "Candy"}, {"coins", "50"}}));

  std::shared_ptr<AZindleRewardInstance> reloaded = RoundTrip(bundle);
  auto* multi = dynamic_cast<MultiRewardInstance*>(reloaded.get());
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->Rewards().size(), 2u);
  // The flag is saved for each part as well as for the bundle, so the parts come back claimed too.
  EXPECT_TRUE(multi->Rewards()[0]->IsClaimed());
  // A cast to a reference throws std::bad_cast if the part came back as another kind, which fails
  // the test here.
  EXPECT_EQ(dynamic_cast<SkinRewardInstance&>(*multi->Rewards()[1]).Skin(), candy);
  EXPECT_EQ(reloaded->ApplySilent(), nullptr);
  EXPECT_EQ(Services().Credited("coins"), 50.0);
  EXPECT_EQ(Services().unlocked.size(), 1u);
}

TEST_F(RewardInstanceTest, TheSaveRecordsInterfaceReadsEveryKindBackAsItself) {
  auto bundle = std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<AZindleRewardInstance>>{
      std::make_shared<CurrencyRewardInstance>("coins", 5.0), std::make_shared<GiftRewardInstance>()});
  const std::string text = json::SerializeText(SavedReward{bundle});
  // The exact text pins the saved format: tag first, then the flag, then the kind's own fields,
  // with the parts written the same way inside "content". Changing a key or a tag would leave
  // existing saves unreadable under the new one.
  EXPECT_EQ(text, R"({"rew":{"$type":"r_multi","clmd":false,"content":[{"$type":"r_curr","clmd":false,"id":"coins","amt":5.0},)"
                  R"({"$type":"r_gift","clmd":false}]}})");
  auto read = std::dynamic_pointer_cast<MultiRewardInstance>(json::DeserializeText<SavedReward>(text).rew);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetContainedCoins(), 5.0);
}

TEST_F(RewardInstanceTest, ABundleWhosePartWasPaidEarlierPaysTheRestOnly) {
  auto second = std::make_shared<CurrencyRewardInstance>("coins", 20.0);
  // This part counts as paid before the bundle is granted, while the bundle itself is still
  // unclaimed.
  second->SetIsClaimed(true);
  auto bundle = std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<AZindleRewardInstance>>{
      std::make_shared<CurrencyRewardInstance>("coins", 10.0), second, std::make_shared<CurrencyRewardInstance>("gems", 5.0)});
  RewardFeedback feedback = bundle->ApplySilent();
  ASSERT_TRUE(feedback);
  // A feedback can also run without a position.
  feedback(std::nullopt);
  // 10 coins and 5 gems are credited and the 20 coins in the middle are skipped. The paid part
  // adds no sound either, hence two sounds for three parts.
  EXPECT_EQ(Services().credits, (std::vector<std::pair<std::string, double>>{{"coins", 10.0}, {"gems", 5.0}}));
  EXPECT_EQ(Services().sounds.size(), 2u);
}

TEST_F(RewardInstanceTest, ASkinNoManagerKnowsGrantsNothingAndDescribesNothing) {
  SkinRewardInstance lost("Vanished");
  EXPECT_EQ(lost.Skin(), nullptr);
  EXPECT_FALSE(lost.IsDuplicate());
  engine::ScopedLogCapture log;
  // True means that the claim was made, not that anything was handed over: the skin is missing, so
  // the only trace is one warning.
  EXPECT_TRUE(lost.Apply());
  EXPECT_TRUE(Services().unlocked.empty());
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[SkinRewardInstance]"), 1);
  RewardAnalytics entries;
  lost.AddToDictionary(entries);
  EXPECT_TRUE(entries.empty());
}

// Ownership is asked at each call and not stored in the reward: the same object changes its answer
// once Neon is owned.
TEST_F(RewardInstanceTest, AnOwnedSkinIsADuplicate) {
  BallSkinDefinition* neon = AddSkin("Neon", SkinUnlockType::Purchase);
  SkinRewardInstance reward("Neon");
  EXPECT_FALSE(reward.IsDuplicate());
  Services().owned.insert(neon);
  EXPECT_TRUE(reward.IsDuplicate());
}

TEST_F(RewardInstanceTest, AGiftWithoutAGiftsManagerIsLoggedAndStaysClaimed) {
  Services().hasGiftWindows = false;
  engine::ScopedLogCapture log;
  GiftRewardInstance gift;
  // The claim stands even though no gift could be given, so the second call is refused instead of
  // trying again.
  EXPECT_TRUE(gift.Apply());
  EXPECT_EQ(log.Count(engine::LogType::Error, "[GiftsManager]"), 1);
  EXPECT_FALSE(gift.Apply());
}

TEST_F(RewardInstanceTest, MultiplyScalesDirectCurrenciesAndNestedOnesOnlyWhenAsked) {
  auto make = [] {
    auto inner = std::make_shared<MultiRewardInstance>(
        std::vector<std::shared_ptr<AZindleRewardInstance>>{std::make_shared<CurrencyRewardInstance>("coins", 10.0)});
    return std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<AZindleRewardInstance>>{
        std::make_shared<CurrencyRewardInstance>("coins", 50.0), inner, std::make_shared<GiftRewardInstance>()});
  };
  auto amounts = [](MultiRewardInstance& m) {
    // Relies on the order built by make(): the direct currency at 0 and the inner bundle at 1.
    auto& inner = dynamic_cast<MultiRewardInstance&>(*m.Rewards()[1]);
    return std::pair{dynamic_cast<CurrencyRewardInstance&>(*m.Rewards()[0]).Amount,
                     dynamic_cast<CurrencyRewardInstance&>(*inner.Rewards()[0]).Amount};
  };
  auto flat = make();
  CurrencyRewardsExtensionMethods::MultiplyCurrencies(flat.get(), 2.0f, false);
  // Doubling turns the direct 50 into 100 and leaves the nested 10 alone; with the last argument
  // true the nested amount becomes 20 as well.
  EXPECT_EQ(amounts(*flat), (std::pair{100.0, 10.0}));
  auto nested = make();
  CurrencyRewardsExtensionMethods::MultiplyCurrencies(nested.get(), 2.0f, true);
  EXPECT_EQ(amounts(*nested), (std::pair{100.0, 20.0}));

  // The float is widened as it is, not as its decimal.
  CurrencyRewardInstance single("coins", 50.0);
  CurrencyRewardsExtensionMethods::MultiplyCurrencies(&single, 0.7f, false);
  // 0.7f widened to double is slightly below 0.7, so the product is just under 35. The comparison
  // is exact and would fail if the factor were first rounded to its decimal.
  EXPECT_EQ(single.Amount, 50.0 * static_cast<double>(0.7f));
  // A null reward is accepted and ignored; the call only has to return.
  CurrencyRewardsExtensionMethods::MultiplyCurrencies(nullptr, 2.0f, true);
}

TEST_F(RewardInstanceTest, ContainedCoinsAndAnalyticsOfABundleMergeItsParts) {
  auto bundle = std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<AZindleRewardInstance>>{
      std::make_shared<CurrencyRewardInstance>("coins", 30.0), std::make_shared<CurrencyRewardInstance>("gems", 5.0),
      std::make_shared<GiftRewardInstance>(), std::make_shared<GiftRewardInstance>(),
      std::make_shared<CurrencyRewardInstance>("coins", 12.5)});
  // 30 + 12.5 = 42.5; the gems are not coins and stay out of the sum.
  EXPECT_EQ(bundle->GetContainedCoins(), 42.5);
  RewardAnalytics entries;
  bundle->AddToDictionary(entries);
  // Equal keys are merged: coins are added up before they become text, and the two gifts become a
  // count of "2".
  EXPECT_EQ(entries, (RewardAnalytics{{"coins", "42.5"}, {"gems", "5"}, {"gift", "2"}}));
}

TEST(StringifyDoubleRewardTest, RoundsNearIntegersAndKeepsOneDecimalOtherwise) {
  // 35.05 and 0.95 lie 0.05 from an integer and still become "35" and "1", while 1234.56 is
  // further off and keeps one rounded decimal. The 0.7f row is the product from the multiply test,
  // which a player should see as a plain 35.
  const std::vector<std::pair<double, std::string>> cases = {
      {34.9999, "35"}, {2.5, "2.5"}, {35.05, "35"}, {0.95, "1"}, {-2.5, "-2.5"}, {12.5, "12.5"}, {50.0, "50"},
      {50.0 * static_cast<double>(0.7f), "35"}, {1234.56, "1234.6"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(AZindleRewardInstance::StringifyDoubleReward(value), text) << value;
  }
}

}  // namespace
