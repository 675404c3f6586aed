// The save records on their own: their JSON forms, how a file's text fills them, and their
// operations.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "core/saving/i_savable_object.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/feature_alert_data.h"
#include "gameplay/save/player_data_so.h"
#include "platform/engine/log.h"
#include "save_test_support.h"

namespace {

using save_test::Coins;
using save_test::Read;
using save_test::TestPack;
using save_test::TestReward;
using save_test::Text;
using zindle::AppDataSO;
using zindle::CampaignDataSO;
using zindle::DateTime;
using zindle::DateTimeKind;
using zindle::DirtyFlag;
using zindle::PlayerDataSO;
using zindle::SkinData;
using zindle::SkinState;

class RecordsTest : public save_test::SaveDataTest {};

using save_test::BallSkinDefinition;
using save_test::CharacterSkinDefinition;

// The exact text of a fresh app record, key order included, since whole strings are compared. vib
// is the one flag that starts as true. Changing a key here means changing the format of the saved
// file.
constexpr const char* kAppDefaults =
    R"({"vib":true,"music":false,"sfx":false,"audio":false,"low":false,"noads":false,"rewADs":0,"interADs":0,)"
    R"("opn":0,"upd":null,"ver":null,"popups":null,"rate":false,"is":0,)"
    R"("SpOf":{"actRew":null,"boughtSpOfTS":{},"spOfBoughtCount":{},"shownSpOfTS":{},"lastShownSpOfT":null},)"
    R"("EnTime":{"rec":0,"s":0},"alerts":{},)"
    R"("DRew":{"rI":0,"lrI":0,"roT":0.0,"notif":false,"asked":false,"rews":null}})";

// lvls is the one number that does not start at 0: its -1 is a value that no real count of levels
// can have.
constexpr const char* kCampaignDefaults =
    R"({"n":null,"lvl":0,"lvls":-1,"gft":0,"misslvl":0,"missstg":0,"missstrk":0,"missed":0,"made":0})";

// act is an empty object from the start, while sk stays null until a skin state is asked for or
// read.
constexpr const char* kPlayerDefaults = R"({"act":{},"sk":null})";

// ---- JSON forms ----

TEST_F(RecordsTest, NewRecordsWriteTheirDefaultsUnderTheShortKeysInOrder) {
  AppDataSO app;
  app.WriteDefaults();
  EXPECT_EQ(Text(app), kAppDefaults);
  CampaignDataSO campaign;
  campaign.WriteDefaults();
  EXPECT_EQ(Text(campaign), kCampaignDefaults);
  PlayerDataSO player;
  player.WriteDefaults();
  EXPECT_EQ(Text(player), kPlayerDefaults);
}

TEST_F(RecordsTest, AFilledAppRecordWritesEveryNestedRecordInItsOwnForm) {
  AppDataSO app;
  app.WriteDefaults();
  app.SetMuteMusic(true);
  app.SetHasRemoveAds(true);
  // Neighbouring counters get different values, 3, 4 and 5, so two swapped keys would show in the
  // text.
  app.SetNumRewardedAdsWatched(3);
  app.SetNumInterstitialAdsWatched(4);
  app.SetAppOpenCount(5);
  app.SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>("1.3.00", Coins(100)));
  app.SetLastVersionRewardedFor(std::string("1.2.05"));
  app.RecordPopupShown("rate", 12);
  app.SetRateAppUsed(true);
  app.SetInterstitalSkipTokens(14);

  auto pack = std::make_shared<TestPack>();
  // discount and adAway are not set here, yet the expected text has 75 and true for them: those
  // are the test pack's own initial values.
  pack->ID = "offer_a";
  pack->index = 1;
  pack->rew = Coins(1000);
  app.SpecialOffersSO()->SetActiveRewardPack(pack);
  app.SpecialOffersSO()->RegisterSpecialOfferShown("offer_a");
  app.SpecialOffersSO()->RegisterSpecialOfferBought("offer_a");

  // 5,000,000,000 is above 4,294,967,295, the largest unsigned 32-bit number, so the expected text
  // also shows that seconds are held in 64 bits.
  app.EngagementTimeSO().SetRecordedTimeSeconds(5'000'000'000);
  app.EngagementTimeSO().SetTrackingStartTimestamp(1'773'480'413);

  zindle::FeatureAlertData& quests = app.GetFeatureVisitData("quests");
  quests.SetLastVisitTime(DateTime(2026, 3, 14, 9, 26, 53, DateTimeKind::Utc));
  quests.SetLastAlertNumber(2);

  zindle::DailyRewardsSO& daily = app.DailyRewardsSO();
  daily.RewardIndex = 2;
  daily.LifetimeRewardIndex = 9;
  daily.RewardOpenedTicks = 1.5f;
  daily.IsNotificationEnabled = true;
  daily.HasUserDecidedAboutNotification = true;
  // The week is an optional that starts out empty, so it needs emplace before the first push_back.
  // Without a week the text would say "rews":null.
  daily.WeeklyGeneratedRewards.emplace();
  daily.WeeklyGeneratedRewards->push_back(Coins(50));

  // The fixture's clock stands at 09:26:53 UTC and local time is two hours ahead, so the offer
  // times read 11:26:53+02:00. The visit time was set as UTC and keeps its Z.
  const std::string local = "2026-03-14T11:26:53.0000000+02:00";
  EXPECT_EQ(Text(app),
            R"({"vib":true,"music":true,"sfx":false,"audio":false,"low":false,"noads":true,"rewADs":3,"interADs":4,)"
            R"("opn":5,"upd":{"v":"1.3.00","rew":{"$type":"test_reward","id":"coins","amt":100.0,"clmd":false}},)"
            R"("ver":"1.2.05","popups":{"rate":{"lvl":12}},"rate":true,"is":14,)"
            R"("SpOf":{"actRew":{"$type":"test_pack","ID":"offer_a","index":1,"discount":75,)"
            R"("rew":{"$type":"test_reward","id":"coins","amt":1000.0,"clmd":false},"adAway":true},)"
            R"("boughtSpOfTS":{"offer_a":")" + local + R"("},"spOfBoughtCount":{"offer_a":1},)"
            R"("shownSpOfTS":{"offer_a":")" + local + R"("},"lastShownSpOfT":")" + local + R"("},)"
            R"("EnTime":{"rec":5000000000,"s":1773480413},)"
            R"("alerts":{"quests":{"_lastVisitTime":"2026-03-14T09:26:53.0000000Z","_lastAlertTime":null,)"
            R"("_lastAlertSeenTime":null,"_lastAlertNumber":2}},)"
            R"("DRew":{"rI":2,"lrI":9,"roT":1.5,"notif":true,"asked":true,)"
            R"("rews":[{"$type":"test_reward","id":"coins","amt":50.0,"clmd":false}]}})");
}

TEST_F(RecordsTest, AFilledAppRecordReadsBackAsItWasWritten) {
  AppDataSO app;
  app.WriteDefaults();
  app.SetMuteEffects(true);
  app.SetMuteAll(true);
  app.SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>("2.0.00", Coins(25)));
  app.RecordPopupShown("daily", 3);
  app.SpecialOffersSO()->RegisterSpecialOfferShown("offer_b");
  // The largest 64-bit integer has no exact double form, so it survives the round trip only if it
  // is written and read as an integer.
  app.EngagementTimeSO().SetRecordedTimeSeconds(std::numeric_limits<std::int64_t>::max());
  app.GetFeatureVisitData("shop").SetLastAlertSeenTime(DateTime(2026, 1, 2, 3, 4, 5, 6, DateTimeKind::Local));
  app.DailyRewardsSO().WeeklyGeneratedRewards.emplace();
  app.DailyRewardsSO().WeeklyGeneratedRewards->push_back(Coins(7));
  const std::string written = Text(app);

  AppDataSO back;
  back.WriteDefaults();
  Read(written, back);
  // Comparing the texts covers all that is written in one step. The checks after it look at the
  // types and values behind the text.
  EXPECT_EQ(Text(back), written);
  EXPECT_TRUE(back.MuteEffects());
  ASSERT_NE(back.PendingUpdate(), nullptr);
  // The reward is held through a base type, so this cast shows that reading used "$type" to build
  // the right class.
  auto* reward = dynamic_cast<TestReward*>(back.PendingUpdate()->PromisedReward.get());
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->amt, 25.0);
  DateTime shown;
  ASSERT_TRUE(back.SpecialOffersSO()->TryGetSpecialOfferLastShownTime("offer_b", shown));
  // Local times carry wall-clock ticks, so the expected value is the UTC instant plus the local
  // offset.
  EXPECT_EQ(shown.Ticks(), save_test::kNowUtcTicks + save_test::kLocalOffsetTicks);
  EXPECT_EQ(shown.Kind(), DateTimeKind::Local);
  // Ticks do not depend on the kind, so a DateTime made without one can serve as the expected
  // value for a local time.
  EXPECT_EQ(back.GetFeatureVisitData("shop").LastAlertSeenTime()->Ticks(),
            DateTime(2026, 1, 2, 3, 4, 5, 6).Ticks());
  EXPECT_EQ(back.EngagementTimeSO().RecordedTimeSeconds(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(RecordsTest, AKeyMissingFromTheFileKeepsItsDefaultAndKeysNoRecordDefinesAreIgnored) {
  AppDataSO app;
  app.WriteDefaults();
  // future belongs to no record and is skipped. EnTime brings rec but not s, so the rule for
  // missing keys is tested inside a nested record too.
  Read(R"({"music":true,"future":{"x":1},"EnTime":{"rec":30}})", app);
  EXPECT_TRUE(app.MuteMusic());
  EXPECT_TRUE(app.VibrationsEnabled());
  EXPECT_EQ(app.EngagementTimeSO().RecordedTimeSeconds(), 30);
  EXPECT_EQ(app.EngagementTimeSO().TrackingStartTimestamp(), 0);
  EXPECT_NE(app.SpecialOffersSO(), nullptr);

  CampaignDataSO campaign;
  campaign.WriteDefaults();
  Read(R"({"lvl":7})", campaign);
  EXPECT_EQ(campaign.CurrentCampaignLevelIndex(), 7);
  EXPECT_EQ(campaign.LastKnownLevelCount(), -1);
  EXPECT_FALSE(campaign.CurrentCampaignLevelID().has_value());
}

TEST_F(RecordsTest, NullInTheFileClearsOptionalMembers) {
  AppDataSO app;
  app.WriteDefaults();
  app.SetLastVersionRewardedFor(std::string("1.0.00"));
  app.GetFeatureVisitData("quests").SetLastVisitTime(DateTime(2026, 1, 1, DateTimeKind::Utc));
  // Null differs from a missing key: it clears the version and the visit time, and it leaves no
  // offer record at all. Code that calls SpecialOffersSO() after a load has to be ready for null.
  Read(R"({"ver":null,"alerts":{"quests":{"_lastVisitTime":null}},"SpOf":null})", app);
  EXPECT_FALSE(app.LastVersionRewardedFor().has_value());
  EXPECT_FALSE(app.GetFeatureVisitData("quests").LastVisitTime().has_value());
  EXPECT_EQ(app.SpecialOffersSO(), nullptr);
}

// ---- a value that cannot be read ----

struct MalformedCase {
  // Becomes part of the test's name through the generator at the end of the instantiation, so it
  // must be unique and made of letters and digits.
  const char* name;
  // Besides its bad member each text sets noads to true and is to 9, because the shared part of
  // the test checks both.
  const char* text;
  // Holds what is particular to the case: the default kept by the bad member and the values of its
  // readable neighbours.
  std::function<void(AppDataSO&)> check;
};

class MalformedMemberTest : public RecordsTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedMemberTest, KeepsThatMembersDefaultReadsTheOthersAndIsLogged) {
  engine::ScopedLogCapture log;
  AppDataSO app;
  app.WriteDefaults();
  // If a bad value threw out of the read, one member would cost the player the rest of the file.
  ASSERT_NO_THROW(Read(GetParam().text, app));
  // The members around the bad one are read.
  EXPECT_TRUE(app.HasRemoveAds());
  // In several texts is comes after the bad member, so the 9 shows that reading went on past it.
  EXPECT_EQ(app.InterstitalSkipTokens(), 9);
  GetParam().check(app);
  // At least one and not exactly one, since the last case holds two unreadable values.
  EXPECT_GE(log.Count(engine::LogType::Warning, "could not be read"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMemberTest,
    ::testing::Values(
        MalformedCase{"WrongKindOfValue", R"({"noads":true,"opn":"twelve","is":9})",
                      [](AppDataSO& a) { EXPECT_EQ(a.AppOpenCount(), 0); }},
        MalformedCase{"RewardOfAKindNoLongerKnown",
                      R"({"noads":true,"upd":{"v":"1.3.00","rew":{"$type":"r_gone","amt":1}},"is":9})",
                      [](AppDataSO& a) { EXPECT_EQ(a.PendingUpdate(), nullptr); }},
        MalformedCase{"OfferPackOfAKindNoLongerKnownKeepsTheOfferHistory",
                      R"({"noads":true,"is":9,"SpOf":{"actRew":{"$type":"gone","ID":"x"},)"
                      R"("spOfBoughtCount":{"offer_a":2},"lastShownSpOfT":"2026-03-14T09:26:53.0000000Z"}})",
                      [](AppDataSO& a) {
                        ASSERT_NE(a.SpecialOffersSO(), nullptr);
                        // Null for the pack alone: giving up the offer record as a whole would
                        // also lose the purchase count and the time checked next.
                        EXPECT_EQ(a.SpecialOffersSO()->ActiveRewardPack(), nullptr);
                        EXPECT_EQ(a.SpecialOffersSO()->GetNumTimesSpecialOfferBought("offer_a"), 2);
                        EXPECT_TRUE(a.SpecialOffersSO()->LastShownSpecialOfferTime().has_value());
                      }},
        MalformedCase{"DateThatDoesNotParse",
                      R"({"noads":true,"is":9,"alerts":{"f":{"_lastVisitTime":"yesterday","_lastAlertNumber":3}}})",
                      [](AppDataSO& a) {
                        auto& data = a.GetFeatureVisitData("f");
                        EXPECT_FALSE(data.LastVisitTime().has_value());
                        // GetFeatureVisitData creates a record that is missing, so it is this 3
                        // that proves f was filled from the text.
                        EXPECT_EQ(data.LastAlertNumber(), 3);
                      }},
        MalformedCase{"BadEntryInADateMapIsDroppedAlone",
                      R"({"noads":true,"is":9,"SpOf":{"shownSpOfTS":{"a":"2026-03-14T09:26:53.0000000Z","b":"soon"}}})",
                      [](AppDataSO& a) {
                        DateTime t;
                        EXPECT_TRUE(a.SpecialOffersSO()->TryGetSpecialOfferLastShownTime("a", t));
                        // The bad entry is removed and not kept with some default time, so b
                        // counts as never shown.
                        EXPECT_FALSE(a.SpecialOffersSO()->TryGetSpecialOfferLastShownTime("b", t));
                      }},
        MalformedCase{"NestedFieldLeavesItsNeighbours", R"({"noads":true,"is":9,"DRew":{"rI":"x","lrI":4,"notif":true}})",
                      [](AppDataSO& a) {
                        EXPECT_EQ(a.DailyRewardsSO().RewardIndex, 0);
                        EXPECT_EQ(a.DailyRewardsSO().LifetimeRewardIndex, 4);
                        EXPECT_TRUE(a.DailyRewardsSO().IsNotificationEnabled);
                      }},
        MalformedCase{"FractionalInteger", R"({"noads":true,"is":9,"EnTime":{"rec":5.5,"s":9}})",
                      [](AppDataSO& a) {
                        // 5.5 is refused as a whole and not cut down to 5.
                        EXPECT_EQ(a.EngagementTimeSO().RecordedTimeSeconds(), 0);
                        EXPECT_EQ(a.EngagementTimeSO().TrackingStartTimestamp(), 9);
                      }},
        MalformedCase{"NestedRecordOfTheWrongKind", R"({"noads":true,"DRew":[1,2],"is":9,"popups":{"p":7}})",
                      [](AppDataSO& a) {
                        EXPECT_EQ(a.DailyRewardsSO().RewardIndex, 0);
                        const zindle::PopupData* data = nullptr;
                        // An entry that is not an object is not turned into an empty popup record
                        // either: the lookup says that p was never shown.
                        EXPECT_FALSE(a.TryGetPopupData("p", data));
                      }}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST_F(RecordsTest, AnUnknownRewardKindInTheDailyWeekIsDroppedAndTheRestKept) {
  AppDataSO app;
  app.WriteDefaults();
  // Three rewards come in and the middle one goes, so the third moves to index 1. The saved rI is
  // not adjusted for the shorter list.
  Read(R"({"DRew":{"rI":1,"rews":[{"$type":"test_reward","amt":1.0},{"$type":"r_gone"},)"
       R"({"$type":"test_reward","amt":3.0}]}})",
       app);
  ASSERT_TRUE(app.DailyRewardsSO().WeeklyGeneratedRewards.has_value());
  ASSERT_EQ(app.DailyRewardsSO().WeeklyGeneratedRewards->size(), 2u);
  EXPECT_EQ(dynamic_cast<TestReward&>(*app.DailyRewardsSO().WeeklyGeneratedRewards->at(1)).amt, 3.0);
  EXPECT_EQ(app.DailyRewardsSO().RewardIndex, 1);
}

TEST_F(RecordsTest, WhileUnknownMembersAreErrorsTheyStillReachTheStorage) {
  // That setting decides for the whole file; the records do not swallow it.
  engine::json::ReadOptions options;
  // extra sits inside EnTime, where the handling for unreadable members would otherwise catch the
  // error, log it and carry on.
  options.errorOnUnknownMember = true;
  AppDataSO app;
  app.WriteDefaults();
  EXPECT_THROW(engine::json::PopulateText(R"({"EnTime":{"rec":1,"extra":2}})", app, options),
               engine::json::JsonError);
}

// ---- app record operations ----

TEST_F(RecordsTest, EverySetterOfTheAppRecordMarksItDirtyForTheEndOfTheFrame) {
  // Each setter runs on a fresh record of its own, so the mark left by one cannot hide that
  // another leaves none. A new setter needs its own line here.
  const std::vector<std::function<void(AppDataSO&)>> setters = {
      [](AppDataSO& a) { a.SetMuteMusic(true); },
      [](AppDataSO& a) { a.SetMuteEffects(true); },
      [](AppDataSO& a) { a.SetMuteAll(true); },
      [](AppDataSO& a) { a.SetHasRemoveAds(true); },
      [](AppDataSO& a) { a.SetNumRewardedAdsWatched(1); },
      [](AppDataSO& a) { a.SetNumInterstitialAdsWatched(1); },
      [](AppDataSO& a) { a.SetAppOpenCount(1); },
      [](AppDataSO& a) { a.SetPendingUpdate(nullptr); },
      [](AppDataSO& a) { a.SetLastVersionRewardedFor(std::string("1.0.00")); },
      [](AppDataSO& a) { a.RecordPopupShown("p", 1); },
      [](AppDataSO& a) { a.SetRateAppUsed(true); },
      [](AppDataSO& a) { a.SetInterstitalSkipTokens(1); },
  };
  for (std::size_t i = 0; i < setters.size(); ++i) {
    AppDataSO app;
    app.WriteDefaults();
    // SetPendingUpdate(nullptr) stores what the record holds already and must mark it all the
    // same, so that setter cannot skip equal values.
    setters[i](app);
    EXPECT_EQ(app.GetDirtyFlag(), DirtyFlag::OnEndOfFrame) << "setter " << i;
  }
}

TEST_F(RecordsTest, TheOfferHistoryAndTheFeatureRecordsChangeWithoutMarkingTheAppRecord) {
  AppDataSO app;
  app.WriteDefaults();
  // Changes made through these nested records are written whenever the app record is, but they do
  // not ask for a save themselves. Code that needs one has to bring it about in another way.
  app.SetSpecialOffersSO(std::make_shared<zindle::SpecialOffersSO>());
  zindle::FeatureAlertData& first = app.GetFeatureVisitData("quests");
  first.SetLastAlertNumber(4);
  EXPECT_EQ(app.GetDirtyFlag(), DirtyFlag::NoChange);
  // The same record each time, and saved with the app record.
  EXPECT_EQ(&app.GetFeatureVisitData("quests"), &first);
  EXPECT_NE(Text(app).find(R"("alerts":{"quests":{)"), std::string::npos);
}

TEST_F(RecordsTest, APopupIsFoundOnlyOnceRecordedAndKeepsTheLatestLevel) {
  AppDataSO app;
  app.WriteDefaults();
  const zindle::PopupData someone;
  // Starts at a real object, so the null checked below must have been written by the failed
  // lookup.
  const zindle::PopupData* data = &someone;
  EXPECT_FALSE(app.TryGetPopupData("rate", data));
  EXPECT_EQ(data, nullptr);

  app.RecordPopupShown("rate", 10);
  app.RecordPopupShown("rate", 13);
  ASSERT_TRUE(app.TryGetPopupData("rate", data));
  EXPECT_EQ(data->LastShownAtLevel, 13);
  EXPECT_FALSE(app.TryGetPopupData("daily", data));
}

TEST_F(RecordsTest, WritingTheDefaultsGivesFreshNestedRecords) {
  AppDataSO app;
  app.WriteDefaults();
  auto offers = app.SpecialOffersSO();
  // Leaves a purchase and a reward index behind, so a second WriteDefaults that reused the nested
  // records would still show them.
  offers->RegisterSpecialOfferBought("a");
  app.DailyRewardsSO().RewardIndex = 3;
  app.WriteDefaults();
  EXPECT_NE(app.SpecialOffersSO(), offers);
  EXPECT_EQ(app.SpecialOffersSO()->GetTotalTimesSpecialOfferBought(), 0);
  EXPECT_EQ(app.DailyRewardsSO().RewardIndex, 0);
  EXPECT_EQ(Text(app), kAppDefaults);
}

// ---- campaign record ----

TEST_F(RecordsTest, MissesGrowTheStreakOnItsLevelAndStartItAnewOnAnother) {
  // level and stage go into RecordMiss; streakLevel and streak are what the record must hold
  // afterwards. The steps share one record, so each builds on the one before.
  struct Step {
    int level;
    int stage;
    int streakLevel;
    int streak;
  };
  // The stage plays no part in the streak: misses on level 3 at stages 0, 2 and 1 count 1, 2, 3.
  // The last step goes back to level 0, which is a change from 4 and so starts at 1.
  const std::vector<Step> steps = {
      {3, 0, 3, 1},  // a level other than the streak's (0)
      {3, 2, 3, 2},  // the same level again
      {3, 1, 3, 3},
      {4, 0, 4, 1},  // another level starts over
      {0, 5, 0, 1},
  };
  CampaignDataSO campaign;
  campaign.WriteDefaults();
  for (const Step& s : steps) {
    // Cleared for each step, as the mark left by the previous miss would otherwise satisfy the
    // check at the end of the loop.
    campaign.ClearDirty();
    campaign.RecordMiss(s.level, s.stage);
    EXPECT_EQ(campaign.MissingStreakForLevelIndex(), s.streakLevel) << "level " << s.level;
    EXPECT_EQ(campaign.CurrentMissStreak(), s.streak) << "level " << s.level;
    EXPECT_EQ(campaign.LastMissStageIndex(), s.stage) << "level " << s.level;
    EXPECT_EQ(campaign.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  }
  EXPECT_NE(Text(campaign).find(R"("misslvl":0,"missstg":5,"missstrk":1)"), std::string::npos);
}

TEST_F(RecordsTest, AStreakReadFromAFileAtTheLimitDoesNotWrap) {
  CampaignDataSO campaign;
  campaign.WriteDefaults();
  // 2147483647 is the largest int. One more miss on the same level has to leave it there, since
  // adding 1 would be signed overflow, which is undefined in C++.
  Read(R"({"misslvl":2,"missstrk":2147483647})", campaign);
  campaign.RecordMiss(2, 0);
  EXPECT_EQ(campaign.CurrentMissStreak(), std::numeric_limits<int>::max());
}

// A level index the level manager could not move on from (below 0), or one so large that the next
// level would overflow, is read as the default, which starts the campaign over; the value and the
// key are logged. The members around it are read.
TEST_F(RecordsTest, ALevelIndexOutOfTheCampaignsRangeKeepsItsDefault) {
  constexpr int kMax = CampaignDataSO::kMaxLevelIndex;
  const std::string keys[] = {"lvl", "gft", "misslvl"};
  // Picks the getter that belongs to a key. misslvl is the fallback, so a key added to the list
  // above needs a branch here.
  const auto levelIndexOf = [](const CampaignDataSO& c, const std::string& key) {
    if (key == "lvl") return c.CurrentCampaignLevelIndex();
    if (key == "gft") return c.GiftLastClaimedInLevel();
    return c.MissingStreakForLevelIndex();
  };
  struct Case {
    // Wider than int, so that one more than kMax can be written down without overflow whatever
    // kMax is.
    long long saved;
    int read;
  };
  // Both edges are tried from both sides: 0 and kMax are kept, while -1 and kMax + 1 read as 0.
  // The two int limits fit the type, so it takes the range check to refuse them.
  const Case cases[] = {{0, 0},       {7, 7},           {kMax, kMax},
                        {-1, 0},      {kMax + 1LL, 0},  {std::numeric_limits<int>::max(), 0},
                        {std::numeric_limits<int>::min(), 0}};
  for (const std::string& key : keys) {
    for (const Case& c : cases) {
      SCOPED_TRACE(key + " = " + std::to_string(c.saved));
      engine::ScopedLogCapture log;
      CampaignDataSO campaign;
      campaign.WriteDefaults();
      // Puts the tested key between two good members. For lvl and -1 the text is
      // {"n":"lvl-0002-wall","lvl":-1,"made":3}.
      Read(R"({"n":"lvl-0002-wall",")" + key + R"(":)" + std::to_string(c.saved) + R"(,"made":3})", campaign);
      EXPECT_EQ(levelIndexOf(campaign, key), c.read);
      EXPECT_EQ(campaign.CurrentCampaignLevelID(), std::optional<std::string>("lvl-0002-wall"));
      EXPECT_EQ(campaign.TotalShotsMade(), 3);
      // Comparing the two numbers is enough to tell a refusal, because none of the refused values
      // equals the default 0.
      const bool refused = c.read != c.saved;
      // A refused value is reported once, and a valid one must not be logged at all.
      EXPECT_EQ(log.Count(engine::LogType::Warning, "'" + key + "' could not be read"), refused ? 1 : 0);
      if (refused) {
        EXPECT_EQ(log.Count(engine::LogType::Warning, std::to_string(c.saved) + " is outside"), 1);
      }
    }
  }
}

TEST_F(RecordsTest, EverySetterOfTheCampaignRecordMarksItDirty) {
  const std::vector<std::function<void(CampaignDataSO&)>> setters = {
      [](CampaignDataSO& c) { c.SetCurrentCampaignLevelID(std::string("guid")); },
      [](CampaignDataSO& c) { c.SetCurrentCampaignLevelIndex(1); },
      [](CampaignDataSO& c) { c.SetLastKnownLevelCount(1); },
      [](CampaignDataSO& c) { c.SetGiftLastClaimedInLevel(1); },
      [](CampaignDataSO& c) { c.SetMissingStreakForLevelIndex(1); },
      [](CampaignDataSO& c) { c.SetLastMissStageIndex(1); },
      [](CampaignDataSO& c) { c.SetCurrentMissStreak(1); },
      [](CampaignDataSO& c) { c.SetTotalShotsMissed(1); },
      [](CampaignDataSO& c) { c.SetTotalShotsMade(1); },
  };
  for (std::size_t i = 0; i < setters.size(); ++i) {
    CampaignDataSO campaign;
    campaign.WriteDefaults();
    setters[i](campaign);
    EXPECT_EQ(campaign.GetDirtyFlag(), DirtyFlag::OnEndOfFrame) << "setter " << i;
  }
}

// ---- player record and skin states ----

TEST_F(RecordsTest, ActiveSkinsAreKeyedByTheShortNameOfTheSkinDefinitionClass) {
  // The key is the class name without its namespace, and it goes into the save file. Renaming a
  // skin definition class would leave saved choices behind under the old name.
  EXPECT_EQ(PlayerDataSO::SkinDefTypeToId<BallSkinDefinition>(), "BallSkinDefinition");
  PlayerDataSO player;
  player.WriteDefaults();
  std::string id = "untouched";
  // A failed lookup leaves the caller's string alone, unlike TryGetPopupData, which sets its
  // pointer to null.
  EXPECT_FALSE(player.TryGetActiveSkin<BallSkinDefinition>(id));
  EXPECT_EQ(id, "untouched");

  player.SetActiveSkin<BallSkinDefinition>("Default");
  // The template form and the typeid form share one map: the ball skin is set through the first
  // and read back through the second.
  player.SetActiveSkin(typeid(CharacterSkinDefinition), "Keeper");
  EXPECT_EQ(player.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  ASSERT_TRUE(player.TryGetActiveSkin(typeid(BallSkinDefinition), id));
  EXPECT_EQ(id, "Default");
  EXPECT_EQ(Text(player), R"({"act":{"BallSkinDefinition":"Default","CharacterSkinDefinition":"Keeper"},"sk":null})");
}

TEST_F(RecordsTest, ASkinStateIsCreatedOnFirstRequestAndItsChangesMarkThePlayerRecord) {
  PlayerDataSO player;
  player.WriteDefaults();
  EXPECT_FALSE(player.HasSkinData());
  // The first request creates the state, and later ones return the same object. Creating it does
  // not mark the record, so merely looking at a skin causes no save.
  SkinData& data = player.GetSkinData("Striped");
  EXPECT_EQ(&player.GetSkinData("Striped"), &data);
  EXPECT_EQ(data.State(), SkinState::Undefined);
  EXPECT_EQ(player.GetDirtyFlag(), DirtyFlag::NoChange);

  // The skin state has no dirty flag in play here: it reaches the player record through the save
  // callback that GetSkinData attached.
  data.SetIsSeen(true);
  EXPECT_EQ(player.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  player.ClearDirty();
  data.SetState(SkinState::Owned);
  EXPECT_EQ(player.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  // s is the number behind the state, 2 for Owned, and a is the seen flag. As numbers are saved,
  // renumbering SkinState would change the meaning of existing files.
  EXPECT_EQ(Text(player), R"({"act":{},"sk":{"Striped":{"s":2,"a":true}}})");
}

TEST_F(RecordsTest, WritingThePlayerDefaultsEmptiesTheActiveSkinsButKeepsTheSkinStates) {
  PlayerDataSO player;
  player.WriteDefaults();
  player.SetActiveSkin<BallSkinDefinition>("Default");
  player.GetSkinData("Default").SetState(SkinState::Owned);
  // Acts on a filled record this time. It differs from the app record, whose nested records are
  // replaced by WriteDefaults.
  player.WriteDefaults();
  EXPECT_TRUE(player.ActiveSkins().empty());
  EXPECT_EQ(player.GetSkinData("Default").State(), SkinState::Owned);
}

TEST_F(RecordsTest, SkinStatesReadFromAFileSaveThroughThePlayerRecordOnceInitialised) {
  PlayerDataSO player;
  player.WriteDefaults();
  // B comes without a, which keeps its default and is written back as false.
  Read(R"({"sk":{"A":{"s":1,"a":false},"B":{"s":2}}})", player);
  player.OnInitialized();
  // Reached without GetSkinData: the callback was attached to every state present.
  const std::string before = Text(player);
  EXPECT_EQ(before, R"({"act":{},"sk":{"A":{"s":1,"a":false},"B":{"s":2,"a":false}}})");
  player.GetSkinData("A").SetState(SkinState::Owned);
  EXPECT_EQ(player.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
}

TEST_F(RecordsTest, SkinStatesReadAfterInitialisationGetTheirCallbackWhenHandedOut) {
  // The storages give a record its defaults and OnInitialized before the file is read.
  PlayerDataSO player;
  player.WriteDefaults();
  player.OnInitialized();
  // OnInitialized has run already and could not see A. GetSkinData has to attach the callback, or
  // the change below would never mark the record.
  Read(R"({"sk":{"A":{"s":1,"a":false},"N":null}})", player);
  player.GetSkinData("A").SetIsSeen(true);
  EXPECT_EQ(player.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  // A skin saved as null comes back as a new state.
  EXPECT_EQ(player.GetSkinData("N").State(), SkinState::Undefined);
}

TEST_F(RecordsTest, ASkinStateThisGameDoesNotKnowReadsAsUndecided) {
  PlayerDataSO player;
  player.WriteDefaults();
  // No SkinState has the number 7 or -1, so both read as Undefined, while 1 is Locked and is kept.
  Read(R"({"sk":{"A":{"s":7},"B":{"s":-1},"C":{"s":1}}})", player);
  EXPECT_EQ(player.GetSkinData("A").State(), SkinState::Undefined);
  EXPECT_EQ(player.GetSkinData("B").State(), SkinState::Undefined);
  EXPECT_EQ(player.GetSkinData("C").State(), SkinState::Locked);
}

TEST_F(RecordsTest, ASkinStateChangeIsSavedBeforeItIsAnnouncedAndOnlyWhenItChanges) {
  SkinData data;
  std::vector<std::string> calls;
  // The callback and the signal write to the same list, which makes their order visible.
  data.SaveCallback = [&] { calls.push_back("save"); };
  int owner = 0;
  data.SignalStateChanged().Connect(&owner, [&](SkinState s) { calls.push_back("signal " + std::to_string(int(s))); });

  data.SetState(SkinState::Locked);
  // Setting Locked again adds neither a save nor a signal, so three calls leave two pairs: 1 for
  // Locked, then 2 for Owned.
  data.SetState(SkinState::Locked);
  data.SetState(SkinState::Owned);
  EXPECT_EQ(calls, (std::vector<std::string>{"save", "signal 1", "save", "signal 2"}));
  EXPECT_TRUE(data.IsOwned());

  calls.clear();
  data.SetIsSeen(true);
  // The repeated value is ignored here too. The one real change of the seen flag saves but sends
  // no signal, as that is kept for state changes.
  data.SetIsSeen(true);
  EXPECT_EQ(calls, std::vector<std::string>{"save"});
}

// ---- nested records of the app record ----

TEST_F(RecordsTest, TheOfferHistoryRecordsShowingsAndPurchasesAtTheLocalTime) {
  zindle::SpecialOffersSO offers;
  DateTime t;
  EXPECT_FALSE(offers.TryGetSpecialOfferLastShownTime("a", t));
  EXPECT_FALSE(offers.TryGetSpecialOfferLastBoughtTime("a", t));
  EXPECT_FALSE(offers.LastShownSpecialOfferTime().has_value());
  EXPECT_EQ(offers.GetNumTimesSpecialOfferBought("a"), 0);

  offers.RegisterSpecialOfferShown("a");
  // Moves the clock between the two showings. The time kept for a stays at the start, while the
  // overall last time follows b, 60 seconds later; the purchases all fall on the later time.
  clock_->AdvanceSeconds(60);
  offers.RegisterSpecialOfferShown("b");
  offers.RegisterSpecialOfferBought("a");
  offers.RegisterSpecialOfferBought("a");
  offers.RegisterSpecialOfferBought("b");

  const std::int64_t local = save_test::kNowUtcTicks + save_test::kLocalOffsetTicks;
  ASSERT_TRUE(offers.TryGetSpecialOfferLastShownTime("a", t));
  EXPECT_EQ(t.Ticks(), local);
  EXPECT_EQ(t.Kind(), DateTimeKind::Local);
  ASSERT_TRUE(offers.LastShownSpecialOfferTime().has_value());
  EXPECT_EQ(offers.LastShownSpecialOfferTime()->Ticks(), local + 60 * zindle::TimeSpan::TicksPerSecond);
  ASSERT_TRUE(offers.TryGetSpecialOfferLastBoughtTime("a", t));
  EXPECT_EQ(t.Ticks(), local + 60 * zindle::TimeSpan::TicksPerSecond);
  EXPECT_EQ(offers.GetNumTimesSpecialOfferBought("a"), 2);
  EXPECT_EQ(offers.GetTotalTimesSpecialOfferBought(), 3);
}

TEST_F(RecordsTest, WipingTheOfferHistoryLeavesNothing) {
  zindle::SpecialOffersSO offers;
  offers.SetActiveRewardPack(std::make_shared<TestPack>());
  offers.RegisterSpecialOfferShown("a");
  offers.RegisterSpecialOfferBought("a");
  // The result equals the text of a new record, so the active pack and the last shown time have to
  // go along with the three maps.
  offers.WipeData();
  EXPECT_EQ(Text(offers),
            R"({"actRew":null,"boughtSpOfTS":{},"spOfBoughtCount":{},"shownSpOfTS":{},"lastShownSpOfT":null})");
}

TEST_F(RecordsTest, PurchaseCountsReadFromAFileDoNotOverflow) {
  zindle::SpecialOffersSO offers;
  // Two offers at the int limit try both sums: another purchase would push the count of a past it,
  // and so would adding a and b for the total. Both have to stop at 2147483647.
  Read(R"({"spOfBoughtCount":{"a":2147483647,"b":2147483647}})", offers);
  offers.RegisterSpecialOfferBought("a");
  EXPECT_EQ(offers.GetNumTimesSpecialOfferBought("a"), std::numeric_limits<int>::max());
  EXPECT_EQ(offers.GetTotalTimesSpecialOfferBought(), std::numeric_limits<int>::max());
}

TEST_F(RecordsTest, ANewDailyRewardsRecordHoldsZerosAndNoWeek) {
  zindle::DailyRewardsSO daily;
  // rews is null and not an empty list, so a week that was never generated can be told from one
  // without rewards.
  EXPECT_EQ(Text(daily), R"({"rI":0,"lrI":0,"roT":0.0,"notif":false,"asked":false,"rews":null})");
}

TEST_F(RecordsTest, TheRewardOpenedTicksAreKeptAtFloatPrecision) {
  zindle::DailyRewardsSO daily;
  // At this size neighbouring floats lie 2^36 = 68,719,476,736 apart, nearly two hours in ticks of
  // 100 ns. The cast does that rounding once; the text must then carry enough digits to give the
  // same float back.
  daily.RewardOpenedTicks = static_cast<float>(639'091'384'130'000'000.0);
  const std::string text = Text(daily);
  zindle::DailyRewardsSO back;
  Read(text, back);
  EXPECT_EQ(back.RewardOpenedTicks, daily.RewardOpenedTicks);
}

TEST_F(RecordsTest, AFeatureRecordWritesItsMemberNamesAndReadsBothTimeKinds) {
  zindle::FeatureAlertData data;
  EXPECT_EQ(Text(data),
            R"({"_lastVisitTime":null,"_lastAlertTime":null,"_lastAlertSeenTime":null,"_lastAlertNumber":0})");
  // The Z makes the first time UTC and the offset makes the second local. Its +02:00 equals the
  // fixture's local offset, so the clock reading stays at 11:00. The half second is 5,000,000
  // ticks.
  Read(R"({"_lastVisitTime":"2026-03-14T09:26:53.5000000Z","_lastAlertTime":"2026-03-14T11:00:00.0000000+02:00"})",
       data);
  ASSERT_TRUE(data.LastVisitTime().has_value());
  EXPECT_EQ(data.LastVisitTime()->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(data.LastVisitTime()->Ticks(), save_test::kNowUtcTicks + 5'000'000);
  ASSERT_TRUE(data.LastAlertTime().has_value());
  EXPECT_EQ(data.LastAlertTime()->Kind(), DateTimeKind::Local);
  EXPECT_EQ(data.LastAlertTime()->Ticks(), DateTime(2026, 3, 14, 11, 0, 0).Ticks());
  EXPECT_FALSE(data.LastAlertSeenTime().has_value());
}

}  // namespace

// A value the record reads but does not take counts as a member that could not be read, so the
// storage keeps the file aside before the defaults are saved over it.
TEST(RecordsUnreadTest, AValueOutOfRangeOrNotADateCountsAsUnread) {
  // One struct serves two tables: the first fills campaign records and the second feature records.
  struct Case {
    const char* name;
    std::string text;
    // A number and not a flag, because two bad members in one text have to count as 2.
    std::size_t unread;
  };
  const Case cases[] = {
      {"level index in range", R"({"lvl":7})", 0},
      {"level index out of range", R"({"lvl":-1})", 1},
      {"two indices out of range", R"({"lvl":-1,"gft":2147483647})", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    CampaignDataSO campaign;
    campaign.WriteDefaults();
    // Starts at 0 for each case, since the read reports through the pointer in the options. The
    // variable has to outlive the PopulateText call.
    std::size_t unread = 0;
    engine::json::ReadOptions options;
    options.unreadMembers = &unread;
    engine::json::PopulateText(c.text, campaign, options);
    EXPECT_EQ(unread, c.unread);
  }
  const Case dates[] = {
      {"a date", R"({"_lastVisitTime":"2026-12-28T04:00:00.0000000Z"})", 0},
      {"not a date", R"({"_lastVisitTime":"yesterday"})", 1},
  };
  for (const Case& c : dates) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    zindle::FeatureAlertData alert;
    std::size_t unread = 0;
    engine::json::ReadOptions options;
    options.unreadMembers = &unread;
    // A date that does not parse is turned down by the feature record and not by a range check,
    // yet it must reach the same counter.
    engine::json::PopulateText(c.text, alert, options);
    EXPECT_EQ(unread, c.unread);
  }
}
