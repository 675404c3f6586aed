// The saved active offer: what granting it pays (once, and nothing for a pack without a reward),
// and its place in "SpOf" inside the app data, read back whole and with bad values replaced.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/save/app_data_so.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/offers/offer_reward_pack.h"
#include "platform/serialization/serializer.h"
#include "tests/support/offers_fixture.h"

namespace offers_test {
namespace {

using zindle::SpecialOfferRewardPack;

// Grants fixed packs through the fixture's recording reward service, then writes packs to JSON and
// reads them back. The granting tests call Build first and compare two effects: the coins credited
// and whether adverts were removed. The serialisation tests need no manager, but they register the
// offer JSON types before any text is written or read. Pack supplies the same values to the tests
// that need a finished pack, so a test changes only what it is about.
class SpecialOfferRewardPackTest : public SpecialOffersTest {
 protected:
  static std::shared_ptr<SpecialOfferRewardPack> Pack(bool hasAdAway = true) {
    auto pack = std::make_shared<SpecialOfferRewardPack>("special_offer_1", 1, 48.0, 12.0, 1.0, 75, hasAdAway);
    pack->SetRewardInstance(std::make_shared<zindle::CurrencyRewardInstance>("coins", 1000.0));
    return pack;
  }
};

// The order matters, because both packs act on the same state. The pack that keeps adverts goes
// first, since the second grant leaves AdsRemoved true for the rest of the test. Credits add up
// too: 1000 from the first pack, then 2000 after the second.
TEST_F(SpecialOfferRewardPackTest, GrantingPaysTheRewardOnceAndRemovesAdvertsWhenItSaysSo) {
  Build();
  EXPECT_TRUE(Pack(false)->GrantContent());
  EXPECT_EQ(rewards->Credited("coins"), 1000.0);
  EXPECT_FALSE(AdsRemoved()) << "a pack without ad removal leaves the adverts alone";

  auto pack = Pack();
  EXPECT_TRUE(pack->GrantContent());
  EXPECT_EQ(rewards->Credited("coins"), 2000.0);
  EXPECT_TRUE(AdsRemoved());
  // Delivered again before the store heard it was granted: granted, but not paid twice.
  EXPECT_TRUE(pack->GrantContent());
  EXPECT_EQ(rewards->Credited("coins"), 2000.0);
}

// Once reported as a success, so the store took the purchase as rewarded.
TEST_F(SpecialOfferRewardPackTest, APackWithoutARewardReportsFailure) {
  Build();
  auto pack = Pack();
  pack->SetRewardInstance(nullptr);
  // This pack has ad removal on, so AdsRemoved staying false shows that a failed grant applies
  // nothing, not even the part that needs no reward.
  EXPECT_FALSE(pack->GrantContent());
  EXPECT_TRUE(rewards->credits.empty());
  EXPECT_FALSE(AdsRemoved());
}

TEST_F(SpecialOfferRewardPackTest, TheActiveOfferRoundTripsThroughTheAppData) {
  // The pack and its reward are held through base pointers, so reading needs the registered type
  // names to choose which class to create.
  zindle::RegisterSpecialOfferJsonTypes();
  zindle::AppDataSO app;
  app.WriteDefaults();
  auto history = std::make_shared<zindle::SpecialOffersSO>();
  history->SetActiveRewardPack(Pack(false));
  history->RegisterSpecialOfferShown("special_offer_1");
  history->RegisterSpecialOfferBought("special_offer_1");
  app.SetSpecialOffersSO(history);
  const engine::json::Json json = engine::json::ToJson(app);
  const engine::json::Json& spof = json.at("SpOf");
  EXPECT_EQ(spof.at("actRew").at("$type"), "SpOfRewPack");
  EXPECT_EQ(spof.at("actRew").at("rew").at("$type"), "r_curr");
  EXPECT_TRUE(spof.at("lastShownSpOfT").is_string());

  zindle::AppDataSO read;
  // Defaults are written into the target first and the JSON is laid over them, so index 1 and the
  // bought count of 1 can only come from the saved text.
  read.WriteDefaults();
  engine::json::Populate(json, read);
  ASSERT_NE(read.SpecialOffersSO(), nullptr);
  auto* pack = dynamic_cast<SpecialOfferRewardPack*>(read.SpecialOffersSO()->ActiveRewardPack().get());
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->OfferID(), "special_offer_1");
  EXPECT_EQ(pack->OfferIndex(), 1);
  EXPECT_EQ(pack->PercentDiscount(), 75);
  EXPECT_FALSE(pack->HasAdAway());
  auto* reward = dynamic_cast<zindle::CurrencyRewardInstance*>(pack->ZindleRewardInstance().get());
  ASSERT_NE(reward, nullptr);
  // Writing the read copy again and comparing the whole text also covers members with no check of
  // their own, such as the shown times.
  EXPECT_EQ(engine::json::ToJson(read), json);
  EXPECT_EQ(read.SpecialOffersSO()->GetNumTimesSpecialOfferBought("special_offer_1"), 1);
}

TEST_F(SpecialOfferRewardPackTest, OutOfRangeSavedValuesKeepTheirDefaults) {
  zindle::RegisterSpecialOfferJsonTypes();
  // Five members are unusable: a negative index, a negative delay, a delay of 1e308, text where a
  // number belongs, and a discount of 100. The ID and adAway beside them are valid and must still
  // be read.
  const engine::json::Json json = engine::json::Parse(
      R"({"$type":"SpOfRewPack","ID":"special_offer_2","index":-3,"delayBought":-1,"delayExpired":1e308,)"
      R"("duration":"NaN","discount":100,"rew":null,"adAway":false})");
  std::size_t unread = 0;
  engine::json::ReadOptions options;
  options.unreadMembers = &unread;
  auto read = engine::json::FromJson<std::shared_ptr<zindle::ISpecialOfferRewardPack>>(json, options);
  auto* pack = dynamic_cast<SpecialOfferRewardPack*>(read.get());
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->OfferID(), "special_offer_2");
  EXPECT_EQ(pack->OfferIndex(), 0);
  EXPECT_EQ(pack->HourDelayIfBought(), 48.0);
  EXPECT_EQ(pack->HourDelayIfExpired(), 12.0);
  EXPECT_EQ(pack->HourDuration(), 1.0);
  EXPECT_EQ(pack->PercentDiscount(), 75);
  EXPECT_FALSE(pack->HasAdAway());
  // One for each of the five bad members; the null reward is an accepted value and is not counted.
  EXPECT_EQ(unread, 5u);
}

}  // namespace
}  // namespace offers_test
