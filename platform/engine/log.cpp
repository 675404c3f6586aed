/*
 * Routes a log message either to one replaceable process-wide sink or, when none is set, to
 * stderr. The sink sits in a shared pointer behind one mutex, and writers copy that pointer before
 * calling through it. A scoped capture is itself such a sink: it swaps itself in, records into a
 * store with its own mutex, and swaps the earlier sink back when destroyed.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

std::mutex& SinkLock() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const Log::Sink>& SinkSlot() {
  static std::shared_ptr<const Log::Sink> sink;
  return sink;
}

void WriteToStderr(LogType type, const std::string& message) {
  std::fprintf(stderr, "[%s] %s\n", ToString(type), message.c_str());
}

}  // namespace

const char* ToString(LogType type) {
  switch (type) {
    case LogType::Info:
      return "Info";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
  }
  return "?";
}

void Log::Info(const std::string& message) { Write(LogType::Info, message); }
void Log::Warning(const std::string& message) { Write(LogType::Warning, message); }
void Log::Error(const std::string& message) { Write(LogType::Error, message); }

void Log::Write(LogType type, const std::string& message) {
  // This copy keeps the sink alive through the call below, even if another thread replaces it
  // meanwhile.
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(SinkLock());
    sink = SinkSlot();
  }
  if (sink && *sink) {
    (*sink)(type, message);
  } else {
    WriteToStderr(type, message);
  }
}

Log::Sink Log::SetSink(Sink sink) {
  std::shared_ptr<const Sink> fresh;
  if (sink) fresh = std::make_shared<const Sink>(std::move(sink));
  // Declared outside the locked block so that a replaced sink is destroyed only after the lock is
  // released; its destructor may then log without deadlocking.
  std::shared_ptr<const Sink> old;
  {
    std::lock_guard lock(SinkLock());
    old = std::exchange(SinkSlot(), std::move(fresh));
  }
  return old ? *old : Sink();
}

void Log::ResetSink() { SetSink(Sink()); }

struct ScopedLogCapture::Store {
  mutable std::mutex mutex;
  std::vector<Entry> entries;
};

ScopedLogCapture::ScopedLogCapture(bool forward) : store_(std::make_shared<Store>()) {
  // The lambda shares ownership of the store, so a call still running on another thread when the
  // capture ends writes into live memory.
  auto store = store_;
  auto previous = std::make_shared<Log::Sink>();
  previous_ = Log::SetSink([store, previous, forward](LogType type, const std::string& message) {
    {
      std::lock_guard lock(store->mutex);
      store->entries.push_back({type, message});
    }
    if (!forward) return;
    if (*previous) {
      (*previous)(type, message);
    } else {
      WriteToStderr(type, message);
    }
  });
  *previous = previous_;
}

// Nested captures must end in reverse order, because this restores what its own constructor found,
// whatever sink is set now.
ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<ScopedLogCapture::Entry> ScopedLogCapture::Entries() const {
  std::lock_guard lock(store_->mutex);
  return store_->entries;
}

int ScopedLogCapture::Count(LogType type, const std::string& containing) const {
  std::lock_guard lock(store_->mutex);
  int n = 0;
  for (const auto& e : store_->entries) {
    // Counts messages, not occurrences: "a a" adds one for "a".
    if (e.type == type && e.message.find(containing) != std::string::npos) ++n;
  }
  return n;
}

bool ScopedLogCapture::Contains(const std::string& text) const {
  std::lock_guard lock(store_->mutex);
  for (const auto& e : store_->entries) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

void ScopedLogCapture::Clear() {
  std::lock_guard lock(store_->mutex);
  store_->entries.clear();
}

}  // namespace engine
