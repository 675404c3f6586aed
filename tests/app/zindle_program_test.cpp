// The built program run as a user would run it: command lines it must refuse end with one line on
// what is wrong and a non-zero status, before the game starts or any directory is made; never on an
// uncaught exception.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <fstream>
#include <sstream>
#include <ostream>
#include <sstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/saving/crypt.h"
#include "core/saving/data_storage_utils.h"
#include "core/saving/storage_settings.h"
#include "tests/support/program_run.h"

namespace {
namespace fs = std::filesystem;

using program_test::ProgramPath;
using program_test::ProgramRun;
using program_test::RunPlay;
using program_test::ZindleProgramTest;

// Each a command line that was once a boot-only run, a run on a wrapped or default value, or a
// frame budget overflowed to a negative one.
struct RefusedCase {
  std::vector<std::string> args;
  std::string option;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << "\"" << a << "\" ";
}

class RefusedOptionTest : public ZindleProgramTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOptionTest, IsRefusedBeforeTheGameStarts) {
  const RefusedCase& c = GetParam();
  const fs::path data = root_ / "data";
  std::vector<std::string> args = c.args;
  if (c.option != "--data") args.insert(args.end(), {"--data", data.string()});
  const ProgramRun run = RunPlay(args);
  ASSERT_TRUE(run.exited) << run.output;
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("zindle: " + c.option + ": "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("engine started"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(data));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptionTest,
    ::testing::Values(RefusedCase{{"--levels", "-1"}, "--levels"}, RefusedCase{{"--levels", ""}, "--levels"},
                      RefusedCase{{"--levels", "300000"}, "--levels"}, RefusedCase{{"--levels", "3x"}, "--levels"},
                      RefusedCase{{"--levels", "0x10"}, "--levels"}, RefusedCase{{"--seed", "-1"}, "--seed"},
                      RefusedCase{{"--seed", ""}, "--seed"}, RefusedCase{{"--seed", "4294967296"}, "--seed"},
                      RefusedCase{{"--clock-offset", ""}, "--clock-offset"},
                      RefusedCase{{"--clock-offset", "soon"}, "--clock-offset"},
                      RefusedCase{{"--clock-offset", "4000000d"}, "--clock-offset"},
                      RefusedCase{{"--start-time", "2026-03-01T09:00:00"}, "--start-time"},
                      RefusedCase{{"--data", "", "--levels", "0"}, "--data"}));

// A data directory that cannot be made ends the run with the error naming it, not an abort.
void ExpectRefusedDataDirectory(const ProgramRun& run, const std::string& named) {
  ASSERT_TRUE(run.exited) << run.output;
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("zindle: [Application] persistentDataPath - cannot create the data directory '" + named + "'"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("engine started"), std::string::npos) << run.output;
}

TEST_F(ZindleProgramTest, ADataDirectoryThatCannotBeMadeIsNamedInTheError) {
  const fs::path file = root_ / "a-file";
  std::ofstream(file) << "x\n";
  for (const std::string& dir : {std::string("/proc/zindle-no-such-dir"), file.string(), (file / "saves").string()}) {
    SCOPED_TRACE(dir);
    ExpectRefusedDataDirectory(RunPlay({"--levels", "0", "--data", dir}), dir);
  }
}

TEST_F(ZindleProgramTest, ADataDirectoryUnderAParentTheUserMayNotCreateIsNamedInTheError) {
  const fs::path locked = root_ / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::mkdir((locked / "probe").c_str(), 0700) == 0) GTEST_SKIP() << "this user may write anywhere";
  const std::string dir = (locked / "parent" / "saves").string();
  ExpectRefusedDataDirectory(RunPlay({"--levels", "0", "--data", dir}), dir);
}

TEST_F(ZindleProgramTest, ADefaultDataDirectoryThatCannotBeMadeIsNamedInTheError) {
  const std::string dir = (noDataHome_ / "Zindle").string();
  ExpectRefusedDataDirectory(RunPlay({"--levels", "0"}), dir);
}

TEST_F(ZindleProgramTest, OptionsThatReadStillBootTheGame) {
  const fs::path data = root_ / "data";
  const ProgramRun run = RunPlay({"--levels", "0", "--seed", "4294967295", "--clock-offset", "-90m", "--data", data.string()});
  ASSERT_TRUE(run.exited) << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: device clock moved by -90m"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("zindle: screen \"Main\" reached"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(ZindleProgramTest, TenLevelsShowInterstitialsFromTheAllowedLevelAndLeaveAValidAnalyticsLog) {
  const fs::path data = root_ / "data";
  const ProgramRun run = RunPlay({"--levels", "10", "--data", data.string()});
  ASSERT_TRUE(run.exited) << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: played 10 level(s)"), std::string::npos) << run.output;

  // Each claim line ends with the advert state; none shows before level 5 (index 4), and the game
  // went on after each, since all ten levels were played.
  int lastShown = 0;
  int claims = 0;
  // The player may buy the no-ads pack: from that level's line on the banner stays hidden.
  bool adsRemoved = false;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("interstitials shown: ");
    if (line.find(" claimed: ") == std::string::npos || at == std::string::npos) continue;
    ++claims;
    const int level = std::stoi(line.substr(line.find("level ") + 6));
    lastShown = std::stoi(line.substr(at + 21));
    if (level < 5) {
      EXPECT_EQ(lastShown, 0) << line;
    }
    adsRemoved = adsRemoved || line.find("zindle.noads granted") != std::string::npos;
    EXPECT_NE(line.find(level >= 3 && !adsRemoved ? "banner shown" : "banner hidden"), std::string::npos) << line;
  }
  EXPECT_EQ(claims, 10) << run.output;
  EXPECT_GT(lastShown, 0) << run.output;

  std::ifstream log(data / "analytics.jsonl");
  ASSERT_TRUE(log) << "no analytics log";
  int objects = 0;
  bool engagement = false;
  for (std::string line; std::getline(log, line);) {
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << line;
    EXPECT_TRUE(json.contains("time")) << line;
    if (json.value("event", "") == "user_engagement") engagement = true;
    ++objects;
  }
  EXPECT_GT(objects, 0);
  EXPECT_TRUE(engagement);
}

TEST_F(ZindleProgramTest, TheDebugWindowTakesThePlayerToTheLevelChosenAndTheKickerCelebratesIt) {
  const fs::path data = root_ / "data";
  const ProgramRun run = RunPlay({"--levels", "1", "--open-window", "Debug", "--data", data.string()});
  ASSERT_TRUE(run.exited) << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: debug window: skip tokens 0, contact offset 0.01"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("zindle: the player presses the entry of level 2\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("zindle: window \"Debug\" result: none"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("zindle: level 2 completed: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" and celebrated (dance "), std::string::npos) << run.output;
}

// ---- the skins across runs ----

// The player file of a data directory, opened and sealed with the game's own cipher on the
// device the runs share.
class SkinsProgramTest : public ZindleProgramTest {
 protected:
  static constexpr const char* kDevice = "0123456789abcdef0123456789abcdef";

  void SetUp() override {
    ZindleProgramTest::SetUp();
    data_ = root_ / "data";
    ::setenv("ZINDLE_DEVICE_ID", kDevice, 1);
    zindle::StorageSettings::SetPath(std::string(ZINDLE_SOURCE_DIR) + "/content/settings/storage.json");
  }
  void TearDown() override {
    ::unsetenv("ZINDLE_DEVICE_ID");
    ZindleProgramTest::TearDown();
  }

  static std::unique_ptr<zindle::Crypt> PlayerCipher() {
    const auto settings = zindle::StorageSettings::Current();
    return std::make_unique<zindle::Crypt>(zindle::DataStorageUtils::AddStrings(kDevice, settings->KeyWord("player")),
                                           settings->Salt(), 128, 2);
  }
  nlohmann::json ReadPlayer() const {
    std::ifstream in(data_ / "player.dat", std::ios::binary);
    const std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    if (!PlayerCipher()->Decrypt(sealed, text, true)) return nullptr;
    return nlohmann::json::parse(text);
  }
  void WritePlayer(const nlohmann::json& player) const {
    std::ofstream(data_ / "player.dat", std::ios::binary | std::ios::trunc) << PlayerCipher()->Encrypt(player.dump());
  }
  ProgramRun Play() const { return RunPlay({"--levels", "1", "--data", data_.string()}); }

  fs::path data_;
};

TEST_F(SkinsProgramTest, ASecondRunWearsTheSkinsTheFirstSavedAndARefusedSkinFallsBackToTheDefault) {
  const std::string defaults =
      R"(zindle: skins: ball "Ball_Classic" (1 of 8 owned), character "Kicker_Home" (1 of 6 owned))";
  ProgramRun run = Play();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(defaults), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(R"(zindle: world skin "World_Park": ground "Textures/World/Grass_Park" x30)"),
            std::string::npos)
      << run.output;
  nlohmann::json player = ReadPlayer();
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["act"], nlohmann::json::parse(R"({"BallSkinDefinition":"Ball_Classic","CharacterSkinDefinition":"Kicker_Home"})"));

  // As if the player had bought and equipped skins in the first run.
  player["act"]["BallSkinDefinition"] = "Ball_Neon";
  player["sk"]["Ball_Neon"] = {{"s", 2}, {"a", true}};
  player["act"]["CharacterSkinDefinition"] = "Kicker_Robot";
  player["sk"]["Kicker_Robot"] = {{"s", 2}, {"a", false}};
  WritePlayer(player);
  run = Play();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(R"(zindle: skins: ball "Ball_Neon" (2 of 8 owned), character "Kicker_Robot" (2 of 6 owned))"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadPlayer()["act"]["BallSkinDefinition"], "Ball_Neon");

  // A saved skin the player does not own, and one the game no longer has: the defaults, saved.
  player = ReadPlayer();
  player["act"]["BallSkinDefinition"] = "Ball_Gold";
  player["act"]["CharacterSkinDefinition"] = "Kicker_Retired";
  WritePlayer(player);
  run = Play();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(R"(zindle: skins: ball "Ball_Classic" (2 of 8 owned), character "Kicker_Home" (2 of 6 owned))"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadPlayer()["act"], nlohmann::json::parse(R"({"BallSkinDefinition":"Ball_Classic","CharacterSkinDefinition":"Kicker_Home"})"));
}

// The output of a run with what differs between two runs by nature taken out: the data
// directory's name, the memory the process held and the wall time.
std::vector<std::string> ComparableLines(const std::string& output, const std::string& data) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("zindle: peak memory", 0) == 0) continue;
    for (std::size_t at; (at = line.find(data)) != std::string::npos;) line.replace(at, data.size(), "<data>");
    if (const std::size_t wall = line.find(", wall time"); wall != std::string::npos) line.erase(wall);
    lines.push_back(line);
  }
  return lines;
}

// The boot waits for the workers and the remote values in game time, so the frames it takes, and
// everything after, are the same on every run.
TEST_F(ZindleProgramTest, TwoRunsFromOneStartingDirectoryPrintTheSameLinesFrameCountsIncluded) {
  const std::vector<std::string> options = {"--seed", "7", "--start-time", "2026-03-01T09:00:00Z"};
  // A starting directory that holds the saves of an earlier run.
  const fs::path start = root_ / "start";
  std::vector<std::string> first = options;
  first.insert(first.end(), {"--levels", "1", "--data", start.string()});
  const ProgramRun made = RunPlay(first);
  ASSERT_TRUE(made.exited && made.status == 0) << made.output;

  std::vector<std::vector<std::string>> outputs;
  for (const char* name : {"a", "b"}) {
    const fs::path data = root_ / name;
    fs::copy(start, data, fs::copy_options::recursive);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--levels", "3", "--data", data.string()});
    const ProgramRun run = RunPlay(args);
    ASSERT_TRUE(run.exited && run.status == 0) << run.output;
    outputs.push_back(ComparableLines(run.output, data.string()));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  const auto has = [&](const char* text) {
    return std::any_of(outputs[0].begin(), outputs[0].end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("reached after ")) << "the boot's frames are printed";
  EXPECT_TRUE(has("played 3 level(s)"));
  EXPECT_TRUE(has("zindle: game time "));
}

// The settings and language windows keep what the player chose for the next run; the popups
// after a level open, are answered, and are remembered in the app record.
class MetaWindowsProgramTest : public SkinsProgramTest {
 protected:
  nlohmann::json ReadAppData() const {
    const auto settings = zindle::StorageSettings::Current();
    zindle::Crypt cipher(zindle::DataStorageUtils::AddStrings(kDevice, settings->KeyWord("appdata")), settings->Salt(),
                         128, 2);
    std::ifstream in(data_ / "appdata.dat", std::ios::binary);
    const std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    if (!cipher.Decrypt(sealed, text, true)) return nullptr;
    return nlohmann::json::parse(text);
  }
  ProgramRun Open(const char* window) const {
    return RunPlay({"--levels", "0", "--open-window", window, "--data", data_.string()});
  }
};

TEST_F(MetaWindowsProgramTest, TheMusicSwitchedOffInTheSettingsWindowIsStillOffInTheNextRun) {
  ProgramRun run = Open("Settings");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: settings: sound on, music on, effects on\n"
                            "zindle: the player presses the music toggle\n"
                            "zindle: settings: sound on, music off, effects on\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadAppData()["music"], true);
  run = Open("Settings");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: settings: sound on, music off, effects on\n"
                            "zindle: the player presses the music toggle\n"
                            "zindle: settings: sound on, music on, effects on\n"),
            std::string::npos)
      << run.output;
}

TEST_F(MetaWindowsProgramTest, TheLanguageChosenIsTheLanguageOfTheNextRun) {
  ProgramRun run = Open("Language");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: language: English\nzindle: the player presses \"Spanish\"\nzindle: language: Spanish\n"),
            std::string::npos)
      << run.output;
  run = Open("Language");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: language: Spanish\nzindle: the player presses \"German\"\nzindle: language: German\n"),
            std::string::npos)
      << run.output;
}

// The gift box of the third level lies on the shot the player takes there: its window opens, the
// player claims it, the level line tells what it gave, and the player file owns it afterwards.
TEST_F(MetaWindowsProgramTest, AGiftBoxTheBallCollectsIsOpenedClaimedToldAndSaved) {
  const ProgramRun run = RunPlay({"--levels", "8", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string told = "; gift: skin \"";
  const std::size_t at = run.output.find(told);
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::size_t line = run.output.rfind('\n', at) + 1;
  // The shop may come before it, when the player went shopping after the last level.
  const std::string claimLine = run.output.substr(line, at - line);
  const std::size_t windows = claimLine.find("windows: ");
  ASSERT_NE(windows, std::string::npos) << claimLine;
  EXPECT_NE(claimLine.substr(windows, claimLine.find(';', windows) - windows).find("Gift"), std::string::npos) << claimLine;
  const std::size_t nameStart = at + told.size();
  const std::string skin = run.output.substr(nameStart, run.output.find('"', nameStart) - nameStart);
  const nlohmann::json player = ReadPlayer();
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["sk"][skin]["s"], 2) << player.dump();
}

TEST_F(MetaWindowsProgramTest, APopupDueAfterALevelOpensIsAnsweredAndIsRecordedAtItsLevel) {
  const ProgramRun run = RunPlay({"--levels", "4", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: popup \"Rate\" after level 3: "), std::string::npos) << run.output;
  const nlohmann::json app = ReadAppData();
  ASSERT_TRUE(app.is_object());
  EXPECT_EQ(app["popups"]["rate"]["lvl"], 2) << app.dump();
}

// From the unlock level the quest board fills and counts; the player claims what is complete in
// the quests window, and the board it leaves is the board the next run restores from quests.dat,
// which holds Base64 text and the claims per definition.
TEST_F(SkinsProgramTest, QuestsFillCountAndPayAndTheNextRunRestoresTheBoard) {
  const ProgramRun first = RunPlay({"--levels", "15", "--data", data_.string()});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("zindle: quests ready from level 3: "), std::string::npos) << first.output;
  EXPECT_NE(first.output.find(": quests window from its button: claimed \""), std::string::npos) << first.output;
  // The last board the first run printed, after the claims of its last level.
  std::string board;
  std::istringstream lines(first.output);
  for (std::string line; std::getline(lines, line);) {
    for (const char* part : {"; quests: ", "; quest board: "}) {
      const auto at = line.find(part);
      if (at == std::string::npos) continue;
      const auto start = at + std::string(part).size();
      board = line.substr(start, line.find(';', start) - start);
    }
  }
  ASSERT_FALSE(board.empty()) << first.output;

  std::ifstream in(data_ / "quests.dat", std::ios::binary);
  const std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(sealed.empty());
  EXPECT_EQ(sealed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
  const auto settings = zindle::StorageSettings::Current();
  zindle::Crypt cipher(zindle::DataStorageUtils::AddStrings(kDevice, settings->KeyWord("quests")), settings->Salt(), 128, 2);
  std::string text;
  ASSERT_TRUE(cipher.Decrypt(sealed, text, true));
  const nlohmann::json saved = nlohmann::json::parse(text);
  EXPECT_GE(saved["qc"].value("FirstGoals", 0), 1) << text;
  EXPECT_TRUE(saved["_mainQuest"].is_object()) << text;

  const ProgramRun second = RunPlay({"--levels", "1", "--data", data_.string()});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("zindle: quests ready from level 3: " + board + "\n"), std::string::npos)
      << board << "\n" << second.output;
}

// Every third level the player opens the equipment window and buys the dearest skin it can pay
// for: each purchase is told, the last one bought of a kind is worn, the player file owns them and
// the currency file holds what is left; the next run still wears and owns them.
class EquipmentProgramTest : public SkinsProgramTest {
 protected:
  nlohmann::json ReadCurrencies() const {
    const auto settings = zindle::StorageSettings::Current();
    zindle::Crypt cipher(zindle::DataStorageUtils::AddStrings(kDevice, settings->KeyWord("_CRC")), settings->Salt(), 128, 2);
    std::ifstream in(data_ / "_CRC.dat", std::ios::binary);
    const std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    if (!cipher.Decrypt(sealed, text, true)) return nullptr;
    return nlohmann::json::parse(text);
  }
};

TEST_F(EquipmentProgramTest, SkinsBoughtInTheEquipmentWindowArePaidWornSavedAndKept) {
  const ProgramRun run = RunPlay({"--levels", "12", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  struct Purchase {
    std::string kind, skin;
    double price = 0.0, left = 0.0;
  };
  std::vector<Purchase> purchases;
  // A skin offer taken after a level is worn as well: the last skin bought either way is worn.
  std::string lastWorn;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::string offer = "zindle: popup \"UnlockSkinOffer\" after level ";
    if (line.rfind(offer, 0) == 0 && line.find(", the player buys it") != std::string::npos) {
      const std::size_t name = line.find("skin \"") + 6;
      lastWorn = line.substr(name, line.find('"', name) - name);
      continue;
    }
    const std::string told = "zindle: equipment: bought ";
    if (line.rfind(told, 0) != 0) continue;
    Purchase p;
    std::istringstream words(line.substr(told.size()));
    std::string skinWord, forWord, coinsWord;
    words >> p.kind >> skinWord >> std::quoted(p.skin) >> forWord >> p.price;
    const std::size_t left = line.find("coins left ");
    ASSERT_NE(left, std::string::npos) << line;
    p.left = std::stod(line.substr(left + 11));
    EXPECT_NE(line.find("; wearing it"), std::string::npos) << line;
    purchases.push_back(p);
    lastWorn = p.skin;
  }
  ASSERT_FALSE(purchases.empty()) << run.output;

  const nlohmann::json player = ReadPlayer();
  ASSERT_TRUE(player.is_object());
  for (const Purchase& p : purchases) EXPECT_EQ(player["sk"][p.skin]["s"], 2) << p.skin << ": " << player.dump();
  EXPECT_TRUE(player["act"]["BallSkinDefinition"] == lastWorn || player["act"]["CharacterSkinDefinition"] == lastWorn)
      << lastWorn << ": " << player.dump();
  const std::size_t equipped = run.output.find("zindle: equipped: ");
  ASSERT_NE(equipped, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"" + lastWorn + "\"", equipped), std::string::npos) << run.output.substr(equipped);

  // The saved balance is the one the run ended with.
  const nlohmann::json currencies = ReadCurrencies();
  ASSERT_TRUE(currencies.is_object());
  // "zindle: coins 592 (counter shows 592, saved 591.9999767541885)": quest rewards are not whole.
  const std::string coinsLine = "zindle: coins ";
  const std::size_t at = run.output.find(coinsLine);
  ASSERT_NE(at, std::string::npos);
  const double held = std::stod(run.output.substr(at + coinsLine.size()));
  const std::size_t savedAt = run.output.find("saved ", at);
  ASSERT_NE(savedAt, std::string::npos);
  const double saved = std::stod(run.output.substr(savedAt + 6));
  EXPECT_NEAR(saved, held, 0.5);
  std::optional<double> inFile;
  for (const auto& item : currencies["GlobalW"]["CItms"]) {
    if (item.value("id", "") == "coins") inFile = item["V"].get<double>();
  }
  ASSERT_TRUE(inFile.has_value()) << currencies.dump();
  EXPECT_EQ(*inFile, saved) << currencies.dump();

  const ProgramRun again = RunPlay({"--levels", "1", "--data", data_.string()});
  ASSERT_EQ(again.status, 0) << again.output;
  const std::size_t skins = again.output.find("zindle: skins: ");
  ASSERT_NE(skins, std::string::npos) << again.output;
  const std::string worn = again.output.substr(skins, again.output.find('\n', skins) - skins);
  EXPECT_NE(worn.find("\"" + lastWorn + "\""), std::string::npos) << worn;
  for (const Purchase& p : purchases) EXPECT_EQ(ReadPlayer()["sk"][p.skin]["s"], 2) << p.skin;
}

// When quests are complete the player opens the quests window from its button on the head-up
// display, claims them there (their coins reach the wallet), now and then skips one through the
// confirmation; the quests button's feature badge keeps the visit in the app data's "alerts".
TEST_F(MetaWindowsProgramTest, TheQuestsWindowClaimsAndSkipsQuestsAndTheBadgeRemembersTheVisit) {
  const ProgramRun run = RunPlay({"--levels", "15", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string visit = ": quests window from its button: claimed \"";
  const std::size_t at = run.output.find(visit);
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
  // "coins A -> B": the rewards are in the wallet when the window closes.
  const std::size_t coins = line.find("; coins ");
  ASSERT_NE(coins, std::string::npos) << line;
  const double before = std::stod(line.substr(coins + 8));
  const double after = std::stod(line.substr(line.find(" -> ", coins) + 4));
  EXPECT_GT(after, before) << line;
  EXPECT_NE(run.output.find(" after the confirmation; coins "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Quests, Confirmation"), std::string::npos) << run.output;

  const nlohmann::json app = ReadAppData();
  ASSERT_TRUE(app.is_object());
  EXPECT_TRUE(app["alerts"]["quests"]["_lastVisitTime"].is_string()) << app.dump();
}

}  // namespace

namespace {

// From the offers' level on an offer opens after a level: the player reads it and answers it, the
// level line tells how its showing ended, and the app data keep the showing.
TEST_F(MetaWindowsProgramTest, AnOfferOpensFromItsLevelIsAnsweredToldAndItsShowingSaved) {
  const ProgramRun run = RunPlay({"--levels", "9", "--seed", "3", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("zindle: offer \"special_offer_1\" after level 6"), std::string::npos) << run.output;
  const std::size_t shown = run.output.find("zindle: offer \"special_offer_1\" after level 7: 1000 coins for ");
  ASSERT_NE(shown, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("; offers: special_offer_1 (PopUp) ", shown), std::string::npos) << run.output;
  const nlohmann::json app = ReadAppData();
  ASSERT_TRUE(app.is_object());
  EXPECT_TRUE(app["SpOf"]["shownSpOfTS"].contains("special_offer_1")) << app.dump();
  EXPECT_TRUE(app["SpOf"]["lastShownSpOfT"].is_string()) << app.dump();
}

}  // namespace

namespace {

// An offer the player buys is paid once, counted in the offers' history and, as every offer does,
// removes the adverts for good; a deferred one is granted at the next start, after its offer has
// ended, from its own definition, and only then.
TEST_F(MetaWindowsProgramTest, AnOfferBoughtIsPaidCountedAndSavedAndADeferredOneComesAtTheNextStart) {
  ProgramRun run = RunPlay({"--levels", "12", "--seed", "7", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: offer \"special_offer_1\" ended: bought, 1000 coins"), std::string::npos) << run.output;
  nlohmann::json app = ReadAppData();
  ASSERT_TRUE(app.is_object());
  EXPECT_EQ(app["SpOf"]["spOfBoughtCount"]["special_offer_1"], 1) << app.dump();
  EXPECT_EQ(app["noads"], true) << app.dump();

  fs::remove_all(data_);
  run = RunPlay({"--levels", "8", "--seed", "6", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("(the store: deferred to the next start)"), std::string::npos) << run.output;
  run = RunPlay({"--levels", "1", "--seed", "6", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("special_offer_1 granted (delivered from an earlier purchase)"), std::string::npos) << run.output;
  app = ReadAppData();
  EXPECT_EQ(app["noads"], true) << app.dump();
  run = RunPlay({"--levels", "1", "--seed", "6", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("special_offer_1 granted"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The daily rewards: the window opens at start while a reward is claimable and the player claims
// it; a day later (the device clock moved on) the next day's reward; the reminder question comes
// once; after the seventh day a new week.
TEST_F(MetaWindowsProgramTest, EachDayOfTheWeekIsClaimedOnceWhenTheDayComesAndTheWeekStartsAgain) {
  const auto runOnDay = [this](int day) {
    return RunPlay({"--levels", "1", "--seed", "3", "--start-time", "2026-03-01T09:00:00Z", "--clock-offset",
                    std::to_string(24 * day) + "h", "--data", data_.string()});
  };
  ProgramRun run = runOnDay(0);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(
      run.output.find("zindle: daily reward of day 1 claimed: 50 coins (daily rewards claimed in all: 1)\n"
                      "zindle: daily reminders: the player says yes\n"),
      std::string::npos)
      << run.output;
  run = runOnDay(0);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("daily reward"), std::string::npos) << "the same day again\n" << run.output;

  for (int day = 1; day < 7; ++day) {
    run = runOnDay(day);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("zindle: daily reward of day " + std::to_string(day + 1) + " claimed: "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("daily reminders"), std::string::npos) << "asked once\n" << run.output;
  }
  EXPECT_NE(run.output.find("claimed: a gift box (daily rewards claimed in all: 7)"), std::string::npos)
      << run.output;
  run = runOnDay(7);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(
      run.output.find("zindle: daily reward of day 1 claimed: 50 coins (daily rewards claimed in all: 8)"),
      std::string::npos)
      << run.output;

  const nlohmann::json daily = ReadAppData()["DRew"];
  EXPECT_EQ(daily["rI"], 1) << daily.dump();
  EXPECT_EQ(daily["lrI"], 8) << daily.dump();
  EXPECT_EQ(daily["notif"], true) << daily.dump();
  EXPECT_EQ(daily["asked"], true) << daily.dump();
  ASSERT_TRUE(daily["rews"].is_array()) << daily.dump();
  EXPECT_EQ(daily["rews"].size(), 7u) << daily.dump();
}

}  // namespace

namespace {

// The local notifications: the player's leaving schedules the reminders, which notifications.json
// shows; a click scripted into that file is reported at the next start.
TEST_F(MetaWindowsProgramTest, LeavingSchedulesTheRemindersAndNotificationsJsonShowsThem) {
  ProgramRun run = RunPlay({"--levels", "1", "--seed", "3", "--start-time", "2026-03-01T09:00:00Z", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: the player leaves; 3 notification(s) scheduled in notifications.json: id 1 in "),
            std::string::npos)
      << run.output;
  std::ifstream in(data_ / "notifications.json");
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(file.is_object()) << "notifications.json is valid JSON";
  ASSERT_EQ(file["scheduled"].size(), 3u) << file.dump(2);
  // The daily reminder (the player said yes to reminders) comes first; the others tell the level.
  EXPECT_EQ(file["scheduled"][0]["id"], 1);
  EXPECT_EQ(file["scheduled"][0]["title"], "Your daily reward is ready!");
  for (const auto& n : file["scheduled"]) {
    EXPECT_EQ(n["badge"], -1);
    EXPECT_EQ(n["text"].get<std::string>().find("{["), std::string::npos) << n.dump();
  }
  // The next-day reminder a day after the player left.
  EXPECT_EQ(file["scheduled"][1]["fireAtTicks"].get<std::int64_t>() - file["scheduled"][1]["scheduledAtTicks"].get<std::int64_t>(),
            86400LL * 10'000'000)
      << file.dump(2);
}

// A click scripted into notifications.json is the notification that opens the app at the next start.
TEST_F(MetaWindowsProgramTest, AClickScriptedForTheNextStartIsReportedOnce) {
  ASSERT_EQ(RunPlay({"--levels", "0", "--data", data_.string()}).status, 0);
  nlohmann::json file;
  {
    std::ifstream in(data_ / "notifications.json");
    file = nlohmann::json::parse(in, nullptr, false);
  }
  ASSERT_TRUE(file.is_object());
  file["clickOnNextStart"] = 2;
  std::ofstream(data_ / "notifications.json", std::ios::trunc) << file.dump();
  ProgramRun run = RunPlay({"--levels", "0", "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: the app was opened through notification 2 (comeback_1d)\n"), std::string::npos)
      << run.output;
  run = RunPlay({"--levels", "0", "--data", data_.string()});
  EXPECT_EQ(run.output.find("opened through notification"), std::string::npos) << run.output;
}

// The version check: a newer remote "version" opens the update window, the player puts it off and
// the promise is saved; the next run at that version pays the reward once; a forced update sends
// the player to the store.
TEST_F(MetaWindowsProgramTest, ANewerVersionIsOfferedAndTheRunAtThatVersionPaysThePromisedRewardOnce) {
  std::ifstream in(std::string(ZINDLE_SOURCE_DIR) + "/content/remote.json");
  nlohmann::json remote = nlohmann::json::parse(in);
  remote["version"] = {{"newest_ver", "0.2.0"}, {"req_ver", "0.1.0"},
                       {"upd_rew", {{"$type", "curr"}, {"id", "coins"}, {"amt", 250}}}};
  const fs::path remoteFile = root_ / "remote.json";
  std::ofstream(remoteFile) << remote.dump();

  ProgramRun run = RunPlay({"--levels", "1", "--remote", remoteFile.string(), "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: update offered: 0.1.00 -> 0.2.00 (optional), reward 250 coins; the player opens "
                            "the store page\nzindle: the player comes back and updates later: \"not now\"\n"),
            std::string::npos)
      << run.output;
  nlohmann::json app = ReadAppData();
  ASSERT_TRUE(app.is_object());
  EXPECT_EQ(app["upd"]["v"], "0.2.00.0") << app.dump();

  run = RunPlay({"--levels", "1", "--app-version", "0.2.0", "--remote", remoteFile.string(), "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: update reward claimed: 250 coins\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("update offered"), std::string::npos) << run.output;
  app = ReadAppData();
  EXPECT_TRUE(app["upd"].is_null()) << app.dump();
  EXPECT_EQ(app["ver"], "0.2.00.0") << app.dump();

  run = RunPlay({"--levels", "1", "--app-version", "0.2.0", "--remote", remoteFile.string(), "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("update reward"), std::string::npos) << "paid once\n" << run.output;

  remote["version"]["newest_ver"] = "0.3.0";
  remote["version"]["req_ver"] = "0.3.0";
  std::ofstream(remoteFile, std::ios::trunc) << remote.dump();
  run = RunPlay({"--levels", "2", "--app-version", "0.2.0", "--remote", remoteFile.string(), "--data", data_.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zindle: update offered: 0.2.00 -> 0.3.00 (forced), reward 250 coins; the player opens the "
                            "store page\nzindle: the update is forced: the player leaves for the store\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("zindle: played 0 level(s)"), std::string::npos) << run.output;
}

TEST_F(ZindleProgramTest, AnAppVersionThatIsNotAVersionIsRefused) {
  for (const char* version : {"", "one", "1.x", "v1.2", "-1.0", "1.2.3.4.5", "1..2", "1.99999999999"}) {
    const ProgramRun run = RunPlay({"--app-version", version, "--levels", "0", "--data", (root_ / "data").string()});
    EXPECT_EQ(run.status, 2) << version << "\n" << run.output;
    EXPECT_NE(run.output.find("zindle: --app-version: "), std::string::npos) << run.output;
  }
}

// The game's analytics events in analytics.jsonl: every line a JSON object; each level claimed
// sends "level_reached" and then "levelCompleted" with its parameters in order; the shots made
// count on across runs from the saved counter, and the last coin balance sent is the one the run
// ends with.
TEST_F(ZindleProgramTest, TheAnalyticsLogHoldsTheGamesEventsAndCountsShotsAcrossRuns) {
  const fs::path data = root_ / "data";
  struct Sent {
    std::vector<int> levelsCompleted;
    std::vector<int> shotsMade;
    std::string lastCoins;
  };
  const auto read = [&](std::size_t skip) {
    Sent sent;
    std::ifstream log(data / "analytics.jsonl");
    EXPECT_TRUE(log) << "no analytics log";
    std::string reached;
    std::size_t at = 0;
    for (std::string line; std::getline(log, line); ++at) {
      // Ordered, so that the parameters read in the order they were sent.
      const nlohmann::ordered_json json = nlohmann::ordered_json::parse(line, nullptr, false);
      EXPECT_TRUE(json.is_object()) << line;
      if (at < skip || !json.is_object()) continue;
      const std::string property = json.value("user_property", "");
      if (property == "level_reached") reached = json.value("value", "");
      if (property == "num_shots_made") sent.shotsMade.push_back(std::stoi(json.value("value", "0")));
      if (property == "inv_coins") sent.lastCoins = json.value("value", "");
      if (json.value("event", "") != "levelCompleted") continue;
      std::vector<std::string> names;
      for (const auto& [name, value] : json["params"].items()) names.push_back(name);
      EXPECT_EQ(names, (std::vector<std::string>{"level", "coinsGained", "adWatched", "multiplier", "missShots",
                                                 "timeInGame", "ballUsed", "charUsed"}))
          << line;
      const int level = json["params"].value("level", 0);
      EXPECT_EQ(reached, std::to_string(level + 1)) << "level_reached comes first: " << line;
      sent.levelsCompleted.push_back(level);
    }
    return std::pair<Sent, std::size_t>(sent, at);
  };

  const ProgramRun first = RunPlay({"--levels", "3", "--data", data.string()});
  ASSERT_EQ(first.status, 0) << first.output;
  const auto [one, linesAfterFirst] = read(0);
  EXPECT_EQ(one.levelsCompleted, (std::vector<int>{1, 2, 3}));
  ASSERT_FALSE(one.shotsMade.empty());
  for (std::size_t i = 0; i < one.shotsMade.size(); ++i) EXPECT_EQ(one.shotsMade[i], static_cast<int>(i) + 1);
  const auto coins = first.output.find("zindle: coins ");
  ASSERT_NE(coins, std::string::npos) << first.output;
  EXPECT_EQ(one.lastCoins, first.output.substr(coins + 14, first.output.find(' ', coins + 14) - coins - 14));

  const ProgramRun second = RunPlay({"--levels", "1", "--data", data.string()});
  ASSERT_EQ(second.status, 0) << second.output;
  const auto [two, linesAfterSecond] = read(linesAfterFirst);
  EXPECT_GT(linesAfterSecond, linesAfterFirst);
  EXPECT_EQ(two.levelsCompleted, std::vector<int>{4});
  ASSERT_FALSE(two.shotsMade.empty());
  EXPECT_EQ(two.shotsMade.front(), one.shotsMade.back() + 1);
}

}  // namespace
