#pragma once
// What the benchmarks share: a data directory of a benchmark's own, and the figures each one is
// read against.

#include <filesystem>
#include <string>

namespace zindle::bench {

// A fresh directory for one benchmark, under $ZINDLE_BENCH_DATA_DIR when set, else /dev/shm for a
// benchmark that compares in-memory work (so a flush to disk, which no in-memory step pays, does
// not dominate), else the system's temporary folder ($TMPDIR). The program's data directory points
// at it while it lives; it is removed, and the data directory set back to the default, after.
class BenchDirectory {
 public:
  enum class Medium { Memory, Disk };
  explicit BenchDirectory(const std::string& name, Medium medium = Medium::Disk);
  ~BenchDirectory();
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Names a benchmark's figure and the reference it is read against: once every benchmark has run,
// the program prints each figure beside its reference and their ratio. The reference may be a sum
// of several benchmarks' figures ("A + B"). Answers true, so that a registration can initialise a
// constant; ZINDLE_BENCH_AGAINST does that in one line.
bool Against(const char* figure, const char* reference, double goal);

}  // namespace zindle::bench

#define ZINDLE_BENCH_JOIN2(a, b) a##b
#define ZINDLE_BENCH_JOIN(a, b) ZINDLE_BENCH_JOIN2(a, b)
// ZINDLE_BENCH_AGAINST("EventBus/Trigger/1", "StdFunctionVector/Call/1", 2.0);
#define ZINDLE_BENCH_AGAINST(figure, reference, goal)                                   \
  [[maybe_unused]] static const bool ZINDLE_BENCH_JOIN(kBenchAgainst, __COUNTER__) = \
      ::zindle::bench::Against(figure, reference, goal)
