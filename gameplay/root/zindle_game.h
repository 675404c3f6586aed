#pragma once
// The game's root: the framework root with the few objects that live for the whole run and that
// every part reaches without a scene reference (the event bus, the object pools, the feature
// hints' exclusion group), cached shortcuts to the main services, a timed callback, and the
// do-when-loaded queue that is released once the game has started with screen "Main".
//
// All of it is class-level. It is set up on first use: a bus, pools and a hint group, whose
// service registrations wait (AsService) until the root is initialised, and an empty queue. The
// reload reset puts everything back to that state and then runs DoOnReload and
// ClearCallbacksOnLoad, as every program start does.
//
// The service shortcuts look the service up while their cache is empty or holds a destroyed
// object; while the application is quitting they make no lookup and answer what the cache still
// holds alive.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "core/game/a_game.h"
#include "core/pools/game_object_pools.h"
#include "gameplay/ads/i_ads.h"
#include "gameplay/root/i_purchasing_manager.h"
#include "gameplay/root/mutual_exclusion_group.h"
#include "gameplay/save/callbacks_on_ready.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace zindle {

class GameVersion;
class ICurrencyManager;
class ScreenManager;
class WindowManager;

class ZindleGame : public AGame {
 public:
  using Action = std::function<void()>;

  static constexpr const char* kInstanceName = "[ZindleGame]";
  static constexpr const char* kStartedScreen = "Main";

  // The framework root as a ZindleGame; null when there is none (or it is another kind of root).
  static ZindleGame* Instance();
  // A new object "[ZindleGame]" holding the root component; waking makes it the root.
  static ZindleGame* CreateInstance();

  // ---- service shortcuts (null while not registered) ----
  static zindle::WindowManager* WindowMgr();
  static zindle::ScreenManager* ScreenMgr();
  static IPurchasingManager* Purchasing();
  static IAds* AdsManager();
  // The currency service lives above this layer: the lookup is made where its interface is known.
  // Only ICurrencyManager is accepted.
  template <class T = ICurrencyManager>
  static T* CurrencyMgr();

  // The root's game version; null without a root.
  static zindle::GameVersion* Version();

  // ---- class-level objects ----
  static zindle::EventAggregator* EventAggregator();
  // The bus while it can still take handlers and events: null without one, and once it is
  // disposed (during teardown components are destroyed after the bus).
  static zindle::EventAggregator* LiveEventAggregator();
  static GameObjectPools* SpawnPools();
  static MutualExclusionGroup* HintMutexGroup();

  // Registers the service under T once the root is initialised (at once when it already is) and
  // hands it back unchanged. An engine object destroyed before its turn is not registered.
  template <class T>
  static T* AsService(T* service);

  // Now when the root is initialised, else once it is.
  static void DoOnInitialized(Action callback);
  static bool IsInitialized();
  // Registrations and other actions waiting for Initialize.
  static std::size_t PendingOnInitializedCount();

  // The game's do-when-loaded queue: at once once the game has started, else queued by priority.
  static void DoWhenLoaded(CallbacksOnReady::Callback callback,
                           CallOrderPriority priority = CallOrderPriority::Standard);
  static void ExecuteCallbacksOnLoad();
  static void ClearCallbacksOnLoad();
  static bool IsLoaded();

  // New bus and pools (each through AsService); the hint group and the queue stay.
  static void DoOnReload();

  // Invokes the callback once waitDuration seconds of scaled frame time have passed, through a
  // routine on the root; at once, inside the call, for 0 or less. std::logic_error without a root.
  static void WaitAndInvoke(float waitDuration, Action callback);

  // Back to program start. Run by the reload reset, before DoOnReload and ClearCallbacksOnLoad.
  static void ResetClassState();

  // Before the first frame: starts the start routine.
  void Start() override;

 protected:
  bool UseDontDestroyOnLoad() const override { return true; }
  std::string GetNameForInstanceCreation() const override { return kInstanceName; }
  // Runs the waiting registrations in the order queued, then counts as initialised. One that
  // throws leaves the waiting list as it was and the root uninitialised, and reaches the caller.
  void Initialize() override;

 private:
  // Waits for the save data, a ready level flow (ILevelFlowReadiness), the window and screen
  // managers and the screen "Main", then releases the queue.
  engine::Routine StartRoutine();
  static engine::Routine WaitAndInvokeRoutine(float waitDuration, Action callback);

  static void EnsureClassSetUp();
  // AsService for the class-level objects: the waiting registration keeps its object alive, so a
  // bus or pool set replaced before the root is initialised is still valid when its turn comes.
  template <class T>
  static std::shared_ptr<T> AsOwnedService(std::shared_ptr<T> service);
  static void* CachedCurrencyMgr();
  static void CacheCurrencyMgr(void* service, std::shared_ptr<engine::LifeToken> token);

  static inline bool _classSetUp = false;
  static inline engine::Ref<zindle::WindowManager> _windowMgr;
  static inline engine::Ref<zindle::ScreenManager> _screenMgr;
  static inline void* _currencyMgr = nullptr;
  static inline std::shared_ptr<engine::LifeToken> _currencyMgrToken;
  static inline engine::Ref<IPurchasingManager> _purchasing;
  static inline engine::Ref<IAds> _adsManager;
  static inline std::shared_ptr<zindle::EventAggregator> _eventAggregator;
  static inline std::shared_ptr<GameObjectPools> _spawnPools;
  static inline std::shared_ptr<MutualExclusionGroup> _hintMutexGroup;
  static inline bool _isInitialized = false;
  static inline std::optional<std::vector<Action>> _callbacksOnInitialized;
  static inline std::unique_ptr<CallbacksOnReady> _callbacksOnReady;
};

template <class T>
T* ZindleGame::AsService(T* service) {
  EnsureClassSetUp();
  std::shared_ptr<engine::LifeToken> token = engine::detail::TokenOf(service);
  DoOnInitialized([service, token] {
    // A null service still goes to the registry, which refuses it.
    if (token != nullptr && !token->alive) return;
    AGame::RegisterService<T>(service);
  });
  return service;
}

template <class T>
std::shared_ptr<T> ZindleGame::AsOwnedService(std::shared_ptr<T> service) {
  DoOnInitialized([service] { AGame::RegisterService<T>(service.get()); });
  return service;
}

template <class T>
T* ZindleGame::CurrencyMgr() {
  static_assert(std::is_same_v<T, ICurrencyManager>, "the currency service is looked up as ICurrencyManager");
  if (!AGame::ApplicationIsQuitting() && CachedCurrencyMgr() == nullptr) {
    T* found = AGame::Service<T>();
    CacheCurrencyMgr(found, engine::detail::TokenOf(found));
  }
  return static_cast<T*>(CachedCurrencyMgr());
}

}  // namespace zindle
