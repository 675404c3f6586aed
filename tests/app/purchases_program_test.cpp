// The program's purchases as a user sees them: the level lines name each purchase with the store's
// answer, what the run printed is what the save files hold, the no-ads pack stops the adverts, a
// purchase the store deferred is granted at the next start and never again, and a duplicate of a
// coin pack is not credited twice. Which purchases a run makes follows its seed; each test looks
// for a seed that shows what it checks among a few.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/saving/crypt.h"
#include "core/saving/data_storage_utils.h"
#include "core/saving/storage_settings.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramRun;
using program_test::RunPlay;

class PurchasesProgramTest : public program_test::ZindleProgramTest {
 protected:
  static constexpr const char* kDevice = "fedcba9876543210fedcba9876543210";

  void SetUp() override {
    ZindleProgramTest::SetUp();
    ::setenv("ZINDLE_DEVICE_ID", kDevice, 1);
    zindle::StorageSettings::SetPath(std::string(ZINDLE_SOURCE_DIR) + "/content/settings/storage.json");
  }
  void TearDown() override {
    ::unsetenv("ZINDLE_DEVICE_ID");
    zindle::StorageSettings::Reset();
    ZindleProgramTest::TearDown();
  }

  fs::path DataFor(unsigned seed) const { return root_ / ("data-" + std::to_string(seed)); }
  ProgramRun Play(unsigned seed, int levels) const {
    return RunPlay({"--levels", std::to_string(levels), "--seed", std::to_string(seed), "--data", DataFor(seed).string()});
  }
  // The first of the seeds whose run of 12 levels prints `text`; its output in `run`.
  std::optional<unsigned> FirstSeedShowing(const std::vector<unsigned>& seeds, const std::string& text, ProgramRun& run) const {
    for (unsigned seed : seeds) {
      run = Play(seed, 12);
      EXPECT_EQ(run.status, 0) << run.output;
      if (run.output.find(text) != std::string::npos) return seed;
    }
    return std::nullopt;
  }

  // The app record of a data directory, opened with the game's own cipher.
  nlohmann::json ReadAppData(const fs::path& data) const {
    const auto settings = zindle::StorageSettings::Current();
    zindle::Crypt cipher(zindle::DataStorageUtils::AddStrings(kDevice, settings->KeyWord("appdata")), settings->Salt(), 128, 2);
    std::ifstream in(data / "appdata.dat", std::ios::binary);
    const std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    if (!cipher.Decrypt(sealed, text, true)) return nullptr;
    return nlohmann::json::parse(text);
  }

  static std::vector<std::string> Lines(const std::string& output, const std::string& containing) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.find(containing) != std::string::npos) out.push_back(line);
    }
    return out;
  }
  // The text after `marker` (its first occurrence from `from` on) up to the first character not
  // in `chars`; empty when the marker is not there.
  static std::string After(const std::string& text, const std::string& marker, const char* chars,
                           std::size_t from = 0) {
    const std::size_t at = text.find(marker, from);
    if (at == std::string::npos) return {};
    const std::size_t start = at + marker.size();
    const std::size_t end = text.find_first_not_of(chars, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  // The product id that ends `text`.
  static std::string LastProduct(const std::string& text) {
    const std::size_t start = text.find_last_not_of(kProductChars);
    return text.substr(start == std::string::npos ? 0 : start + 1);
  }
  static constexpr const char* kDigits = "0123456789";
  static constexpr const char* kNumber = "0123456789.";
  static constexpr const char* kProductChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.";

  static int Count(const std::string& output, const std::string& text) {
    int n = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
  }
};

TEST_F(PurchasesProgramTest, TheNoAdsPackStopsTheAdvertsAndTheSavedFilesHoldWhatTheRunPrinted) {
  ProgramRun run;
  const std::optional<unsigned> seed =
      FirstSeedShowing({21, 3, 1, 22, 24, 34}, "purchases: zindle.noads granted (adverts removed)", run);
  ASSERT_TRUE(seed) << run.output;
  EXPECT_NE(run.output.find("adverts removed: yes"), std::string::npos) << run.output;
  EXPECT_EQ(ReadAppData(DataFor(*seed)).value("noads", false), true);

  // From the level whose line names the purchase on, no interstitial shows and the banner stays hidden.
  bool bought = false;
  int shownWhenBought = -1;
  const std::string level = "zindle: level ";
  for (const std::string& line : Lines(run.output, " claimed: ")) {
    // Only the level lines ("zindle: level 4 claimed: ...") tell the adverts; daily rewards and
    // quests are claimed too.
    if (line.rfind(level, 0) != 0 || line.compare(line.find_first_not_of(kDigits, level.size()), 10, " claimed: ") != 0) continue;
    const std::string shown = After(line, "interstitials shown: ", kDigits);
    const std::string banner = After(line, "; banner ", "abcdefghijklmnopqrstuvwxyz");
    ASSERT_FALSE(shown.empty()) << line;
    ASSERT_FALSE(banner.empty()) << line;
    if (line.find("zindle.noads granted") != std::string::npos) {
      bought = true;
      shownWhenBought = std::stoi(shown);
    }
    if (bought) {
      EXPECT_EQ(std::stoi(shown), shownWhenBought) << line;
      EXPECT_EQ(banner, "hidden") << line;
    }
  }
  // The balance printed is the balance saved, printed at six digits (quest rewards need not be
  // whole): "zindle: coins 592 (counter shows 592, saved 591.9999767541885)".
  const std::string held = After(run.output, "zindle: coins ", kNumber);
  const std::string saved = After(run.output, ", saved ", kNumber, run.output.find("zindle: coins "));
  ASSERT_FALSE(held.empty()) << run.output;
  ASSERT_FALSE(saved.empty()) << run.output;
  EXPECT_NEAR(std::stod(held), std::stod(saved), 1e-5 * std::stod(saved) + 1e-9) << held << " " << saved;
}

TEST_F(PurchasesProgramTest, ADeferredPurchaseIsGrantedAtTheNextStartOnceAndNeverAgain) {
  ProgramRun run;
  const std::optional<unsigned> seed = FirstSeedShowing({11, 17, 18, 22, 25, 13}, " deferred to the next start", run);
  ASSERT_TRUE(seed) << run.output;
  const std::size_t deferred = run.output.find(" deferred to the next start");
  ASSERT_NE(deferred, std::string::npos);
  const std::string product = LastProduct(run.output.substr(0, deferred));
  ASSERT_FALSE(product.empty()) << run.output;
  EXPECT_EQ(run.output.find(", 0 pending with the store"), std::string::npos) << run.output;
  std::ifstream pending(DataFor(*seed) / "store_pending.json");
  const nlohmann::json kept = nlohmann::json::parse(pending);
  ASSERT_FALSE(kept["pending"].empty());
  EXPECT_EQ(kept["pending"][0]["product"], product);

  run = Play(*seed, 2);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Count(run.output, product + " granted (delivered from an earlier purchase)"), 1) << run.output;

  run = Play(*seed, 1);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("delivered from an earlier purchase"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(", 0 pending with the store"), std::string::npos) << run.output;
}

TEST_F(PurchasesProgramTest, ACoinPackDeliveredTwiceIsCreditedOnce) {
  ProgramRun run;
  const std::optional<unsigned> seed =
      FirstSeedShowing({28, 30, 32, 21, 22}, " delivered twice, the duplicate refused", run);
  ASSERT_TRUE(seed) << run.output;
  // "... coins 74 -> 127; ...; purchases: zindle.coins.small granted (+1000 coins), zindle.coins.small
  // delivered twice, the duplicate refused": the pack granted once is the one delivered twice.
  const std::size_t twice = run.output.find(" delivered twice, the duplicate refused");
  ASSERT_NE(twice, std::string::npos);
  const std::size_t lineStart = run.output.rfind('\n', twice) + 1;
  const std::string line = run.output.substr(lineStart, twice - lineStart);
  const std::string product = LastProduct(line);
  ASSERT_FALSE(product.empty()) << line;
  EXPECT_NE(line.find("purchases: " + product + " granted (+"), std::string::npos) << line;
  EXPECT_NE(line.find(" coins), " + product), std::string::npos) << line;
  EXPECT_NE(line.find(" -> "), std::string::npos) << line;
  // The store did report the duplicate; the game refused it.
  const std::vector<std::string> store = Lines([&] {
    std::ifstream in(DataFor(*seed) / "store.jsonl");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }(), "DuplicateTransaction");
  EXPECT_FALSE(store.empty());
}

}  // namespace
