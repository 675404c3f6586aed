#include "platform/engine/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace engine::files {

namespace {

// Only for unique temporary names; it never needs resetting.
std::atomic<unsigned long long> g_temp_counter{0};

constexpr std::string_view kTempMark = ".tmp-";

std::string TemporaryNameFor(const std::filesystem::path& path) {
  return path.string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
         std::to_string(g_temp_counter.fetch_add(1));
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The pid of a name made by TemporaryNameFor, or 0 for any other name.
pid_t WriterOf(std::string_view name) {
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view rest = name.substr(mark + kTempMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1))) return 0;
  long long value = 0;
  const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  if (ec != std::errc() || end != pid.data() + pid.size() || value <= 0 ||
      value > std::numeric_limits<pid_t>::max()) {
    return 0;
  }
  return static_cast<pid_t>(value);
}

// A process that exists but is not ours to signal is running all the same.
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

[[noreturn]] void Fail(int err, const char* op, const std::filesystem::path& path, const char* step) {
  throw std::system_error(err, std::generic_category(),
                          std::string("[files] ") + op + "('" + path.string() + "') - " + step);
}

// Closes on every path out, so a throw in the middle leaks no descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Close reports errors (a delayed write failure on some file systems), so it is checked.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd);
  }

 private:
  int fd_;
};

bool WriteAllTo(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  auto dir = path.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::atomic<unsigned long long> g_folder_syncs{0};
thread_local FolderSyncBatch* t_batch = nullptr;

// The spares, by target. A spare holds what its target held before the swap that made it one;
// until a folder sync after that swap has returned, the disk may still name it the target, so it
// is not written into before.
class Spares {
 public:
  Spares() = default;
  // A forked child's own list; the parent's stays reachable, never used.
  explicit Spares(Spares* parents) : parents_(parents) {}

  // The spare of `target` that may be written into, taken out of the list; empty when none.
  std::string Take(const std::string& target) {
    const std::lock_guard lock(lock_);
    const auto it = spares_.find(target);
    if (it == spares_.end() || !it->second.durable) return {};
    std::string path = std::move(it->second.path);
    spares_.erase(it);
    return path;
  }
  // `path` now holds what `target` held; a target keeps one spare, the one it had first.
  void Put(const std::string& target, std::string path) {
    {
      const std::lock_guard lock(lock_);
      auto [it, added] = spares_.try_emplace(target);
      if (added) {
        it->second.path = std::move(path);
        it->second.swap = ++swaps_;
        it->second.folder = FolderOf(target).string();
        return;
      }
    }
    ::unlink(path.c_str());
  }
  // The number of the last swap made; a folder sync begun after it covers it.
  unsigned long long LastSwap() {
    const std::lock_guard lock(lock_);
    return swaps_;
  }
  void SyncedUpTo(const std::filesystem::path& folder, unsigned long long swap) {
    const std::string name = folder.string();
    const std::lock_guard lock(lock_);
    for (auto& [target, spare] : spares_) {
      if (spare.swap <= swap && spare.folder == name) spare.durable = true;
    }
  }
  void Drop(const std::string& target) {
    const std::lock_guard lock(lock_);
    const auto it = spares_.find(target);
    if (it == spares_.end()) return;
    ::unlink(it->second.path.c_str());
    spares_.erase(it);
  }
  void DropAll() {
    const std::lock_guard lock(lock_);
    for (const auto& [target, spare] : spares_) ::unlink(spare.path.c_str());
    spares_.clear();
  }

 private:
  struct Spare {
    std::string path;
    std::string folder;
    unsigned long long swap = 0;
    bool durable = false;
  };
  std::mutex lock_;
  std::unordered_map<std::string, Spare> spares_;
  unsigned long long swaps_ = 0;
  Spares* parents_ = nullptr;
};

// Never destroyed: a write on a thread that outlives main may still reach it. A forked child
// starts with none: its parent's spares are the parent's to write into and remove.
std::atomic<Spares*> g_spares{nullptr};

Spares& TheSpares() {
  static const bool hooked = [] {
    g_spares.store(new Spares);
    std::atexit([] { g_spares.load()->DropAll(); });
    ::pthread_atfork(nullptr, nullptr, [] { g_spares.store(new Spares(g_spares.load())); });
    return true;
  }();
  (void)hooked;
  return *g_spares.load();
}

// Makes the rename itself durable. The new content is already in place when this runs, so a
// failure here does not undo the write; it is reported but not thrown.
void SyncFolder(const std::filesystem::path& path) {
  const auto dir = FolderOf(path);
  g_folder_syncs.fetch_add(1);
  const unsigned long long swap = TheSpares().LastSwap();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Fd guard(fd);
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot sync a folder at all; that is not worth a warning.
    if (errno != EINVAL && errno != EROFS) {
      std::fprintf(stderr, "[files] WriteAtomic('%s') - folder sync failed: %s\n", path.c_str(),
                   std::generic_category().message(errno).c_str());
    }
    return;
  }
  TheSpares().SyncedUpTo(dir, swap);
}

// The spare of `target` opened for writing, when it may be written into; else it is removed.
// `size` is what it holds.
int OpenSpare(const std::string& target, std::string& spare, off_t& size) {
  spare = TheSpares().Take(target);
  if (spare.empty()) return -1;
  const int fd = ::open(spare.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
      (st.st_mode & 07777) == 0600) {
    size = st.st_size;
    return fd;
  }
  if (fd >= 0) ::close(fd);
  ::unlink(spare.c_str());
  spare.clear();
  return -1;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t held) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += static_cast<std::size_t>(n);
  }
  return held <= static_cast<off_t>(bytes.size()) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

// Swaps the temporary with the target when the target is a plain file, so that the replaced
// file is kept, not freed. False when it could not be swapped (the caller renames instead).
bool SwapIn(const std::string& temp, const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0;
}

}  // namespace

void WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
  const std::string target = path.string();
  std::string temp;
  off_t held = 0;
  int raw = OpenSpare(target, temp, held);
  const bool reused = raw >= 0;
  if (!reused) {
    temp = TemporaryNameFor(path);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (raw < 0) Fail(errno, "WriteAtomic", path, "cannot create the temporary file");
  }
  Fd fd(raw);

  auto abandon = [&](int err, const char* step) {
    if (fd.get() >= 0) fd.Close();
    ::unlink(temp.c_str());
    Fail(err, "WriteAtomic", path, step);
  };

  if (!(reused ? WriteAllAt(fd.get(), bytes, held) : WriteAllTo(fd.get(), bytes))) abandon(errno, "write failed");
  while (::fsync(fd.get()) != 0) {
    if (errno != EINTR) abandon(errno, "flush to disk failed");
  }
  if (fd.Close() != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail(err, "WriteAtomic", path, "close failed");
  }
  if (SwapIn(temp, path)) {
    TheSpares().Put(target, std::move(temp));
  } else if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail(err, "WriteAtomic", path, "cannot replace the file");
  }
  if (t_batch == nullptr) {
    SyncFolder(path);
    return;
  }
  // One written path stands for its folder.
  const auto folder = FolderOf(path);
  auto& written = t_batch->written_;
  if (std::none_of(written.begin(), written.end(), [&](const auto& p) { return FolderOf(p) == folder; })) {
    written.push_back(path);
  }
}

FolderSyncBatch::FolderSyncBatch() : outer_(t_batch) {
  if (outer_ == nullptr) t_batch = this;
}

FolderSyncBatch::~FolderSyncBatch() {
  if (outer_ != nullptr) return;
  t_batch = nullptr;
  for (const auto& path : written_) SyncFolder(path);
}

unsigned long long FolderSyncCount() { return g_folder_syncs.load(); }

std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> removed;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return removed;
  const pid_t self = ::getpid();
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::filesystem::path& path = it->path();
    const pid_t writer = WriterOf(path.filename().string());
    if (writer == 0 || writer == self || IsRunning(writer)) continue;
    // A folder of that name is not ours: only plain files are taken.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(path);
  }
  return removed;
}

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
  const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (raw < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(errno, "ReadAll", path, "cannot open");
  }
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail(errno, "ReadAll", path, "cannot inspect");
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, "ReadAll", path, "cannot read");

  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "ReadAll", path, "read failed");
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

bool HoldsExactly(const std::filesystem::path& path, std::string_view bytes) {
  // Non-blocking, so a pipe put in the file's place cannot hold the caller up; it is no file.
  const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (raw < 0) return false;
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::uintmax_t>(st.st_size) != bytes.size()) return false;
  char buffer[16 * 1024];
  std::size_t at = 0;
  for (;;) {
    // One byte more than is left, so content grown since the size was read shows.
    const std::size_t left = bytes.size() - at;
    const std::size_t want = left < sizeof buffer ? left + 1 : sizeof buffer;
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return at == bytes.size();
    const auto got = static_cast<std::size_t>(n);
    if (got > left || bytes.compare(at, got, std::string_view(buffer, got)) != 0) return false;
    at += got;
  }
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto bytes = ReadAll(from);
  if (!bytes) Fail(ENOENT, "Copy", from, "no file to copy");
  WriteAtomic(to, *bytes);
}

void ReleaseSpares() { TheSpares().DropAll(); }

bool Remove(const std::filesystem::path& path) {
  TheSpares().Drop(path.string());
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  Fail(errno, "Remove", path, "cannot remove");
}

std::string CleanForPath(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
      c = '_';
    }
  }
  if (out == "." || out == "..") out.assign(out.size(), '_');
  return out;
}

}  // namespace engine::files
