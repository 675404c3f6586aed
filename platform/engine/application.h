#pragma once
// What the game knows about the application it runs as: names, version, platform, the data
// directory, the frame-rate target and the quit request. Process-wide; safe from any thread.

#include <functional>
#include <string>
#include <vector>

#include "platform/signals/delegate.h"

namespace engine {

// The platforms the game tells apart. The game ships as an Android build, so that is what the
// application reports unless a test or tool says otherwise; the data directory does not depend on
// it (it is always chosen as persistentDataPath() says).
enum class RuntimePlatform {
  Android,
  IPhonePlayer,
  LinuxPlayer,
  LinuxEditor,
  OSXPlayer,
  OSXEditor,
  WindowsPlayer,
  WindowsEditor,
};

// The priority of background loading work. A setting only: scene and asset loads here take the
// same frames whatever it is.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// How the device reaches the internet, as the operating system reports it.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Application {
 public:
  // Defaults: product "Zindle", company "Zindle", version "0.1.0" (the build's version),
  // identifier "com.zindle.football" (the store package name), platform Android.
  static std::string productName();
  static void SetProductName(std::string name);
  static std::string companyName();
  static void SetCompanyName(std::string name);
  static std::string version();
  static void SetVersion(std::string version);
  static std::string identifier();
  static void SetIdentifier(std::string identifier);
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);

  // The directory the game keeps its files in, created (owner-only) when missing on every call.
  // Chosen once, then kept until SetPersistentDataPath or Reset:
  //   the directory given to SetPersistentDataPath (the app's --data DIR), made absolute;
  //   else $XDG_DATA_HOME/<product> when XDG_DATA_HOME is an absolute path;
  //   else $HOME/.local/share/<product> (the account's home when HOME is unset).
  // Characters a file name cannot hold are replaced by "_" in the product part. Throws
  // std::runtime_error naming the directory when it cannot be made or is not a directory.
  static std::string persistentDataPath();
  // An empty path returns to the default choice.
  static void SetPersistentDataPath(std::string dir);
  // The per-user data folder the default data directory is made in: $XDG_DATA_HOME when it is an
  // absolute path, else $HOME/.local/share. Nothing is created.
  static std::string userDataHome();

  // True for the whole life of a player build; the engine's player may clear it while tearing
  // down.
  static bool isPlaying();
  static void SetIsPlaying(bool playing);

  // Whether the game keeps running while it is not in front.
  static bool runInBackground();
  static void SetRunInBackground(bool run);

  // BelowNormal until set.
  static ThreadPriority backgroundLoadingPriority();
  static void SetBackgroundLoadingPriority(ThreadPriority priority);

  // The operating system's warning that the game is short of memory. Listeners are called on the
  // thread that raises it (the main thread), in the order they were added, each with the ones
  // present when the warning began; one removed meanwhile is not called, one that throws is
  // logged and the rest are still called. Remove by the same delegate (a member function bound to
  // its object, or a callable made with an owner and slot).
  using LowMemoryCallback = Delegate<void()>;
  static void AddLowMemoryListener(LowMemoryCallback listener);
  // Removes the latest subscription equal to listener; false when there is none.
  static bool RemoveLowMemoryListener(const LowMemoryCallback& listener);
  static int LowMemoryListenerCount();
  // Raises the warning, as the device would (tests, tools).
  static void SimulateLowMemory();

  // ReachableViaLocalAreaNetwork until set (tests and tools play a device that is offline).
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Asks the system to open a link. Nothing is launched here: the links are kept, in order, for
  // whoever wants to see what the game opened.
  static void OpenURL(const std::string& url);
  static std::vector<std::string> OpenedURLs();

  // The frame rate the game asks for; -1 (the default) means the platform's own choice.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Asks the application to quit. The first request raises the quit flag and calls the quit
  // handler (the engine's player sets one to end its run loop); later requests change nothing.
  static void Quit();
  static bool IsQuitRequested();
  // The handler is called outside the application's lock, so it may read the application.
  static void SetQuitHandler(std::function<void()> handler);

  // Sends the game's task to the background, as an Android activity is sent back: the process
  // keeps running and no quit is requested. Nothing moves here; the requests are only counted.
  static void MoveTaskToBack();
  static int MoveTaskToBackCount();

  // Back to the defaults: names, version, platform, no chosen data directory, playing, no quit
  // request and no handler, never sent to the background, and the run-time settings below. For
  // tests and for a fresh start between runs.
  static void Reset();
  // Back to the defaults for what the game itself sets while it runs: not running in the
  // background, BelowNormal background loading, no low-memory listeners, reachable by the local
  // network, no links opened. Names, the data directory, the quit state and the count of moves to
  // the background are kept.
  static void ResetRuntimeSettings();
};

}  // namespace engine
