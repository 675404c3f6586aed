#pragma once
// The engine's log. Messages go to stderr unless a sink is set; tests capture them with
// ScopedLogCapture. Safe from any thread: the sink is called outside the log's lock, so a sink may
// itself log.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error };

const char* ToString(LogType type);

class Log {
 public:
  using Sink = std::function<void(LogType, const std::string&)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Write(LogType type, const std::string& message);

  // Replaces the sink and answers the previous one (empty for the default stderr sink). An empty
  // sink returns to stderr.
  static Sink SetSink(Sink sink);
  // Back to stderr.
  static void ResetSink();
};

// Collects every message written while it lives and puts the previous sink back when it ends.
class ScopedLogCapture {
 public:
  struct Entry {
    LogType type;
    std::string message;
  };

  // With forward set, messages also reach the sink that was in place before.
  explicit ScopedLogCapture(bool forward = false);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<Entry> Entries() const;
  // How many messages of the type hold the text (all of them for an empty text).
  int Count(LogType type, const std::string& containing = "") const;
  bool Contains(const std::string& text) const;
  void Clear();

 private:
  struct Store;
  std::shared_ptr<Store> store_;
  Log::Sink previous_;
};

}  // namespace engine
