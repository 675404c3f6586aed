/*
 * Runs the currency manager against real save files in the test's folder and compares balances,
 * signals and the decrypted text on disk. The manager loads its records, builds a wallet of
 * pockets from them and the given definitions, and writes the file when a change's dirty flag
 * comes due. The tests follow that path through a first start, the flags, both kinds of loading,
 * imports, and files that are unreadable or hold a bad balance. Without a saved record coins start
 * at 100 and gems at 5, and the expected sums build on those numbers.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "core/saving/dirty_flag.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency/currency_so.h"
#include "economy/currency/i_currency_manager.h"
#include "platform/engine/log.h"
#include "tests/support/file_bytes.h"
#include "tests/support/currency_test_support.h"
#include "tests/support/real_time_wait.h"

namespace currency_test {
namespace {

using zindle::CurrencyAmountDouble;
using zindle::CurrencyManager;
using zindle::DirtyFlag;

// Both definitions are listed globally before a test starts, so that an amount built from an id
// such as "coins" can find its definition.
class CurrencyManagerTest : public CurrencyTest {
 protected:
  void SetUp() override {
    CurrencyTest::SetUp();
    ListGlobally({coins, gems});
  }
};

TEST_F(CurrencyManagerTest, FirstStartGivesInitialAmountsAndWritesNoFile) {
  auto* m = MakeManager({coins, gems});
  ASSERT_NE(m->GlobalWallet(), nullptr);
  EXPECT_EQ(zindle::AGame::Service<zindle::ICurrencyManager>(), m);
  auto* p = m->GetDoubleCurrencyPocket("coins");
  EXPECT_EQ(p->Value(), 100);
  EXPECT_EQ(p->DisplayValue(), 100);
  EXPECT_EQ(m->GetIntCurrencyPocket("gems")->Value(), 5);
  // Frames pass without a change, which shows that building the wallet does not by itself lead to
  // a save.
  player_->RunFrames(3);
  EXPECT_FALSE(std::filesystem::exists(CurrencyFile()));
}

TEST_F(CurrencyManagerTest, AnImmediateChangeWritesTheExactFileText) {
  auto* m = MakeManager({coins});
  m->AddCurrencySilent(CurrencyAmountDouble(coins, 1150), DirtyFlag::Immediate);
  ASSERT_TRUE(std::filesystem::exists(CurrencyFile()));
  // The file holds the new balance and not the change: 100 to start with plus 1150 gives 1250.0.
  // The comparison covers the whole text, so the key names, their order and the number format are
  // part of what is tested.
  EXPECT_EQ(DecryptedFile(), R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":1250.0}]}})");
}

TEST_F(CurrencyManagerTest, AChangeOnPauseWaitsForThePause) {
  auto* m = MakeManager({coins});
  // The balance moves at once in memory, 100 - 150 = -50, while the flag holds the write back
  // until the application is paused.
  m->SpendCurrency(CurrencyAmountDouble(coins, 150), DirtyFlag::OnApplicationPause);
  player_->RunFrames(3);
  EXPECT_FALSE(std::filesystem::exists(CurrencyFile()));
  player_->SetApplicationPaused(true);
  ASSERT_TRUE(std::filesystem::exists(CurrencyFile()));
  EXPECT_EQ(DecryptedFile(), R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":-50.0}]}})");
}

TEST_F(CurrencyManagerTest, AnUnconfiguredRecordIsKeptAndWrittenBack) {
  // "old" has a record but no definition, and it stands first so that the test also shows the
  // order of the records surviving a save.
  WriteCurrencyFile(R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"old","V":7.0},{"$type":"_CDbl","id":"coins","V":300.0}]}})");
  auto* m = MakeManager({coins, gems});
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 300);
  EXPECT_EQ(m->GetIntCurrencyPocket("gems")->Value(), 5);
  // Without a definition there is no pocket for "old", so its stored 7.0 pays for nothing and
  // cannot be spent.
  EXPECT_FALSE(m->HasEnoughCurrency(CurrencyAmountDouble("old", 1.0)));
  EXPECT_FALSE(m->SpendCurrencySilent(CurrencyAmountDouble("old", 1.0), DirtyFlag::Immediate).IsValid());
  m->AddCurrencySilent(CurrencyAmountDouble(coins, 1), DirtyFlag::Immediate);
  // Loaded records keep their places and coins become 300 + 1 = 301. Gems had no record, so theirs
  // is appended last with the initial 5.
  EXPECT_EQ(DecryptedFile(),
            R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"old","V":7.0},{"$type":"_CDbl","id":"coins","V":301.0},)"
            R"({"$type":"_CInt","id":"gems","V":5}]}})");
}

TEST_F(CurrencyManagerTest, ARecordOfTheWrongKindIsConvertedAndTheWalletBuilt) {
  // Both records carry the other currency's kind: an int for coins and a double for gems.
  WriteCurrencyFile(R"({"GlobalW":{"CItms":[{"$type":"_CInt","id":"coins","V":42},{"$type":"_CDbl","id":"gems","V":2.6}]}})");
  auto* m = MakeManager({coins, gems});
  ASSERT_NE(m->GlobalWallet(), nullptr);
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 42.0);
  // 2.6 becomes 3, so the conversion rounds to the nearest whole number. Cutting off the fraction
  // would give 2.
  EXPECT_EQ(m->GetIntCurrencyPocket("gems")->Value(), 3);
  m->AddCurrencySilent(CurrencyAmountDouble(coins, 0.5), DirtyFlag::Immediate);
  // After a save the records carry the kind their definitions ask for, so the conversion reaches
  // the file as well. Coins are 42 + 0.5 = 42.5.
  EXPECT_EQ(DecryptedFile(),
            R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":42.5},{"$type":"_CInt","id":"gems","V":3}]}})");
}

TEST_F(CurrencyManagerTest, ASecondRunReadsTheSavedBalance) {
  {
    auto* m = MakeManager({coins});
    m->AddCurrencySilent(CurrencyAmountDouble(coins, 25.5), DirtyFlag::Immediate);
    // The first manager is destroyed before the second is made, so the balance of 100 + 25.5 =
    // 125.5 can only have come through the file.
    engine::DestroyImmediate(m->GetGameObject());
  }
  auto* again = MakeManager({coins});
  EXPECT_EQ(again->GetDoubleCurrencyPocket("coins")->Value(), 125.5);
}

TEST_F(CurrencyManagerTest, AsyncLoadBuildsTheWalletOnTheMainThreadOnly) {
  WriteCurrencyFile(R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":300.0}]}})");
  // The last argument asks for an asynchronous load, so the manager is returned before its wallet
  // exists.
  auto* m = MakeManager({coins}, true);
  EXPECT_EQ(m->SignalOnCurrencyChange(), nullptr);
  // Before the wallet exists every call is a quiet no-op.
  EXPECT_FALSE(m->AddCurrencySilent(CurrencyAmountDouble(coins, 5), DirtyFlag::Immediate).IsValid());
  EXPECT_FALSE(m->HasEnoughCurrency(CurrencyAmountDouble(coins, 1)));
  m->SpendCurrency(CurrencyAmountDouble(coins, 1), DirtyFlag::Immediate);
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins"), nullptr);

  auto* storage = dynamic_cast<zindle::AJsonDataStorage*>(m->DataStorage());
  ASSERT_NE(storage, nullptr);
  // The step given here is empty on purpose. Waiting must not run a player frame, or the wallet
  // could be built before the check that it is still missing.
  ASSERT_TRUE(test_support::StepUntilInRealTime([] {}, [&] { return !storage->IsThreadActive(); },
                                                std::chrono::milliseconds(1)));
  EXPECT_EQ(m->GlobalWallet(), nullptr) << "the worker finished, yet the wallet waits for the main thread";
  // One player step lets the main thread take over the loaded data and build the wallet.
  player_->Step();
  ASSERT_NE(m->GlobalWallet(), nullptr);
  EXPECT_NE(m->SignalOnCurrencyChange(), nullptr);
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 300);
}

TEST_F(CurrencyManagerTest, ExternalImportPutsTheValuesInForceAndSavesAtOnce) {
  auto* m = MakeManager<zindle::CurrencyManagerExternal>({coins, gems});
  auto* pocket = m->GetDoubleCurrencyPocket("coins");
  std::vector<double> seen;
  // Collects the display values raised by the import, to show below that listeners hear of the new
  // balance once and not in several stages.
  pocket->SignalOnCurrencyDisplayValueChange().Connect(this, 9, [&](auto*, auto c) { seen.push_back(c.CurrentValue); });

  // Coins have a pocket and take the new value, gems are absent from the text, and "new" has no
  // definition. The three cases together show how an import is merged.
  EXPECT_TRUE(m->ExternalLoadData(R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":777.0},{"$type":"_CDbl","id":"new","V":1.0}]}})",
                                  true, true));
  EXPECT_EQ(pocket->Value(), 777);
  EXPECT_EQ(pocket->DisplayValue(), 777);
  EXPECT_EQ(seen, std::vector<double>{777});
  EXPECT_TRUE(m->HasEnoughCurrency(CurrencyAmountDouble(coins, 777)));
  ASSERT_TRUE(std::filesystem::exists(CurrencyFile())) << "the import is saved at once";
  // Gems keep their 5, and the unknown "new" is appended after the existing records instead of
  // being dropped.
  EXPECT_EQ(DecryptedFile(),
            R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":777.0},{"$type":"_CInt","id":"gems","V":5},)"
            R"({"$type":"_CDbl","id":"new","V":1.0}]}})");

  // A later change works on the imported value, not over it.
  m->AddCurrencySilent(CurrencyAmountDouble(coins, 3), DirtyFlag::Immediate);
  EXPECT_EQ(pocket->Value(), 780);

  const std::string exported = m->ExternalSaveData(false);
  // The JSON key "coins" would be found if the export were readable text.
  EXPECT_EQ(exported.find("coins"), std::string::npos) << "the export is encrypted";
  EXPECT_FALSE(m->ExternalLoadData("not a cipher text", true, false));
  ASSERT_TRUE(m->SaveObject()->GlobalWalletData->CurrencyPocketSOs().has_value());
  // The three records are coins, gems and the imported "new".
  EXPECT_EQ(m->SaveObject()->GlobalWalletData->CurrencyPocketSOs()->size(), 3u) << "a failed import leaves the list";
  EXPECT_EQ(pocket->Value(), 780);
}

TEST_F(CurrencyManagerTest, AnImportThatWouldReplaceTheSaveObjectIsMergedIntoTheRunningOne) {
  auto* m = MakeManager<zindle::CurrencyManagerExternal>({coins, gems});
  zindle::CurrencySO* before = m->SaveObject();
  // The second argument is false here, where the import above passed true. The manager still has
  // to keep its save object, because the wallet's pockets work on the records inside it.
  EXPECT_TRUE(m->ExternalLoadData(R"({"GlobalW":{"CItms":[{"$type":"_CInt","id":"gems","V":9}]}})", false, true));
  EXPECT_EQ(m->SaveObject(), before) << "the running wallet never stands over a dead save object";
  EXPECT_EQ(m->GetIntCurrencyPocket("gems")->Value(), 9);
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 100) << "absent currencies keep their balance";
  // A change after the import shows that wallet and file still share the same records: coins go
  // from 100 to 101 and the imported 9 gems are written with them.
  m->AddCurrencySilent(CurrencyAmountDouble(coins, 1), DirtyFlag::Immediate);
  EXPECT_EQ(DecryptedFile(),
            R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":101.0},{"$type":"_CInt","id":"gems","V":9}]}})");
}

// ---- a currency file that cannot be read, or holds no balance ----

// Steps until a manager with an asynchronous load has its wallet.
void AwaitWallet(CurrencyManager* m, engine::Player& player) {
  // A failed ASSERT in a helper leaves the helper and not the test that called it. The caller
  // therefore checks the wallet again before using it.
  auto* storage = dynamic_cast<zindle::AJsonDataStorage*>(m->DataStorage());
  ASSERT_NE(storage, nullptr);
  ASSERT_TRUE(test_support::StepUntilInRealTime([] {}, [&] { return !storage->IsThreadActive(); },
                                                std::chrono::milliseconds(1)));
  player.Step();
}

// The parameter chooses the kind of load: false is synchronous, true is asynchronous.
class UnreadableCurrencyFileTest : public CurrencyManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnreadableCurrencyFileTest, AFolderInTheFilesPlaceGivesTheBuiltInBalancesAndTheRunPays) {
  // A folder at this path exists but can be neither read nor replaced like a file, so loading and
  // saving both meet an error.
  std::filesystem::create_directory(CurrencyFile());
  engine::ScopedLogCapture log;
  auto* m = MakeManager({coins, gems}, GetParam());
  if (GetParam()) AwaitWallet(m, *player_);
  ASSERT_NE(m->GlobalWallet(), nullptr) << "the wake goes on without the file";
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 100);
  EXPECT_EQ(m->GetIntCurrencyPocket("gems")->Value(), 5);
  EXPECT_TRUE(log.Contains("_CRC.dat")) << "the unreadable file is named in the log";

  m->AddCurrency(CurrencyAmountDouble(coins, 53), DirtyFlag::OnEndOfFrame);
  // These frames carry the run past the end of frame at which the change asks to be saved, so the
  // failing save is tried before the balance is checked.
  player_->RunFrames(2);
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 153) << "coins are paid in memory";
  EXPECT_TRUE(std::filesystem::is_directory(CurrencyFile())) << "nothing is written over the folder";
}

INSTANTIATE_TEST_SUITE_P(LoadKinds, UnreadableCurrencyFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Async" : "Sync"; });

TEST_F(CurrencyManagerTest, AFileThePlayerMayNotReadGivesTheBuiltInBalances) {
  // Permission bits do not stop root from reading, and the test would then see the saved 300.
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  WriteCurrencyFile(R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":300.0}]}})");
  std::filesystem::permissions(CurrencyFile(), std::filesystem::perms::none);
  auto* m = MakeManager({coins});
  ASSERT_NE(m->GlobalWallet(), nullptr);
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 100);
  std::filesystem::permissions(CurrencyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(CurrencyManagerTest, ASavedBalanceThatIsNotAFiniteNumberOfZeroOrMoreIsNotPaidNorSavedBack) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf, -50.0};
  for (const double value : values) {
    SCOPED_TRACE(value);
    // Backups from the previous pass are removed, so that the copy checked below must come from
    // this pass. Removing a file that does not exist is no error.
    std::filesystem::remove(dir_ / "_CRC.bkp");
    std::filesystem::remove(dir_ / "_CRC.last.bkp");
    {
      // The record writes what it holds, as an older build wrote it.
      zindle::JsonDataStorageDirty<zindle::CurrencySO> writer("_CRC", zindle::StorageSettings::Current()->KeyWord("_CRC"),
                                                              false, "dat");
      // The record is created directly with the bad value. Going through a pocket would not do for
      // NaN or infinity, since a pocket refuses them.
      writer.Data()->GlobalWalletData->SetCurrencyPocketSOs(
          zindle::RecordList{std::make_shared<zindle::CurrencyPocketDoubleSO>("coins", value)});
      writer.Save();
    }
    // Read before the manager starts, because its later save replaces the file and the backup is
    // compared with these bytes.
    const std::string badBytes = test_support::ReadFile(CurrencyFile());

    engine::ScopedLogCapture log;
    auto* m = MakeManager({coins});
    ASSERT_NE(m->GlobalWallet(), nullptr);
    EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 100) << "the built-in balance";
    EXPECT_EQ(log.Count(engine::LogType::Warning, "'_CRC'"), 1) << "one warning names the storage";
    ASSERT_TRUE(std::filesystem::exists(dir_ / "_CRC.bkp")) << "the file is copied aside";
    EXPECT_EQ(test_support::ReadFile(dir_ / "_CRC.bkp"), badBytes);

    m->AddCurrencySilent(CurrencyAmountDouble(coins, 1), DirtyFlag::Immediate);
    // The bad value has no part in the sum: the built-in 100 plus 1 is saved as 101.0.
    EXPECT_EQ(DecryptedFile(), R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":101.0}]}})");
    // The manager must be gone before the next pass writes its own bad file and starts another
    // one.
    engine::DestroyImmediate(m->GetGameObject());
  }
}

TEST_F(CurrencyManagerTest, AnImportWithABalanceThatIsNotANumberIsRefused) {
  auto* m = MakeManager<zindle::CurrencyManagerExternal>({coins});
  engine::ScopedLogCapture log;
  // The value is finite in neither form nor meaning: the quoted word is read as the double
  // infinity, and the import is turned down as a whole.
  EXPECT_FALSE(m->ExternalLoadData(R"({"GlobalW":{"CItms":[{"$type":"_CDbl","id":"coins","V":"Infinity"}]}})", true, true));
  EXPECT_EQ(m->GetDoubleCurrencyPocket("coins")->Value(), 100);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[JsonDataStorageDirtyExternal]"), 1);
  // No change was made before the import, so a file here could only come from the refused data.
  EXPECT_FALSE(std::filesystem::exists(CurrencyFile()));
}

}  // namespace
}  // namespace currency_test
