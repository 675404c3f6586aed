// The benchmark program: every benchmark as the library runs it, then each figure beside the
// reference it is read against, measured in the same run.

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "platform/engine/application.h"

namespace zindle::bench {

namespace {

// One row of the closing table. The names in reference are looked up one by one and their times
// added, while referenceText is the unsplit string, kept for printing. goal is the highest ratio
// that still counts as met.
struct Pairing {
  std::string figure;
  std::vector<std::string> reference;
  std::string referenceText;
  double goal;
};

// Against fills this list from static initialisers in other source files, whose order across files
// is not fixed. A local static is built on first use, so the list exists whichever registration
// runs first.
std::vector<Pairing>& Pairings() {
  static std::vector<Pairing> pairings;
  return pairings;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

double Nanoseconds(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1.0;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kSecond: return 1e9;
  }
  return 1.0;
}

std::string Duration(double ns) {
  if (ns < 1e3) return fmt::format("{:.2f} ns", ns);
  if (ns < 1e6) return fmt::format("{:.2f} us", ns / 1e3);
  return fmt::format("{:.2f} ms", ns / 1e6);
}

// The console's report, and each benchmark's time per iteration kept by name (the median when the
// runs are repeated).
class PairingReporter final : public benchmark::ConsoleReporter {
 public:
  // Coloured on a terminal only, so a log or a pipe reads plainly.
  PairingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      const double ns = run.GetAdjustedRealTime() * Nanoseconds(run.time_unit);
      std::string name;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "median") continue;
        // With repetitions the single runs are skipped below. run_name lacks the "_median" suffix
        // that benchmark_name() would add, so the key matches the name given in a pairing.
        name = run.run_name.str();
      } else if (run.repetitions <= 1) {
        name = run.benchmark_name();
      } else {
        continue;
      }
      times_[name] = ns;
      // A benchmark that times two things in one run reports them as counters in microseconds,
      // kept as "<benchmark>:<counter>".
      for (const auto& [counter, value] : run.counters) {
        // The length test also keeps size() - 3 from wrapping round on shorter names.
        if (counter.size() > 3 && counter.compare(counter.size() - 3, 3, "_us") == 0) {
          times_[name + ":" + counter] = value.value * 1e3;
        }
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::string> lines;
    for (const Pairing& p : Pairings()) {
      const std::optional<double> figure = Time(p.figure);
      // The sum starts at zero and turns empty at the first part without a time; it then stays
      // empty, so a partial sum is never used. Parts of 40 and 60 ns give 100.
      std::optional<double> reference = 0.0;
      for (const std::string& part : p.reference) {
        const std::optional<double> t = Time(part);
        reference = reference && t ? std::optional(*reference + *t) : std::nullopt;
      }
      // A benchmark filtered out or ended in error has no time, so its row is left out.
      if (!figure || !reference || *reference <= 0.0) continue;
      const double ratio = *figure / *reference;
      // The unrounded ratio is compared: 2.001 against a goal of 2.0 prints as 2.00x and is still
      // marked missed.
      lines.push_back(fmt::format("{:<28} {:>11}  {:<44} {:>11}  {:>6.2f}x  goal {:.1f}x{}", p.figure, Duration(*figure),
                                  p.referenceText, Duration(*reference), ratio, p.goal,
                                  ratio <= p.goal ? "" : "  (missed)"));
    }
    if (lines.empty()) return;
    std::printf("\n%-28s %11s  %-44s %11s  %7s\n", "Figure", "time", "against", "time", "ratio");
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }

 private:
  std::optional<double> Time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? std::nullopt : std::optional(it->second);
  }

  std::map<std::string, double> times_;
};

}  // namespace

// Splits at every '+', so "A + B" yields "A " and " B" before trimming, and a benchmark whose own
// name holds a '+' cannot serve as reference.
bool Against(const char* figure, const char* reference, double goal) {
  Pairing p{figure, {}, reference, goal};
  std::stringstream parts(reference);
  for (std::string part; std::getline(parts, part, '+');) p.reference.push_back(Trimmed(part));
  Pairings().push_back(std::move(p));
  return true;
}

BenchDirectory::BenchDirectory(const std::string& name, Medium medium) {
  std::filesystem::path base;
  std::error_code ec;
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("ZINDLE_BENCH_DATA_DIR"); dir != nullptr && *dir != '\0') {
    base = dir;
  } else if (medium == Medium::Memory && std::filesystem::is_directory("/dev/shm", ec)) {
    base = "/dev/shm";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  std::string pattern = (base / ("zindle-bench-" + name + "-XXXXXX")).string();
  // mkdtemp writes the unique letters over the X's in place, so pattern then holds the real path.
  // It creates the last folder only; the base must already exist.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
  path_ = pattern;
  engine::Application::SetPersistentDataPath(path_.string());
}

// The path goes back to the default, not to an earlier directory's, so two of these must not
// overlap. The error code keeps a failed removal from throwing out of the destructor.
BenchDirectory::~BenchDirectory() {
  engine::Application::SetPersistentDataPath("");
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zindle::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so anything left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  zindle::bench::PairingReporter reporter;
  // Calls ReportRuns as results arrive and Finalize at the end. A missed goal shows only in the
  // table; the exit status stays 0.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
