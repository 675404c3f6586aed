// The offers service's rules: the level gate, the per-offer cooldowns after a showing and after a
// purchase, the gap between offers and between two showings of the active one, the offer and
// cooldown timers, the reset, and the purchase of an offer resolved from its product id.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "meta/offers/offer_reward_pack.h"
#include "tests/support/offers_fixture.h"

namespace offers_test {
namespace {

using zindle::SpecialOfferSource;
using zindle::TimerState;

constexpr double kHour = 3600.0;

class SpecialOffersManagerTest : public SpecialOffersTest {
 protected:
  // Starts an offer and runs its timer as the offer window would.
  std::shared_ptr<zindle::ISpecialOfferRewardPack> StartOffer() {
    EXPECT_TRUE(manager->TryStartOffer(SpecialOfferSource::PopUp()));
    auto pack = manager->GetActiveOffer();
    if (pack) offerTimer->StartTimer(kHour, pack->OfferID());
    Frames(1);
    return pack;
  }
  // Lets the offer run out.
  void Expire() {
    offerTimer->ExpireTimer(true, true);
    Frames(2);
  }
};

TEST_F(SpecialOffersManagerTest, NoOfferStartsBeforeTheOffersLevel) {
  Build(5);
  EXPECT_FALSE(manager->TryStartOffer(SpecialOfferSource::PopUp()));
  EXPECT_FALSE(manager->TryStartOrShowOffer(SpecialOfferSource::PopUp()));
  EXPECT_EQ(manager->GetActiveOffer(), nullptr);
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(6);
  auto pack = StartOffer();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->OfferID(), "offer_a");
  EXPECT_EQ(pack->OfferIndex(), 0);
  EXPECT_TRUE(manager->IsOfferActive());
  zindle::DateTime shown;
  EXPECT_TRUE(History().TryGetSpecialOfferLastShownTime("offer_a", shown));
  EXPECT_LE((LocalNow() - shown).TotalSeconds(), 1.0);
}

TEST_F(SpecialOffersManagerTest, AnActiveOfferIsStillShownBelowTheOffersLevel) {
  Build();
  StartOffer();
  offerTimer->StartTimer(8 * kHour, std::string("offer_a"));
  zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(2);
  Jump(6 * kHour);
  EXPECT_TRUE(manager->TryStartOrShowOffer(SpecialOfferSource::PopUp()));
}

TEST_F(SpecialOffersManagerTest, TheNextOfferOutOfCooldownStartsWithItsOwnIndex) {
  Build();
  StartOffer();
  Expire();
  Jump(0.08 * kHour);
  auto second = StartOffer();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->OfferID(), "offer_b");
  EXPECT_EQ(second->OfferIndex(), 1);
}

// Shown at T and not bought: that offer waits 12 hours after T, any other 0.08 hours.
TEST_F(SpecialOffersManagerTest, AnUnboughtOfferWaitsTwelveHoursAndAnyOtherTheMinDelay) {
  Build([](zindle::ZindleSpecialOffersManager& m) { m.Config = Config({Offer("offer_a")}); });
  StartOffer();
  const zindle::DateTime shownAt = LocalNow();
  Expire();
  // The cooldown timer runs until 12 hours after the showing.
  EXPECT_EQ(cooldownTimer->State(), TimerState::Running);
  EXPECT_NEAR(cooldownTimer->GetRemainingTime(), 12 * kHour - (LocalNow() - shownAt).TotalSeconds(), 1.0);
  Jump(11 * kHour);
  EXPECT_FALSE(manager->TryStartOffer(SpecialOfferSource::PopUp()));
  Jump(1 * kHour);
  EXPECT_NE(StartOffer(), nullptr);
}

TEST_F(SpecialOffersManagerTest, ABoughtOfferWaitsFortyEightHoursAfterThePurchase) {
  Build([](zindle::ZindleSpecialOffersManager& m) { m.Config = Config({Offer("offer_a")}); });
  StartOffer();
  manager->RegisterSpecialOfferBought("offer_a");
  EXPECT_TRUE(manager->GrantActiveOfferRewards());
  Frames(2);
  EXPECT_EQ(offerTimer->State(), TimerState::Expired);
  EXPECT_EQ(manager->GetActiveOffer(), nullptr) << "the expiry clears the active offer";
  EXPECT_EQ(manager->GetNumTimesSpecialOfferBought("offer_a"), 1);
  Jump(47 * kHour);
  EXPECT_FALSE(manager->TryStartOffer(SpecialOfferSource::PopUp()));
  Jump(1 * kHour);
  EXPECT_NE(StartOffer(), nullptr);
}

TEST_F(SpecialOffersManagerTest, TheActiveOfferIsShownAgainAtMostOncePerMinShowDelay) {
  Build();
  StartOffer();
  offerTimer->PauseIfRunning();  // keeps it running past the hour in this test's jumps
  offerTimer->Unpause();
  EXPECT_FALSE(manager->TryStartOrShowOffer(SpecialOfferSource::PopUp())) << "just shown";
  Jump(0.5 * kHour);
  EXPECT_FALSE(manager->TryStartOrShowOffer(SpecialOfferSource::IconOnRight()));
  // A six-hour offer, so its timer still runs when the min-show delay has passed.
  offerTimer->StartTimer(7 * kHour, std::string("offer_a"));
  Jump(5.5 * kHour);
  EXPECT_TRUE(manager->TryStartOrShowOffer(SpecialOfferSource::PopUp()));
}

TEST_F(SpecialOffersManagerTest, ARunningOfferTimerWithoutAnOfferIsExpired) {
  Build();
  offerTimer->StartTimer(kHour, std::string("offer_a"));
  Frames(1);
  EXPECT_FALSE(manager->TryStartOrShowOffer(SpecialOfferSource::PopUp()));
  Frames(2);
  EXPECT_EQ(offerTimer->State(), TimerState::Expired);
}

TEST_F(SpecialOffersManagerTest, ResetAllForgetsEverythingAndSavesAtOnce) {
  Build();
  StartOffer();
  manager->RegisterSpecialOfferBought("offer_a");
  manager->ResetAll();
  EXPECT_EQ(History().ActiveRewardPack(), nullptr);
  EXPECT_TRUE(History().BoughtTimes().empty());
  EXPECT_TRUE(History().BoughtCounts().empty());
  EXPECT_TRUE(History().ShownTimes().empty());
  EXPECT_FALSE(History().LastShownSpecialOfferTime().has_value());
  Frames(2);
  EXPECT_EQ(offerTimer->State(), TimerState::Expired);
  // No history: the next offer time is long past, so the cooldown ends at the next check.
  EXPECT_NE(cooldownTimer->State(), TimerState::Running);
  EXPECT_NE(StartOffer(), nullptr);
}

TEST_F(SpecialOffersManagerTest, AnOfferThatExpiredWhileTheGameWasClosedIsClearedAtLaunch) {
  Build();
  StartOffer();
  ASSERT_NE(manager->GetActiveOffer(), nullptr);
  // As the next launch finds it: the timer expired with no manager to see it, the pack kept.
  engine::Destroy(manager->GetGameObject());
  Frames(1);
  Expire();
  ASSERT_NE(History().ActiveRewardPack(), nullptr);
  auto* go = engine::GameObject::Create("offers again");
  go->SetActive(false);
  manager = go->AddComponent<zindle::ZindleSpecialOffersManager>();
  manager->RegInGlobalManager = true;
  manager->OfferTimer = offerTimer;
  manager->CooldownTimer = cooldownTimer;
  manager->Config = Config({Offer("offer_a"), Offer("offer_b")});
  go->SetActive(true);
  Frames(2);
  EXPECT_EQ(manager->GetActiveOffer(), nullptr);
  EXPECT_EQ(cooldownTimer->State(), TimerState::Running);
}

TEST_F(SpecialOffersManagerTest, AnEmptyOfferListStartsNothingAndNoCooldown) {
  Build([](zindle::ZindleSpecialOffersManager& m) { m.Config = Config({}); });
  EXPECT_FALSE(manager->TryStartOffer(SpecialOfferSource::PopUp()));
  offerTimer->StartTimer(1.0);
  Expire();
  EXPECT_NE(cooldownTimer->State(), TimerState::Running);
  EXPECT_EQ(manager->ShowActiveOffer(SpecialOfferSource::PopUp()), nullptr);
  EXPECT_FALSE(manager->GrantActiveOfferRewards());
}

// A purchase grants what was bought: the active offer only when it is the product, else the
// content of the product's own offer; nothing for an unknown product or before the saves load.
TEST_F(SpecialOffersManagerTest, APurchaseGrantsTheOfferOfItsProduct) {
  Build([](zindle::ZindleSpecialOffersManager& m) {
    m.Config = Config({Offer("offer_a", 100.0), Offer("offer_b", 300.0)});
  });
  StartOffer();
  ASSERT_EQ(manager->GetActiveOffer()->OfferID(), "offer_a");

  EXPECT_TRUE(manager->GrantOfferForProduct("offer_b"));
  EXPECT_EQ(rewards->Credited("coins"), 300.0) << "offer_b's content, not the active offer's";
  EXPECT_EQ(manager->GetActiveOffer()->OfferID(), "offer_a") << "the active offer runs on";
  EXPECT_EQ(offerTimer->State(), TimerState::Running);

  EXPECT_FALSE(manager->GrantOfferForProduct("coins_pack_1"));
  EXPECT_EQ(rewards->Credited("coins"), 300.0);

  EXPECT_TRUE(manager->GrantOfferForProduct("offer_a"));
  EXPECT_EQ(rewards->Credited("coins"), 400.0);
  Frames(2);
  EXPECT_EQ(offerTimer->State(), TimerState::Expired);
  EXPECT_TRUE(AdsRemoved());

  // A delivery after the offer ended still gets its content.
  EXPECT_TRUE(manager->GrantOfferForProduct("offer_a"));
  EXPECT_EQ(rewards->Credited("coins"), 500.0);
}

TEST_F(SpecialOffersManagerTest, APurchaseBeforeTheSavesAreLoadedGrantsNothing) {
  Build();
  zindle::SaveData::ResetClassState();
  EXPECT_FALSE(manager->GrantOfferForProduct("offer_a"));
  EXPECT_TRUE(rewards->credits.empty());
}

// A config from the remote value replaces the editor's whole, or not at all.
TEST_F(SpecialOffersManagerTest, ARemoteConfigIsTakenWholeOrRefusedWhole) {
  const std::string good =
      R"({"shared":{"min_delay_hrs":1,"min_show_delay_hrs":2},"offerGens":[{"$type":"so_gen","ID":"special_offer_9",)"
      R"("rewards":{"$type":"curr","id":"coins","amt":50}}]})";
  struct Case {
    const char* name;
    std::string text;
    bool taken;
  };
  auto withOffer = [](const std::string& fields) {
    return R"({"offerGens":[{"$type":"so_gen","ID":"x",)" + fields + "}]}";
  };
  const std::string reward = R"("rewards":{"$type":"curr","id":"coins","amt":50})";
  const Case cases[] = {
      {"a usable config", good, true},
      {"no shared gaps: the built-in ones", withOffer(reward), true},
      {"discount 100", withOffer(R"("discount":100,)" + reward), false},
      {"discount above 100", withOffer(R"("discount":150,)" + reward), false},
      {"negative discount", withOffer(R"("discount":-5,)" + reward), false},
      {"negative hours", withOffer(R"("delayBought":-1,)" + reward), false},
      {"huge hours", withOffer(R"("delayExpired":1e300,)" + reward), false},
      {"huge duration", withOffer(R"("duration":100000,)" + reward), false},
      {"negative min delay", R"({"shared":{"min_delay_hrs":-1},"offerGens":[]})", false},
      {"no reward", withOffer(R"("discount":50)"), false},
      {"a negative reward", withOffer(R"("rewards":{"$type":"curr","id":"coins","amt":-50})"), false},
      {"no id", R"({"offerGens":[{"$type":"so_gen",)" + reward + "}]}", false},
      {"an unknown offer kind", R"({"offerGens":[{"$type":"so_other"}]})", false},
      {"a discount that is text", withOffer(R"("discount":"75",)" + reward), false},
      {"not JSON", "{offerGens", false},
      {"an array", "[]", false},
  };
  Build();
  for (const Case& c : cases) {
    auto editor = Config({Offer("offer_a")});
    manager->Config = editor;
    EXPECT_EQ(manager->TryTakeRemoteConfig(c.text), c.taken) << c.name;
    EXPECT_EQ(manager->Config != editor, c.taken) << c.name;
  }
  ASSERT_TRUE(manager->TryTakeRemoteConfig(good));
  EXPECT_EQ(manager->MinDelayHours(), 1.0);
  EXPECT_EQ(manager->MinShowDelayHours(), 2.0);
  const auto* generators = manager->SpecialOfferGenerators();
  ASSERT_NE(generators, nullptr);
  ASSERT_EQ(generators->size(), 1u);
  const auto* read = dynamic_cast<const zindle::SpecialOfferDefinition*>((*generators)[0].get());
  ASSERT_NE(read, nullptr);
  // Defaults of the fields it does not name; a remote offer always removes adverts.
  EXPECT_EQ(read->DelayBought, 48.0);
  EXPECT_EQ(read->DelayExpired, 12.0);
  EXPECT_EQ(read->HourDuration, 1.0);
  EXPECT_EQ(read->PercentDiscount, 75);
  EXPECT_TRUE(read->HasAdAway);
}

TEST_F(SpecialOffersManagerTest, TheRemoteValueIsAskedWhenTheManagerStarts) {
  remote.values[zindle::ZindleSpecialOffersManager::kRemoteKey] =
      R"({"offerGens":[{"$type":"so_gen","ID":"remote_offer","rewards":{"$type":"curr","id":"coins","amt":5}}]})";
  Build();
  zindle::ISpecialOfferDefinition* definition = nullptr;
  EXPECT_TRUE(manager->TryGetOfferByID("remote_offer", definition));
  EXPECT_FALSE(manager->TryGetOfferByID("offer_a", definition));
}

TEST(SpecialOffersManagerTimes, AddingHoursStaysInTheRepresentableRange) {
  using zindle::ASpecialOffersManager;
  using zindle::DateTime;
  const DateTime late(DateTime::MaxTicks - 10);
  EXPECT_EQ(ASpecialOffersManager::AddHours(late, 8760).Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(ASpecialOffersManager::AddHours(DateTime(), -5).Ticks(), DateTime::MinTicks);
  EXPECT_EQ(ASpecialOffersManager::AddHours(DateTime(), 1).Ticks(), zindle::TimeSpan::TicksPerHour);
}

}  // namespace
}  // namespace offers_test
