// A process killed at any moment of a save must leave a file that opens and holds a whole record,
// and nothing of the cut write may outlive the next start: a child saves in a loop and is killed
// with SIGKILL at many random moments.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "core/saving/a_save_object.h"
#include "core/saving/json_data_storage.h"
#include "core/saving/storage_settings.h"
#include "tests/support/data_directory.h"

namespace {

constexpr int kPayload = 1500;

// Every value follows from the generation, so a record mixed from two saves is caught.
class KillRecordSO : public zindle::ASaveObject {
 public:
  long generation = 0;
  std::vector<long> payload;
  long tail = 0;

  void WriteDefaults() override {
    generation = 0;
    payload.clear();
    tail = 0;
  }
  template <class V>
  void Describe(V& v) {
    v("generation", generation);
    v("payload", payload);
    v("tail", tail);
  }

  void Advance() {
    ++generation;
    payload.resize(kPayload);
    for (int i = 0; i < kPayload; ++i) payload[i] = generation * 7919 + i;
    tail = -generation;
  }
  bool Whole() const {
    if (generation == 0) return payload.empty() && tail == 0;
    if (static_cast<int>(payload.size()) != kPayload || tail != -generation) return false;
    for (int i = 0; i < kPayload; ++i) {
      if (payload[i] != generation * 7919 + i) return false;
    }
    return true;
  }
};

std::string KeyWord() { return zindle::StorageSettings::Current()->KeyWord("player"); }

// Saves forever, starting from what the file holds; tells the parent once its first save is done,
// so that every kill lands among later saves.
[[noreturn]] void SaveForever(int readyFd) {
  try {
    zindle::JsonDataStorage<KillRecordSO> storage("player", KeyWord(), true);
    storage.Data()->Advance();
    storage.Save();
    const char ready = 1;
    if (::write(readyFd, &ready, 1) != 1) ::_exit(3);
    ::close(readyFd);
    for (;;) {
      storage.Data()->Advance();
      storage.Save();
    }
  } catch (...) {
    ::_exit(2);
  }
}

// The names of the temporary files of writes in the folder.
std::vector<std::string> Temporaries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(SaveKill, EveryFileLeftByAKilledSaveOpensAndHoldsAWholeRecord) {
  zindle::DomainReloadHandler::OnRuntimeLoad();
  const std::filesystem::path dir = test_support::UseFreshDataDirectory("zindle-kill", "kill-test-device");
  ASSERT_FALSE(dir.empty());
  // Read before forking, so the children start from a warm state.
  ASSERT_FALSE(KeyWord().empty());

  std::mt19937 rng(20240607);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  constexpr int kKills = 40;
  long lastGeneration = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(fds[1]);
    }
    ::close(fds[1]);
    char ready = 0;
    const bool started = ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "child " << kill << " failed before saving (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status)) << "child " << kill << " ended on its own (status " << status << ")";

    // The next start: its first load also clears what the killed write left.
    zindle::JsonDataStorage<KillRecordSO> reader("player", KeyWord(), false);
    reader.Load(true);
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>{}) << "after kill " << kill;
    const auto result = reader.LastLoadResult();
    ASSERT_EQ(result, zindle::LoadResult::Loaded) << "after kill " << kill << ": " << zindle::ToString(result);
    ASSERT_TRUE(reader.Data()->Whole()) << "after kill " << kill;
    // Each child finished at least one save, and went on from the last one of the child before.
    ASSERT_GT(reader.Data()->generation, lastGeneration) << "after kill " << kill;
    lastGeneration = reader.Data()->generation;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "player.bkp"));

  test_support::LeaveDataDirectory(dir);
}

}  // namespace
