#pragma once
// Shared fixture and records of the save storage tests: a fresh data directory and process state
// per test, a fixed stand-in device identifier, the game's storage settings, and a root for the
// saving manager.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/a_json_save_object_dirty.h"
#include "core/saving/dirty_flag.h"
#include "core/saving/json_data_storage_dirty.h"
#include "core/saving/storage_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object.h"
#include "platform/engine/player.h"
#include "platform/engine/system_info.h"
#include "platform/engine/time.h"
#include "platform/serialization/serializer.h"
#include "tests/support/data_directory.h"
#include "tests/support/file_bytes.h"
#include "tests/support/real_time_wait.h"

namespace saving_test {

inline constexpr const char* kDeviceId = "5d41402abc4b2a76b9719d911017c592";
inline constexpr const char* kOtherDeviceId = "7215ee9c7d9dc229d2921a40e899ec5f";

inline std::string SettingsPath() { return test_support::StorageSettingsPath(); }

// A new empty directory made the application's data directory, on the fixed test device with the
// game's storage settings. Empty when the directory could not be made.
inline std::filesystem::path UseFreshDataDirectory(const std::string& prefix) {
  return test_support::UseFreshDataDirectory(prefix, kDeviceId);
}

// The settings file read on its own, without the code under test.
struct RawSettings {
  std::string saltHex;
  nlohmann::json keyWords;
};
inline RawSettings ReadRawSettings() {
  auto doc = nlohmann::json::parse(test_support::ReadFile(SettingsPath()));
  return {doc.at("salt").get<std::string>(), doc.at("keyWords")};
}

using test_support::ReadFile;
using test_support::WriteFile;

// Derives key and vector with OpenSSL's own PBKDF2 and decrypts with its EVP interface: no code of
// the storage is involved. Throws when any step fails.
inline std::string DecryptIndependently(const std::string& base64, const std::string& deviceId,
                                        const std::string& keyWord, const std::string& saltHex) {
  std::string password;
  for (std::size_t i = 0; i < std::max(deviceId.size(), keyWord.size()); ++i) {
    if (i < deviceId.size()) password.push_back(deviceId[i]);
    if (i < keyWord.size()) password.push_back(keyWord[i]);
  }
  unsigned char salt[16];
  for (int i = 0; i < 16; ++i) salt[i] = static_cast<unsigned char>(std::stoi(saltHex.substr(2 * i, 2), nullptr, 16));
  unsigned char derived[32];
  if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt, 16, 2, 32, derived) != 1) {
    throw std::runtime_error("pbkdf2 failed");
  }

  std::vector<unsigned char> cipher(base64.size());
  const int decoded = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                      static_cast<int>(base64.size()));
  if (decoded < 0) throw std::runtime_error("not base64");
  int length = decoded;
  if (!base64.empty() && base64.back() == '=') --length;
  if (base64.size() > 1 && base64[base64.size() - 2] == '=') --length;

  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::vector<unsigned char> plain(static_cast<std::size_t>(length) + 16);
  int out1 = 0;
  int out2 = 0;
  const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, derived, derived + 16) == 1 &&
                  EVP_DecryptUpdate(ctx, plain.data(), &out1, cipher.data(), length) == 1 &&
                  EVP_DecryptFinal_ex(ctx, plain.data() + out1, &out2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("decryption failed");
  return std::string(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(out1 + out2));
}

// ---- records ----

struct Reward {
  virtual ~Reward() = default;
  int amount = 0;
  template <class V>
  void Describe(V& v) {
    v("amount", amount);
  }
};

struct CoinReward : Reward {
  std::string coin;
  template <class V>
  void Describe(V& v) {
    Reward::Describe(v);
    v("coin", coin);
  }
};

struct SkinReward : Reward {
  std::string skin;
  template <class V>
  void Describe(V& v) {
    Reward::Describe(v);
    v("skin", skin);
  }
};

struct Definition : engine::ScriptableObject {
  using engine::ScriptableObject::ScriptableObject;
};

inline void RegisterTypes() {
  engine::json::TypeRegistry::Register<CoinReward, Reward>("r_curr");
  engine::json::TypeRegistry::Register<SkinReward, Reward>("r_skin");
}

class ProgressSO : public zindle::AJsonSaveObjectDirty {
 public:
  int lvl = 0;
  std::string name;
  std::vector<int> scores;
  std::unique_ptr<Reward> reward;
  std::vector<std::unique_ptr<Reward>> rewards;
  Definition* skin = nullptr;

  // Not saved: what the tests watch.
  int defaultsWritten = 0;
  int initialized = 0;
  std::thread::id populatedOn;
  bool dirtyInDefaults = false;

  void WriteDefaults() override {
    lvl = 0;
    name = "new";
    scores.clear();
    reward.reset();
    rewards.clear();
    skin = nullptr;
    ++defaultsWritten;
    if (dirtyInDefaults) SetDirty(zindle::DirtyFlag::OnEndOfFrame);
  }
  void OnInitialized() override { ++initialized; }
  void OnDeserialized() { populatedOn = std::this_thread::get_id(); }

  template <class V>
  void Describe(V& v) {
    v("lvl", lvl);
    v("name", name);
    v("scores", scores);
    v("reward", reward);
    v("rewards", rewards);
    v("skin", skin);
  }
};

// A record whose WriteDefaults raises the flag, which the storage must refuse.
class EagerSO : public zindle::AJsonSaveObjectDirty {
 public:
  int lvl = 0;
  void WriteDefaults() override {
    lvl = 0;
    SetDirty(zindle::DirtyFlag::OnEndOfFrame);
  }
  template <class V>
  void Describe(V& v) {
    v("lvl", lvl);
  }
};

// A dirty storage that records each write (the frame, whether inside a frame, the thread) and can
// be told to fail.
class CountingStorage : public zindle::JsonDataStorageDirty<ProgressSO> {
 public:
  using JsonDataStorageDirty<ProgressSO>::JsonDataStorageDirty;
  ~CountingStorage() override { Dispose(); }

  struct Write {
    int frame;
    bool inFrame;
    std::thread::id thread;
  };
  std::vector<Write> writes;
  std::atomic<bool> failing{false};
  // Called at each write, for orders across storages.
  std::function<void(const std::string&)> onWrite;

 protected:
  void SaveData(const std::string& data) override {
    if (failing) throw std::runtime_error("disk full");
    JsonDataStorageDirty<ProgressSO>::SaveData(data);
    // The player's clock belongs to the main thread; a worker's write records no frame.
    if (zindle::AJsonDataStorage::OnStorageWorker()) {
      writes.push_back({-1, false, std::this_thread::get_id()});
      return;
    }
    auto* player = engine::Player::Current();
    writes.push_back({engine::Time::frameCount(), player != nullptr && player->InFrame(), std::this_thread::get_id()});
    if (onWrite) onWrite(UniqueSaveID());
  }
};

// A fresh process state, an empty data directory, a fixed device, the game's storage settings.
class SavingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    dir_ = UseFreshDataDirectory("zindle-saving");
    ASSERT_FALSE(dir_.empty());
    RegisterTypes();
  }

  void TearDown() override {
    player_.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    test_support::LeaveDataDirectory(dir_);
  }

  // A player on the manual clock and a root for the saving manager to register with.
  engine::Player& StartGame(float delta = 0.25f) {
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(delta);
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    return *player_;
  }

  // Pretends to be another device from now on (a storage reads the identifier when made).
  void BecomeDevice(const char* id) {
    ::setenv(engine::SystemInfo::kDeviceIdVariable, id, 1);
    engine::SystemInfo::Reset();
  }

  std::filesystem::path File(const std::string& name) const { return dir_ / name; }

  // Runs queued completions until the condition holds (completions come from worker threads).
  template <class F>
  bool DrainUntil(F condition) {
    return test_support::StepUntilInRealTime([] { engine::MainThreadQueue::Main().Drain(); }, condition,
                                             std::chrono::milliseconds(1));
  }

  static std::string KeyWordOf(const std::string& id) { return ReadRawSettings().keyWords.at(id).get<std::string>(); }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player_;
};

}  // namespace saving_test
