/*
 * Drives the audio mixer through its public calls and compares what it answers with what it
 * records; no sound is needed, since a play returns its computed volume, pitch, delay and start
 * time. Most tests share a fixture with two buses, four groups and two playlists, where buses come
 * before the groups that name them. A clock reading the fixture's own time variable and a seeded
 * random generator make times and picks repeatable. Bad requests, bad group settings and mute
 * combinations run as tables of named cases on one test body each.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/random.h"

namespace {

using engine::AudioMixer;
using engine::PlayResult;
using engine::PlayStatus;
using engine::SoundGroupSettings;
using engine::SoundRequest;

// Sets only the routing and the variations; volume, pitch, delay and the rest keep their defaults.
// An empty bus name means that the group is routed to no bus.
SoundGroupSettings Settings(std::string bus, std::vector<std::string> variations = {}) {
  SoundGroupSettings s;
  s.bus = std::move(bus);
  s.variations = std::move(variations);
  return s;
}

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random generator is shared by the whole program, so a fixed seed keeps earlier tests
    // from influencing the picks here.
    engine::Random::InitState(7);
    mixer.RegisterBus("Effects");
    mixer.RegisterBus("Interface");

    SoundGroupSettings kick = Settings("Effects", {"kick_a", "kick_b", "kick_c"});
    // None of these three is a neutral value, so a factor or a term left out of the calculation
    // changes the result.
    kick.volume = 0.8f;
    kick.pitch = 1.25f;
    kick.delay = 0.1f;
    mixer.RegisterGroup("Ball_Kick", kick);

    mixer.RegisterGroup("Button_Click", Settings("Interface"));

    SoundGroupSettings explosion = Settings("Effects");
    explosion.spatial = true;
    mixer.RegisterGroup("Explosion", explosion);

    // The one group without a bus, which bus mutes therefore cannot reach.
    mixer.RegisterGroup("Cheers", Settings(""));
    // Registered first, which makes it the current playlist before anything is started.
    mixer.RegisterPlaylist("Music", {"theme", "menu", "victory"});
    mixer.RegisterPlaylist("Ambient", {"wind"});
    // The clock reads the member at each call, so a test moves time by assigning to now.
    mixer.SetClock([this] { return now; });
  }

  AudioMixer mixer;
  double now = 0.0;
};

// ---- Playing ----

TEST_F(AudioMixerTest, PlayWorksOutTheSoundFromGroupAndRequest) {
  // Volumes multiply and delays add: 0.8 * 0.5 = 0.4 and 0.1 + 0.4 = 0.5. The start is the clock
  // plus the total delay, 3.5 + 0.5 = 4.0.
  now = 3.5;
  SoundRequest request;
  request.volume = 0.5f;
  request.delay = 0.4f;
  const PlayResult r = mixer.Play("Ball_Kick", request);
  ASSERT_EQ(r.status, PlayStatus::Played);
  EXPECT_TRUE(r.Played());
  EXPECT_NE(std::set<std::string>({"kick_a", "kick_b", "kick_c"}).count(r.variation), 0u) << r.variation;
  EXPECT_FLOAT_EQ(r.volume, 0.4f);
  EXPECT_FLOAT_EQ(r.pitch, 1.25f);
  EXPECT_FLOAT_EQ(r.delay, 0.5f);
  // Delays are floats and the start time is a double, so the sum carries a small float error.
  EXPECT_NEAR(r.startTime, 4.0, 1e-6);
  EXPECT_FALSE(r.spatial);

  ASSERT_EQ(mixer.History().size(), 1u);
  const engine::PlayRecord& rec = mixer.History().front();
  EXPECT_EQ(rec.group, "Ball_Kick");
  EXPECT_EQ(rec.time, 3.5);
  EXPECT_FALSE(rec.position.has_value());
  // The record keeps the request as it was made, 0.5, beside the result with the computed 0.4.
  EXPECT_FLOAT_EQ(rec.request.volume, 0.5f);
  EXPECT_EQ(rec.result.variation, r.variation);
  EXPECT_EQ(rec.id, r.id);
}

TEST_F(AudioMixerTest, PitchOverrideReplacesTheGroupsPitch) {
  SoundRequest request;
  request.pitch = 0.7f;
  // The override stands in for the group's 1.25; multiplied, it would give 0.875. The next play
  // has no override and gets 1.25 again, so nothing is stored in the group.
  EXPECT_FLOAT_EQ(mixer.Play("Ball_Kick", request).pitch, 0.7f);
  EXPECT_FLOAT_EQ(mixer.Play("Ball_Kick").pitch, 1.25f);
}

// A sound is spatial only when the group is marked so and a position is given. Cheers lacks the
// first and Explosion through Play lacks the second, and both still play.
TEST_F(AudioMixerTest, PlayAtPlacesSpatialGroupsOnly) {
  const glm::vec3 goal(1.0f, 2.0f, 30.0f);
  const PlayResult boom = mixer.PlayAt("Explosion", goal);
  const PlayResult cheer = mixer.PlayAt("Cheers", goal);
  const PlayResult flat = mixer.Play("Explosion");
  EXPECT_TRUE(boom.Played());
  EXPECT_TRUE(boom.spatial);
  EXPECT_TRUE(cheer.Played());
  EXPECT_FALSE(cheer.spatial);
  EXPECT_FALSE(flat.spatial);
  ASSERT_EQ(mixer.History().size(), 3u);
  ASSERT_TRUE(mixer.History()[0].position.has_value());
  EXPECT_EQ(*mixer.History()[0].position, goal);
  // The position is recorded even though the group is not spatial and ignores it.
  EXPECT_EQ(*mixer.History()[1].position, goal);
  EXPECT_FALSE(mixer.History()[2].position.has_value());
}

TEST_F(AudioMixerTest, GroupWithoutVariationsPlaysOneNamedAfterIt) {
  EXPECT_EQ(mixer.Play("Button_Click").variation, "Button_Click");
  // The name is filled in at registration, so the group's stored settings list it as a real
  // variation.
  EXPECT_EQ(mixer.FindGroup("Button_Click")->variations, (std::vector<std::string>{"Button_Click"}));
}

TEST_F(AudioMixerTest, NamedVariationPlaysThatOneAndAnUnknownOneNothing) {
  SoundRequest request;
  request.variation = "kick_b";
  // Repeated because a random pick among three would hit kick_b once by chance; five hits in a row
  // would happen about once in 243.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mixer.Play("Ball_Kick", request).variation, "kick_b");
  request.variation = "kick_z";
  const PlayResult r = mixer.Play("Ball_Kick", request);
  // An unknown variation is not replaced by a random one: the group exists, but nothing plays.
  EXPECT_EQ(r.status, PlayStatus::UnknownVariation);
  EXPECT_EQ(r.variation, "");
}

// The history holds requests, including failed ones, while PlayedGroups lists only groups that
// really sounded. A mistyped name can therefore be found in the history.
TEST_F(AudioMixerTest, UnknownGroupPlaysNothingButIsRecorded) {
  const PlayResult r = mixer.Play("Goal_Standrad");
  EXPECT_EQ(r.status, PlayStatus::UnknownGroup);
  EXPECT_FALSE(r.Played());
  EXPECT_EQ(r.variation, "");
  ASSERT_EQ(mixer.History().size(), 1u);
  EXPECT_EQ(mixer.History()[0].group, "Goal_Standrad");
  EXPECT_TRUE(mixer.PlayedGroups().empty());
}

// One request to refuse, together with the place it is asked for, as both can hold a bad number.
struct BadRequest {
  const char* name;
  SoundRequest request;
  glm::vec3 position;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadRequest& c, std::ostream* os) { *os << c.name; }

SoundRequest WithVolume(float v) {
  SoundRequest r;
  r.volume = v;
  return r;
}
SoundRequest WithPitch(float p) {
  SoundRequest r;
  r.pitch = p;
  return r;
}
SoundRequest WithDelay(float d) {
  SoundRequest r;
  r.delay = d;
  return r;
}

class AudioMixerBadRequest : public ::testing::TestWithParam<BadRequest> {};

// Uses a mixer of its own with a default group, so the request is the only thing that can be
// wrong.
TEST_P(AudioMixerBadRequest, IsRefusedAndRecorded) {
  AudioMixer mixer;
  mixer.RegisterGroup("Ball_Hit", SoundGroupSettings{});
  const PlayResult r = mixer.PlayAt("Ball_Hit", GetParam().position, GetParam().request);
  EXPECT_EQ(r.status, PlayStatus::InvalidRequest) << engine::ToString(r.status);
  EXPECT_EQ(mixer.History().size(), 1u);
  EXPECT_TRUE(mixer.PlayedGroups().empty());
}

// NaN compares false with every number, so a plain "below zero" check would let it through; it
// needs rows of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each row spoils a single value and leaves the rest at its default, so a failing case names the
// check that is missing. The names must be letters, digits or underscores, as the test framework
// builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Requests, AudioMixerBadRequest,
    ::testing::Values(BadRequest{"NaNVolume", WithVolume(kNaN), {}},
                      BadRequest{"NegativeVolume", WithVolume(-0.1f), {}},
                      BadRequest{"InfiniteVolume", WithVolume(kInf), {}},
                      BadRequest{"ZeroPitch", WithPitch(0.0f), {}},
                      BadRequest{"NegativePitch", WithPitch(-1.0f), {}},
                      BadRequest{"NaNPitch", WithPitch(kNaN), {}},
                      BadRequest{"NegativeDelay", WithDelay(-1.0f), {}},
                      BadRequest{"InfiniteDelay", WithDelay(kInf), {}},
                      BadRequest{"NaNPoint", SoundRequest{}, glm::vec3(0.0f, kNaN, 0.0f)},
                      BadRequest{"InfinitePoint", SoundRequest{}, glm::vec3(kInf, 0.0f, 0.0f)}),
    [](const ::testing::TestParamInfo<BadRequest>& info) { return info.param.name; });

// The lower bound of volume is inclusive: 0 is a valid request that plays without being heard,
// unlike -0.1, which is refused.
TEST(AudioMixerZeroVolume, StillCountsAsPlayed) {
  AudioMixer mixer;
  mixer.RegisterGroup("Miss", SoundGroupSettings{});
  const PlayResult r = mixer.Play("Miss", WithVolume(0.0f));
  EXPECT_TRUE(r.Played());
  EXPECT_EQ(r.volume, 0.0f);
}

// ---- Registration ----

struct BadGroup {
  const char* name;
  std::string group;
  SoundGroupSettings settings;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadGroup& c, std::ostream* os) { *os << c.name; }

// Starts from valid defaults and lets the caller change them. The lambdas in the table capture
// nothing, so they convert to this plain function pointer.
SoundGroupSettings Bad(void (*change)(SoundGroupSettings&)) {
  SoundGroupSettings s;
  change(s);
  return s;
}

class AudioMixerBadGroup : public ::testing::TestWithParam<BadGroup> {};

TEST_P(AudioMixerBadGroup, IsRejectedAndNotRegistered) {
  AudioMixer mixer;
  mixer.RegisterBus("Effects");
  // Serves two purposes: it makes the TakenName row collide, and it shows afterwards whether a
  // failed registration touched an existing group.
  mixer.RegisterGroup("Taken", SoundGroupSettings{});
  try {
    mixer.RegisterGroup(GetParam().group, GetParam().settings);
    // Reached only when no exception was thrown.
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    // rfind with position 0 can match only at the start, so 0 means that the message begins with
    // this prefix.
    EXPECT_EQ(std::string(e.what()).rfind("[AudioMixer] RegisterGroup() - ", 0), 0u) << e.what();
  }
  // Rejection happens before anything is stored: no half-made group remains, and the first "Taken"
  // keeps its variation.
  EXPECT_EQ(mixer.Groups(), (std::vector<std::string>{"Taken"}));
  EXPECT_TRUE(mixer.FindGroup("Taken")->variations == std::vector<std::string>{"Taken"});
}

// A pitch variation of 1 is already too much, because the pitch could then fall to pitch * (1 - 1)
// = 0, which is not a valid pitch. "Music" is an unknown bus here since only "Effects" was
// registered.
INSTANTIATE_TEST_SUITE_P(
    Settings, AudioMixerBadGroup,
    ::testing::Values(
        BadGroup{"EmptyName", "", SoundGroupSettings{}}, BadGroup{"TakenName", "Taken", SoundGroupSettings{}},
        BadGroup{"UnknownBus", "G", Bad([](SoundGroupSettings& s) { s.bus = "Music"; })},
        BadGroup{"NegativeVolume", "G", Bad([](SoundGroupSettings& s) { s.volume = -1.0f; })},
        BadGroup{"NaNVolume", "G", Bad([](SoundGroupSettings& s) { s.volume = kNaN; })},
        BadGroup{"ZeroPitch", "G", Bad([](SoundGroupSettings& s) { s.pitch = 0.0f; })},
        BadGroup{"VolumeVariationAboveOne", "G", Bad([](SoundGroupSettings& s) { s.volumeVariation = 1.5f; })},
        BadGroup{"PitchVariationOfOne", "G", Bad([](SoundGroupSettings& s) { s.pitchVariation = 1.0f; })},
        BadGroup{"NegativeVariation", "G", Bad([](SoundGroupSettings& s) { s.pitchVariation = -0.1f; })},
        BadGroup{"NegativeDelay", "G", Bad([](SoundGroupSettings& s) { s.delay = -0.5f; })},
        BadGroup{"EmptyVariationName", "G", Bad([](SoundGroupSettings& s) { s.variations = {"a", ""}; })},
        BadGroup{"VariationTwice", "G", Bad([](SoundGroupSettings& s) { s.variations = {"a", "b", "a"}; })}),
    [](const ::testing::TestParamInfo<BadGroup>& info) { return info.param.name; });

TEST(AudioMixerRegistration, BusesAndPlaylistsRejectEmptyOrTakenNames) {
  AudioMixer mixer;
  mixer.RegisterBus("Effects");
  EXPECT_THROW(mixer.RegisterBus("Effects"), std::invalid_argument);
  EXPECT_THROW(mixer.RegisterBus(""), std::invalid_argument);
  mixer.RegisterPlaylist("Music", {"theme"});
  EXPECT_THROW(mixer.RegisterPlaylist("Music", {"other"}), std::invalid_argument);
  // A playlist needs at least one track, whereas a group without variations is accepted and gets
  // one named after itself.
  EXPECT_THROW(mixer.RegisterPlaylist("Empty", {}), std::invalid_argument);
  EXPECT_THROW(mixer.RegisterPlaylist("Blank", {"a", ""}), std::invalid_argument);
  EXPECT_THROW(mixer.RegisterPlaylist("", {"a"}), std::invalid_argument);
  // The rejected names left no entries behind.
  EXPECT_EQ(mixer.Buses(), (std::vector<std::string>{"Effects"}));
  EXPECT_EQ(mixer.Playlists(), (std::vector<std::string>{"Music"}));
}

TEST_F(AudioMixerTest, BusesKeepTheMixersOrder) {
  EXPECT_EQ(mixer.Buses(), (std::vector<std::string>{"Effects", "Interface"}));
  // Groups are listed by name and not in the order of registration: Cheers was registered last but
  // comes before Explosion.
  EXPECT_EQ(mixer.Groups(), (std::vector<std::string>{"Ball_Kick", "Button_Click", "Cheers", "Explosion"}));
  EXPECT_TRUE(mixer.HasGroup("Cheers"));
  // Names are case-sensitive.
  EXPECT_FALSE(mixer.HasGroup("cheers"));
  EXPECT_EQ(mixer.FindGroup("Nope"), nullptr);
}

// ---- Mutes ----

struct MuteCase {
  const char* name;
  bool master;
  bool effectsBus;
  bool group;
  PlayStatus expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }

// Combines the fixture's ready mixer with the parameters, which TestWithParam alone would not
// give.
class AudioMixerMutes : public AudioMixerTest, public ::testing::WithParamInterface<MuteCase> {};

// When several mutes apply, the status names the widest one: master before bus, bus before group.
// BusAndGroup therefore answers BusMuted, and All answers MasterMuted.
TEST_P(AudioMixerMutes, TheOutermostMuteDecides) {
  const MuteCase& c = GetParam();
  mixer.SetMasterMuted(c.master);
  ASSERT_TRUE(mixer.SetBusMuted("Effects", c.effectsBus));
  ASSERT_TRUE(mixer.SetGroupMuted("Ball_Kick", c.group));
  const PlayResult r = mixer.Play("Ball_Kick");
  EXPECT_EQ(r.status, c.expected) << engine::ToString(r.status);
  // A muted request stops before a variation is picked or a volume worked out, so both stay at
  // their empty values.
  if (!r.Played()) {
    EXPECT_EQ(r.variation, "");
    EXPECT_EQ(r.volume, 0.0f);
  }
  // Lifting every mute lets the group play again.
  mixer.SetMasterMuted(false);
  mixer.SetBusMuted("Effects", false);
  mixer.SetGroupMuted("Ball_Kick", false);
  // Each level keeps its own flag, so all three must be lifted before the group can be heard.
  EXPECT_TRUE(mixer.Play("Ball_Kick").Played());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AudioMixerMutes,
    ::testing::Values(MuteCase{"None", false, false, false, PlayStatus::Played},
                      MuteCase{"Group", false, false, true, PlayStatus::GroupMuted},
                      MuteCase{"Bus", false, true, false, PlayStatus::BusMuted},
                      MuteCase{"BusAndGroup", false, true, true, PlayStatus::BusMuted},
                      MuteCase{"Master", true, false, false, PlayStatus::MasterMuted},
                      MuteCase{"All", true, true, true, PlayStatus::MasterMuted}),
    [](const ::testing::TestParamInfo<MuteCase>& info) { return info.param.name; });

TEST_F(AudioMixerTest, BusMuteSilencesOnlyTheGroupsRoutedToIt) {
  // Cheers still plays with every bus muted, as it is routed to none. Lifting the mute on
  // Interface frees Button_Click only; Explosion stays silent because it shares Effects with
  // Ball_Kick.
  for (const std::string& bus : mixer.Buses()) mixer.SetBusMuted(bus, true);
  EXPECT_EQ(mixer.Play("Ball_Kick").status, PlayStatus::BusMuted);
  EXPECT_EQ(mixer.Play("Button_Click").status, PlayStatus::BusMuted);
  EXPECT_TRUE(mixer.Play("Cheers").Played());
  mixer.SetBusMuted("Interface", false);
  EXPECT_TRUE(mixer.Play("Button_Click").Played());
  EXPECT_EQ(mixer.Play("Explosion").status, PlayStatus::BusMuted);
  // Effects mutes leave the music alone.
  mixer.StartPlaylist("Music");
  EXPECT_TRUE(mixer.IsMusicAudible());
}

TEST_F(AudioMixerTest, MutingUnknownNamesAnswersFalseAndChangesNothing) {
  EXPECT_FALSE(mixer.SetBusMuted("Voices", true));
  EXPECT_FALSE(mixer.SetGroupMuted("Nope", true));
  EXPECT_FALSE(mixer.SetPlaylistMuted("Radio", true));
  // For an unknown name the question also answers false, so false alone does not mean that the
  // name exists. HasGroup or FindGroup tell that for groups.
  EXPECT_FALSE(mixer.IsBusMuted("Voices"));
  EXPECT_FALSE(mixer.IsGroupMuted("Nope"));
  EXPECT_FALSE(mixer.IsPlaylistMuted("Radio"));
  EXPECT_TRUE(mixer.Play("Ball_Kick").Played());
}

// The group is looked up before the mutes are considered, so a wrong name comes to light even in a
// muted game.
TEST_F(AudioMixerTest, UnknownGroupIsReportedEvenWhileMuted) {
  mixer.SetMasterMuted(true);
  EXPECT_EQ(mixer.Play("Nope").status, PlayStatus::UnknownGroup);
}

// ---- Randomness ----

std::vector<std::string> Variations(AudioMixer& mixer, int count) {
  // Plays Ball_Kick, the group with three variations, so that each play has a pick to make. It
  // must not be muted, or the entries would be empty.
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(mixer.Play("Ball_Kick").variation);
  return out;
}

TEST_F(AudioMixerTest, RandomVariationsRepeatUnderTheSameSeedAndCoverTheGroup) {
  engine::Random::InitState(99);
  const std::vector<std::string> first = Variations(mixer, 60);
  // Going back to the same seed replays the same picks. With the seed fixed, whether 60 plays
  // reach all three variations does not change from run to run either.
  engine::Random::InitState(99);
  EXPECT_EQ(Variations(mixer, 60), first);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
            (std::set<std::string>{"kick_a", "kick_b", "kick_c"}));
}

// Both passes start from one seed, and the second puts a muted play and a single-variation play
// before each real one. If either drew a number, the following picks would shift and the lists
// would differ.
TEST_F(AudioMixerTest, SoundsThatDoNotStartDrawNoRandomNumbers) {
  engine::Random::InitState(5);
  const std::vector<std::string> plain = Variations(mixer, 10);

  engine::Random::InitState(5);
  std::vector<std::string> mixed;
  for (int i = 0; i < 10; ++i) {
    mixer.SetMasterMuted(true);
    mixer.Play("Ball_Kick");
    mixer.SetMasterMuted(false);
    mixer.Play("Button_Click");  // one variation: nothing to draw
    mixed.push_back(mixer.Play("Ball_Kick").variation);
  }
  EXPECT_EQ(mixed, plain);
}

TEST(AudioMixerVariation, VolumeAndPitchMoveWithinTheirShare) {
  AudioMixer mixer;
  SoundGroupSettings s;
  s.volume = 0.8f;
  s.pitch = 2.0f;
  s.volumeVariation = 0.25f;
  s.pitchVariation = 0.1f;
  mixer.RegisterGroup("Coin_Collect", s);
  engine::Random::InitState(3);
  std::set<float> volumes;
  std::set<float> pitches;
  for (int i = 0; i < 200; ++i) {
    SoundRequest half;
    half.volume = 0.5f;
    const PlayResult r = mixer.Play("Coin_Collect", half);
    ASSERT_TRUE(r.Played());
    // The small margin absorbs float rounding at the edges of the range.
    EXPECT_GE(r.volume, 0.8f * 0.75f * 0.5f - 1e-6f);
    EXPECT_LE(r.volume, 0.8f * 1.25f * 0.5f + 1e-6f);
    EXPECT_GE(r.pitch, 2.0f * 0.9f - 1e-6f);
    EXPECT_LE(r.pitch, 2.0f * 1.1f + 1e-6f);
    volumes.insert(r.volume);
    pitches.insert(r.pitch);
  }
  // More than 100 different values in 200 plays show a spread over the range, not a switch between
  // a few fixed steps.
  EXPECT_GT(volumes.size(), 100u);
  EXPECT_GT(pitches.size(), 100u);
}

// ---- History ----

TEST_F(AudioMixerTest, HistoryKeepsEveryRequestInOrderWithItsTime) {
  mixer.Play("Explosion");
  now = 1.0;
  mixer.SetMasterMuted(true);
  // No such group is registered, so this one is recorded as unknown although the master is muted
  // at that moment.
  mixer.Play("Goal_Standard");
  mixer.Play("Cheers");
  mixer.SetMasterMuted(false);
  now = 2.0;
  mixer.Play("Cheers");

  ASSERT_EQ(mixer.History().size(), 4u);
  std::vector<std::uint64_t> ids;
  std::vector<double> times;
  std::vector<PlayStatus> statuses;
  for (const auto& r : mixer.History()) {
    ids.push_back(r.id);
    times.push_back(r.time);
    statuses.push_back(r.result.status);
  }
  // Ids start at 1 and are spent on refused requests too, so they match the total of requests and
  // not the number of sounds.
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(times, (std::vector<double>{0.0, 1.0, 1.0, 2.0}));
  EXPECT_EQ(statuses, (std::vector<PlayStatus>{PlayStatus::Played, PlayStatus::UnknownGroup,
                                               PlayStatus::MasterMuted, PlayStatus::Played}));
  // In the order of playing, not by name as Groups() lists them. The muted Cheers adds nothing;
  // its later play does.
  EXPECT_EQ(mixer.PlayedGroups(), (std::vector<std::string>{"Explosion", "Cheers"}));
  EXPECT_EQ(mixer.TotalRequests(), 4u);
}

// Clearing forgets the records of sounds and tracks but neither the counter nor the music: the
// next request gets id 2, and the playlist goes on.
TEST_F(AudioMixerTest, ClearingTheHistoryKeepsCountingRequests) {
  mixer.Play("Cheers");
  mixer.StartPlaylist("Music");
  mixer.ClearHistory();
  EXPECT_TRUE(mixer.History().empty());
  EXPECT_TRUE(mixer.TrackHistory().empty());
  EXPECT_EQ(mixer.Play("Cheers").id, 2u);
  EXPECT_EQ(mixer.TotalRequests(), 2u);
  EXPECT_TRUE(mixer.IsMusicPlaying());
}

// Of the ids 1 to 5 the last three stay, so the front is 3. The track history obeys the same
// limit: tracks started at times 0 to 4 leave those from 2 on.
TEST_F(AudioMixerTest, HistoryPastItsCapacityDropsTheOldest) {
  mixer.SetHistoryCapacity(3);
  for (int i = 0; i < 5; ++i) {
    now = i;
    mixer.Play("Cheers");
    mixer.NextTrack();
  }
  ASSERT_EQ(mixer.History().size(), 3u);
  EXPECT_EQ(mixer.History().front().id, 3u);
  EXPECT_EQ(mixer.History().back().id, 5u);
  EXPECT_EQ(mixer.TotalRequests(), 5u);
  ASSERT_EQ(mixer.TrackHistory().size(), 3u);
  EXPECT_EQ(mixer.TrackHistory().front().time, 2.0);
  // A capacity of 0 is raised to 1, and the lower limit applies at once, leaving only the newest
  // record.
  mixer.SetHistoryCapacity(0);
  EXPECT_EQ(mixer.HistoryCapacity(), 1u);
  EXPECT_EQ(mixer.History().size(), 1u);
  EXPECT_EQ(mixer.History().front().id, 5u);
}

TEST(AudioMixerClock, WithoutAClockRequestsAreAtTimeZero) {
  AudioMixer mixer;
  SoundGroupSettings s;
  s.delay = 0.25f;
  mixer.RegisterGroup("Level_Start", s);
  EXPECT_EQ(mixer.Now(), 0.0);
  // With time standing at zero, the start is the group's delay alone.
  EXPECT_FLOAT_EQ(static_cast<float>(mixer.Play("Level_Start").startTime), 0.25f);
}

// ---- Music ----

TEST_F(AudioMixerTest, FirstPlaylistIsCurrentUntilAnotherStarts) {
  // Being current is not the same as playing: until something starts there is no track and the
  // index is -1.
  EXPECT_EQ(mixer.CurrentPlaylist(), "Music");
  EXPECT_FALSE(mixer.IsMusicPlaying());
  EXPECT_FALSE(mixer.CurrentTrack().has_value());
  EXPECT_EQ(mixer.CurrentTrackIndex(), -1);
  // A failed start leaves the current playlist as it was.
  EXPECT_FALSE(mixer.StartPlaylist("Radio"));
  EXPECT_EQ(mixer.CurrentPlaylist(), "Music");
  EXPECT_TRUE(mixer.StartPlaylist("Ambient"));
  EXPECT_EQ(mixer.CurrentPlaylist(), "Ambient");
  // Starting a playlist also starts its first track.
  EXPECT_EQ(mixer.CurrentTrack(), "wind");
}

TEST_F(AudioMixerTest, TracksAdvanceWrapAndAreRecorded) {
  EXPECT_TRUE(mixer.NextTrack());  // nothing played yet: the first track
  now = 10.0;
  // These three calls go to index 1, 2 and back to 0, as Music has three tracks. The first call
  // was made at time 0, so the entry at index 1 is the first with time 10.
  EXPECT_TRUE(mixer.NextTrack());
  EXPECT_TRUE(mixer.NextTrack());
  EXPECT_TRUE(mixer.NextTrack());
  EXPECT_EQ(mixer.CurrentTrack(), "theme");
  std::vector<std::string> played;
  for (const auto& t : mixer.TrackHistory()) played.push_back(t.track);
  EXPECT_EQ(played, (std::vector<std::string>{"theme", "menu", "victory", "theme"}));
  EXPECT_EQ(mixer.TrackHistory()[1].index, 1);
  EXPECT_EQ(mixer.TrackHistory()[1].time, 10.0);
  EXPECT_EQ(mixer.TrackHistory()[1].playlist, "Music");
  mixer.StopPlaylist();
  EXPECT_FALSE(mixer.IsMusicPlaying());
  EXPECT_FALSE(mixer.IsMusicAudible());
  // Stopping ends the playback but keeps the place in the playlist.
  EXPECT_EQ(mixer.CurrentTrack(), "theme");
}

// The draw follows the seed as the variations do. Playing a random track needs no earlier
// StartPlaylist and stays within the current playlist.
TEST_F(AudioMixerTest, RandomTrackIsDrawnFromTheCurrentPlaylist) {
  engine::Random::InitState(11);
  std::vector<int> first;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(mixer.PlayRandomTrack());
    first.push_back(mixer.CurrentTrackIndex());
  }
  engine::Random::InitState(11);
  std::vector<int> again;
  for (int i = 0; i < 30; ++i) {
    mixer.PlayRandomTrack();
    again.push_back(mixer.CurrentTrackIndex());
  }
  EXPECT_EQ(again, first);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(mixer.CurrentPlaylist(), "Music");
  EXPECT_TRUE(mixer.IsMusicPlaying());
}

TEST(AudioMixerMusic, WithoutPlaylistsThereIsNothingToStart) {
  AudioMixer mixer;
  EXPECT_FALSE(mixer.PlayRandomTrack());
  EXPECT_FALSE(mixer.NextTrack());
  EXPECT_FALSE(mixer.IsMusicPlaying());
  EXPECT_TRUE(mixer.TrackHistory().empty());
}

TEST_F(AudioMixerTest, MusicIsSilencedByItsPlaylistOrTheMaster) {
  mixer.StartPlaylist("Music");
  EXPECT_TRUE(mixer.IsMusicAudible());
  // A mute on a playlist that is not current has no effect on what is heard.
  mixer.SetPlaylistMuted("Ambient", true);
  EXPECT_TRUE(mixer.IsMusicAudible());
  mixer.SetPlaylistMuted("Music", true);
  EXPECT_FALSE(mixer.IsMusicAudible());
  // Muted music goes on playing silently, so tracks still advance and are recorded, with audible
  // false.
  EXPECT_TRUE(mixer.IsMusicPlaying());
  mixer.NextTrack();
  EXPECT_FALSE(mixer.TrackHistory().back().audible);

  // Lifts the mute of each playlist, including Ambient, which was muted on its own.
  mixer.SetAllPlaylistsMuted(false);
  EXPECT_FALSE(mixer.IsPlaylistMuted("Ambient"));
  EXPECT_TRUE(mixer.IsMusicAudible());
  mixer.SetMasterMuted(true);
  EXPECT_FALSE(mixer.IsMusicAudible());
  mixer.SetMasterMuted(false);

  mixer.SetAllPlaylistsMuted(true);
  EXPECT_TRUE(mixer.IsPlaylistMuted("Music"));
  EXPECT_TRUE(mixer.IsPlaylistMuted("Ambient"));
  EXPECT_FALSE(mixer.IsMusicAudible());
  // Playlist mutes leave the effects alone.
  EXPECT_TRUE(mixer.Play("Ball_Kick").Played());
}

// ---- Reset ----

TEST(AudioMixerShared, ResetSharedLeavesAnEmptyMixer) {
  AudioMixer& shared = AudioMixer::Shared();
  // Shared() hands out one object, so what any test leaves in it would be seen by the next.
  EXPECT_EQ(&shared, &AudioMixer::Shared());
  // The clock refers to this local variable. ResetShared drops the clock before the test ends;
  // otherwise the shared mixer would keep a reference to a variable that is gone.
  double t = 4.0;
  shared.RegisterBus("Effects");
  shared.RegisterGroup("Miss", Settings("Effects"));
  shared.RegisterPlaylist("Music", {"theme"});
  shared.SetClock([&t] { return t; });
  shared.SetMasterMuted(true);
  // Moved off its default, as are the mute, the clock and the rest, so that each check after the
  // reset has something to undo.
  shared.SetHistoryCapacity(2);
  shared.Play("Miss");
  shared.StartPlaylist("Music");

  // The object is emptied in place and not replaced, so the reference taken above can still be
  // used.
  AudioMixer::ResetShared();
  EXPECT_TRUE(shared.Groups().empty());
  EXPECT_TRUE(shared.Buses().empty());
  EXPECT_TRUE(shared.Playlists().empty());
  EXPECT_EQ(shared.CurrentPlaylist(), "");
  EXPECT_FALSE(shared.IsMusicPlaying());
  EXPECT_FALSE(shared.IsMasterMuted());
  EXPECT_TRUE(shared.History().empty());
  EXPECT_TRUE(shared.TrackHistory().empty());
  EXPECT_EQ(shared.TotalRequests(), 0u);
  EXPECT_EQ(shared.Now(), 0.0);
  EXPECT_EQ(shared.HistoryCapacity(), AudioMixer::kDefaultHistoryCapacity);
  // The same names can be set up again.
  shared.RegisterBus("Effects");
  shared.RegisterGroup("Miss", Settings("Effects"));
  // The counter starts over, unlike after ClearHistory, which keeps counting.
  EXPECT_EQ(shared.Play("Miss").id, 1u);
  // Leaves the shared mixer empty for whichever test runs next.
  AudioMixer::ResetShared();
}

}  // namespace
