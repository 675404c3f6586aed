#pragma once
// The built program run as a user would run it, from the program tests: `zindle play <args>` in a
// child process with its output caught, and a fixture whose runs can never reach the user's own
// saves (a file stands where the default data directory's parent would be).

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace program_test {

namespace fs = std::filesystem;

struct ProgramRun {
  bool exited = false;  // false when a signal ended it (an abort) or it ran out of time
  int status = -1;
  std::string output;  // stdout and stderr, as they came
};

// The program is built beside the test programs, in the build folder's root.
inline fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "zindle"; }

// Runs `zindle play <args>`, killed when it is not done within the time.
inline ProgramRun RunPlay(const std::vector<std::string>& args, std::chrono::seconds limit = std::chrono::seconds(120)) {
  ProgramRun run;
  const std::string program = ProgramPath().string();
  std::vector<std::string> argv = {program, "play"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::execv(program.c_str(), raw.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool timedOut = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exited = !timedOut && WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : -1;
  return run;
}

class ZindleProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ProgramPath())) << "build the zindle target first: " << ProgramPath();
    std::string pattern = (fs::temp_directory_path() / "zindle-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // A file where the default data directory's parent would be: a run must never reach the
    // user's own saves.
    noDataHome_ = root_ / "no-data-home";
    std::ofstream(noDataHome_) << "not a directory\n";
    ::setenv("XDG_DATA_HOME", noDataHome_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
  }

  fs::path root_;
  fs::path noDataHome_;
};

}  // namespace program_test
