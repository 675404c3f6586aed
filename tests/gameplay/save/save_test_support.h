#pragma once
// Shared fixture of the save data tests: a fresh process state and an empty data directory per
// test, a fixed stand-in device, the game's storage settings, a manual wall clock with a fixed
// local offset, a player on the manual frame clock with a game root, and the reward and offer pack
// kinds the records are tested with.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/crypt.h"
#include "core/saving/data_storage_utils.h"
#include "core/saving/storage_settings.h"
#include "core/util/date_time.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/save/offers_so.h"
#include "gameplay/save/reward_instance.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/serialization/serializer.h"
#include "tests/core/saving/saving_test_support.h"
#include "tests/gameplay/step_until.h"
#include "tests/support/data_directory.h"
#include "tests/support/file_bytes.h"

namespace save_test {

using saving_test::kDeviceId;

// 2026-03-14 09:26:53 UTC; the local clock runs two hours ahead.
inline const std::int64_t kNowUtcTicks = zindle::DateTime(2026, 3, 14, 9, 26, 53).Ticks();
inline constexpr std::int64_t kLocalOffsetTicks = 2 * engine::clock_ticks::PerHour;

using saving_test::SettingsPath;

// A reward kind as the rewards define theirs.
class TestReward : public zindle::IRewardInstance {
 public:
  std::string id;
  double amt = 0.0;
  bool clmd = false;
  template <class V>
  void Describe(V& v) {
    v("id", id);
    v("amt", amt);
    v("clmd", clmd);
  }
};

// An offer pack kind as the offers define theirs.
class TestPack : public zindle::ISpecialOfferRewardPack {
 public:
  std::string ID;
  int index = 0;
  int discount = 75;
  std::shared_ptr<zindle::IRewardInstance> rew;
  bool adAway = true;

  const std::string& OfferID() const override { return ID; }
  int OfferIndex() const override { return index; }
  int PercentDiscount() const override { return discount; }
  bool GrantContent() override { return true; }
  std::shared_ptr<zindle::IRewardInstance> RewardInstance() const override { return rew; }
  bool HasAdAway() const override { return adAway; }

  template <class V>
  void Describe(V& v) {
    v("ID", ID);
    v("index", index);
    v("discount", discount);
    v("rew", rew);
    v("adAway", adAway);
  }
};

inline void RegisterTypes() {
  engine::json::TypeRegistry::Register<TestReward, zindle::IRewardInstance>("test_reward");
  engine::json::TypeRegistry::Register<TestPack, zindle::ISpecialOfferRewardPack>("test_pack");
}

inline std::shared_ptr<TestReward> Coins(double amount) {
  auto reward = std::make_shared<TestReward>();
  reward->id = "coins";
  reward->amt = amount;
  return reward;
}

using test_support::ReadFile;
using test_support::WriteFile;

// The compact text the storages write for a record.
template <class T>
std::string Text(const T& record) {
  return engine::json::Dump(engine::json::ToJson(record));
}

// Fills a record from a text the way a storage reads a file.
template <class T>
void Read(const std::string& text, T& record) {
  engine::json::PopulateText(text, record);
}

// Skin kinds are named by their definition class.
struct BallSkinDefinition {};
struct CharacterSkinDefinition {};

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    dir_ = saving_test::UseFreshDataDirectory("zindle-save-data");
    ASSERT_FALSE(dir_.empty());
    clock_ = std::make_shared<engine::ManualClock>(kNowUtcTicks, kLocalOffsetTicks);
    engine::Clock::SetSource(clock_);
    zindle::DateTime::SetLocalOffsetProvider([](const zindle::DateTime&) { return zindle::TimeSpan(kLocalOffsetTicks); });
    RegisterTypes();
  }

  void TearDown() override {
    player_.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    zindle::DateTime::SetLocalOffsetProvider({});
    engine::Clock::Reset();
    test_support::LeaveDataDirectory(dir_);
  }

  // A player on the manual frame clock and a game root to run the load on.
  engine::Player& StartGame() {
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(0.25f);
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    return *player_;
  }

  // Ends a run as a restart would: the game's objects and class-level state go, the files stay.
  void EndRun() {
    player_.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    RegisterTypes();
  }

  // Steps frames until the condition holds (see gameplay_test::StepUntil).
  template <class F>
  bool StepUntil(F condition, int maxFrames = 0) {
    return gameplay_test::StepUntil(*player_, condition, maxFrames);
  }

  static void EndRemoteFetch(bool success = false) { zindle::RemoteConfigFetcher::OnFetchComplete(success); }

  std::filesystem::path File(const std::string& name) const { return dir_ / name; }

  static std::string KeyWordOf(const std::string& id) {
    return zindle::StorageSettings::Current()->KeyWord(id);
  }

  // The text of a locked save file, opened with the storages' own cipher.
  static std::string Open(const std::filesystem::path& path, const std::string& id) {
    std::string text;
    if (!Cipher(id)->Decrypt(ReadFile(path), text, true)) return "<does not decrypt>";
    return text;
  }

  // Writes a locked save file holding the text.
  void Seal(const std::string& fileName, const std::string& id, const std::string& text) {
    WriteFile(File(fileName), Cipher(id)->Encrypt(text));
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player_;
  std::shared_ptr<engine::ManualClock> clock_;

 private:
  static std::unique_ptr<zindle::Crypt> Cipher(const std::string& id) {
    const auto settings = zindle::StorageSettings::Current();
    const std::string password = zindle::DataStorageUtils::AddStrings(kDeviceId, settings->KeyWord(id));
    return std::make_unique<zindle::Crypt>(password, settings->Salt(), 128, 2);
  }
};

}  // namespace save_test
