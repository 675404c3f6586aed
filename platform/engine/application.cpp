/*
 * Holds the process-wide application settings and events in one state object behind one mutex. The
 * accessors lock, copy a value in or out and unlock, while listeners and the quit handler are
 * called with the lock released, so they may call back in. The data directory is worked out on
 * first request, then kept and created when absent. Opening a URL or moving to the back is only
 * recorded and logged.
 */
#include "platform/engine/application.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

// Shared between the registered list and any delivery in progress, so a listener outlives its
// removal while it is being called. The flag is read and written under Lock(); the listener is set
// before the entry is published and not changed afterwards.
struct LowMemoryEntry {
  Application::LowMemoryCallback listener;
  bool removed = false;
};

// What the game sets while it runs; Reset and ResetRuntimeSettings both make a fresh one.
struct RuntimeSettings {
  bool runInBackground = false;
  ThreadPriority backgroundLoadingPriority = ThreadPriority::BelowNormal;
  std::vector<std::shared_ptr<LowMemoryEntry>> lowMemoryListeners;
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::vector<std::string> openedURLs;
};

struct AppState {
  std::string productName = "Zindle";
  std::string companyName = "Zindle";
  std::string version = "0.1.0";
  std::string identifier = "com.zindle.football";
  RuntimePlatform platform = RuntimePlatform::Android;
  // The folder the caller asked for, already normalised; empty means the default one.
  std::string explicitDataPath;
  // The folder in use, empty until persistentDataPath() first resolves it. While it is set, a new
  // product name does not move the data.
  std::string chosenDataPath;
  bool isPlaying = true;
  RuntimeSettings runtime;
  int targetFrameRate = -1;
  bool quitRequested = false;
  int movedToBack = 0;
  std::function<void()> quitHandler;
};

// Not recursive: code that runs while holding it must not call an Application function that locks.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}

// The reference is only for use while Lock() is held.
AppState& State() {
  static AppState s;
  return s;
}

// A product name becomes one folder name: nothing in it may climb out of the parent or split it.
std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  // Holds the strings that pw points to, so it must live until the directory has been copied into
  // the result.
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found has to be tested as well.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  throw std::runtime_error(
      "[Application] persistentDataPath - no home directory (HOME is unset) and no data directory "
      "was given");
}

std::filesystem::path DefaultDataPath(const std::string& product) {
  const std::filesystem::path base = Application::userDataHome();
  const std::string folder = files::CleanForPath(product);
  // A name with nothing left after cleaning puts the data straight into the base folder.
  return folder.empty() ? base : base / folder;
}

std::string Normalised(const std::filesystem::path& p) {
  // Works on the text alone, without resolving symbolic links: "/data/a/../b/" becomes "/data/b".
  auto n = std::filesystem::absolute(p).lexically_normal();
  std::string s = n.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// mkdir -p, with the folders it makes readable by the owner only: saves and the device
// identifier live here.
void EnsureDirectory(const std::string& dir) {
  // Grows one component at a time: for "/data/zindle" it tries "/", "/data" and "/data/zindle".
  // Folders that already exist keep their permissions.
  std::filesystem::path built;
  for (const auto& part : std::filesystem::path(dir)) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) == 0) continue;
    // Saved at once, because the stat call below may overwrite errno.
    const int err = errno;
    struct stat st {};
    // Trying mkdir first and accepting an existing folder also copes with another process creating
    // it meanwhile. stat follows links, so a link to a directory will do.
    if (err == EEXIST && ::stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // EEXIST gets here when the name is taken by something other than a directory, or cannot be
    // examined, and is reported as ENOTDIR.
    throw std::system_error(err == EEXIST ? ENOTDIR : err, std::generic_category(),
                            "[Application] persistentDataPath - cannot create the data directory '" + dir +
                                "' (at '" + built.string() + "')");
  }
}

}  // namespace

std::string Application::productName() {
  std::lock_guard lock(Lock());
  return State().productName;
}

void Application::SetProductName(std::string name) {
  std::lock_guard lock(Lock());
  State().productName = std::move(name);
}

std::string Application::companyName() {
  std::lock_guard lock(Lock());
  return State().companyName;
}

void Application::SetCompanyName(std::string name) {
  std::lock_guard lock(Lock());
  State().companyName = std::move(name);
}

std::string Application::version() {
  std::lock_guard lock(Lock());
  return State().version;
}

void Application::SetVersion(std::string version) {
  std::lock_guard lock(Lock());
  State().version = std::move(version);
}

std::string Application::identifier() {
  std::lock_guard lock(Lock());
  return State().identifier;
}

void Application::SetIdentifier(std::string identifier) {
  std::lock_guard lock(Lock());
  State().identifier = std::move(identifier);
}

RuntimePlatform Application::platform() {
  std::lock_guard lock(Lock());
  return State().platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
  std::lock_guard lock(Lock());
  State().platform = platform;
}

// Takes no lock and must stay that way: persistentDataPath() reaches it through DefaultDataPath()
// with the mutex already held.
std::string Application::userDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the base-directory convention and are ignored.
  if (xdg != nullptr && *xdg == '/') return xdg;
  return (std::filesystem::path(HomeDirectory()) / ".local" / "share").string();
}

// The path is settled by the first call and stays until SetPersistentDataPath() or Reset() clears
// it. Throws when no home directory can be found or a folder cannot be made.
std::string Application::persistentDataPath() {
  std::lock_guard lock(Lock());
  auto& s = State();
  if (s.chosenDataPath.empty()) {
    s.chosenDataPath = s.explicitDataPath.empty() ? Normalised(DefaultDataPath(s.productName))
                                                  : Normalised(s.explicitDataPath);
  }
  // Made again when something removed it since the last call.
  EnsureDirectory(s.chosenDataPath);
  return s.chosenDataPath;
}

void Application::SetPersistentDataPath(std::string dir) {
  std::lock_guard lock(Lock());
  auto& s = State();
  // Resolved against the working directory now, so a later change of it moves nothing.
  s.explicitDataPath = dir.empty() ? std::string() : Normalised(dir);
  // Forgets the path in use, so the next persistentDataPath() resolves again; an empty dir thereby
  // returns to the default.
  s.chosenDataPath.clear();
}

bool Application::isPlaying() {
  std::lock_guard lock(Lock());
  return State().isPlaying;
}

void Application::SetIsPlaying(bool playing) {
  std::lock_guard lock(Lock());
  State().isPlaying = playing;
}

bool Application::runInBackground() {
  std::lock_guard lock(Lock());
  return State().runtime.runInBackground;
}

void Application::SetRunInBackground(bool run) {
  std::lock_guard lock(Lock());
  State().runtime.runInBackground = run;
}

ThreadPriority Application::backgroundLoadingPriority() {
  std::lock_guard lock(Lock());
  return State().runtime.backgroundLoadingPriority;
}

void Application::SetBackgroundLoadingPriority(ThreadPriority priority) {
  std::lock_guard lock(Lock());
  State().runtime.backgroundLoadingPriority = priority;
}

// An empty callback is ignored. Duplicates are kept, so a listener added twice is called twice per
// warning and needs two removals.
void Application::AddLowMemoryListener(LowMemoryCallback listener) {
  if (!listener) return;
  auto entry = std::make_shared<LowMemoryEntry>();
  entry->listener = std::move(listener);
  std::lock_guard lock(Lock());
  State().runtime.lowMemoryListeners.push_back(std::move(entry));
}

bool Application::RemoveLowMemoryListener(const LowMemoryCallback& listener) {
  std::shared_ptr<LowMemoryEntry> dropped;
  {
    std::lock_guard lock(Lock());
    auto& list = State().runtime.lowMemoryListeners;
    // Searches from the newest, so of several equal listeners the last one added goes first, and
    // only one goes per call.
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i]->listener == listener) {
        // Flagged, so a warning being delivered right now skips it.
        list[i]->removed = true;
        dropped = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  // The listener (and what it captured) goes outside the lock, unless a delivery still holds it.
  return dropped != nullptr;
}

int Application::LowMemoryListenerCount() {
  std::lock_guard lock(Lock());
  return static_cast<int>(State().runtime.lowMemoryListeners.size());
}

// Delivers to a snapshot of the list, in the order of adding. A listener added during delivery
// waits for the next warning; one removed is skipped unless its call has already begun.
void Application::SimulateLowMemory() {
  std::vector<std::shared_ptr<LowMemoryEntry>> listeners;
  {
    std::lock_guard lock(Lock());
    listeners = State().runtime.lowMemoryListeners;
  }
  // Called outside the lock: a listener may add or remove listeners, or read the application.
  for (const auto& entry : listeners) {
    bool removed = false;
    {
      std::lock_guard lock(Lock());
      // Read again just before each call, since an earlier listener or another thread may have
      // removed this one after the snapshot.
      removed = entry->removed;
    }
    if (removed) continue;
    // A throwing listener is logged and the remaining ones still get the warning.
    try {
      entry->listener();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Application] lowMemory - a listener threw: ") + e.what());
    } catch (...) {
      Log::Error("[Application] lowMemory - a listener threw");
    }
  }
}

NetworkReachability Application::internetReachability() {
  std::lock_guard lock(Lock());
  return State().runtime.internetReachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
  std::lock_guard lock(Lock());
  State().runtime.internetReachability = reachability;
}

void Application::OpenURL(const std::string& url) {
  {
    std::lock_guard lock(Lock());
    State().runtime.openedURLs.push_back(url);
  }
  Log::Info("[Application] OpenURL " + url);
}

std::vector<std::string> Application::OpenedURLs() {
  std::lock_guard lock(Lock());
  return State().runtime.openedURLs;
}

int Application::targetFrameRate() {
  std::lock_guard lock(Lock());
  return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
  std::lock_guard lock(Lock());
  State().targetFrameRate = fps;
}

// Only the first request runs the handler; later ones return early until Reset() clears the flag.
// A handler set after that first request is therefore not called for it.
void Application::Quit() {
  std::function<void()> handler;
  {
    std::lock_guard lock(Lock());
    auto& s = State();
    if (s.quitRequested) return;
    s.quitRequested = true;
    // A copy, so the handler can be called without the lock and may even replace itself through
    // SetQuitHandler().
    handler = s.quitHandler;
  }
  if (handler) handler();
}

bool Application::IsQuitRequested() {
  std::lock_guard lock(Lock());
  return State().quitRequested;
}

// The replaced handler (and whatever it captured) is destroyed after the lock is released.
void Application::SetQuitHandler(std::function<void()> handler) {
  std::lock_guard lock(Lock());
  std::swap(State().quitHandler, handler);
}

void Application::MoveTaskToBack() {
  {
    std::lock_guard lock(Lock());
    ++State().movedToBack;
  }
  Log::Info("[Application] MoveTaskToBack");
}

int Application::MoveTaskToBackCount() {
  std::lock_guard lock(Lock());
  return State().movedToBack;
}

// The old state is destroyed after the lock is released: listeners may hold anything.
void Application::Reset() {
  AppState fresh;
  std::lock_guard lock(Lock());
  // A delivery in progress works on its own snapshot, so swapping the list alone would not stop
  // it; the flags do.
  for (const auto& entry : State().runtime.lowMemoryListeners) entry->removed = true;
  std::swap(State(), fresh);
}

// Narrower than Reset(): names, version, platform, data path, frame rate, quit state and the
// move-to-back count are kept.
void Application::ResetRuntimeSettings() {
  // Declared before the lock so that it is destroyed after it. Following the swap it holds the old
  // listeners, whose destructors may call back into Application.
  RuntimeSettings fresh;
  std::lock_guard lock(Lock());
  auto& runtime = State().runtime;
  // A warning being delivered now stops calling the listeners that were dropped.
  for (const auto& entry : runtime.lowMemoryListeners) entry->removed = true;
  std::swap(runtime, fresh);
}

}  // namespace engine
