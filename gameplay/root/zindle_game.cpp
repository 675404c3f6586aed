/*
 * Builds the class-level objects on first use and takes callers' actions through two separate
 * queues. Actions that need the root, the service registrations among them, collect in
 * `_callbacksOnInitialized` until Initialize runs them; do-when-loaded actions go to
 * `_callbacksOnReady`, which StartRoutine releases after its conditions were met one after
 * another. Since this state is static, it can be used before a root exists and stays until
 * ResetClassState drops it.
 */
#include "gameplay/root/zindle_game.h"

#include <stdexcept>
#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/i_level_flow_readiness.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "view/screens/screen_manager.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {
// The class-level state first goes back to program start; the two reload methods then run on it
// as at every program start.
const bool kResetZindleGame =
    DomainReloadHandler::RegisterClearOnReload("ZindleGame", [] { ZindleGame::ResetClassState(); });
const bool kDoOnReload =
    DomainReloadHandler::RegisterExecuteOnReload("ZindleGame::DoOnReload", [] { ZindleGame::DoOnReload(); });
const bool kClearCallbacksOnLoad = DomainReloadHandler::RegisterExecuteOnReload(
    "ZindleGame::ClearCallbacksOnLoad", [] { ZindleGame::ClearCallbacksOnLoad(); });
}  // namespace

void ZindleGame::ResetClassState() {
  // With the flag down, the next call to EnsureClassSetUp builds a new set; registrations still
  // waiting are dropped with their list below.
  _classSetUp = false;
  _windowMgr.Reset();
  _screenMgr.Reset();
  _currencyMgr = nullptr;
  _currencyMgrToken.reset();
  _purchasing.Reset();
  _adsManager.Reset();
  _isInitialized = false;
  _callbacksOnInitialized.reset();
  _callbacksOnReady.reset();
  _hintMutexGroup.reset();
  _spawnPools.reset();
  _eventAggregator.reset();
}

void ZindleGame::EnsureClassSetUp() {
  if (_classSetUp) return;
  // Set before anything is built: AsOwnedService goes through DoOnInitialized, which calls this
  // method again and would otherwise recurse without end.
  _classSetUp = true;
  _eventAggregator = AsOwnedService(std::make_shared<zindle::EventAggregator>());
  _spawnPools = AsOwnedService(std::make_shared<GameObjectPools>());
  _hintMutexGroup = AsOwnedService(std::make_shared<MutualExclusionGroup>());
  _callbacksOnReady = std::make_unique<CallbacksOnReady>();
}

ZindleGame* ZindleGame::Instance() { return dynamic_cast<ZindleGame*>(AGame::Instance()); }

ZindleGame* ZindleGame::CreateInstance() {
  return engine::GameObject::Create(kInstanceName)->AddComponent<ZindleGame>();
}

WindowManager* ZindleGame::WindowMgr() {
  if (!AGame::ApplicationIsQuitting() && _windowMgr.Get() == nullptr)
    _windowMgr = AGame::Service<WindowManager>();
  return _windowMgr.Get();
}

ScreenManager* ZindleGame::ScreenMgr() {
  if (!AGame::ApplicationIsQuitting() && _screenMgr.Get() == nullptr)
    _screenMgr = AGame::Service<ScreenManager>();
  return _screenMgr.Get();
}

IPurchasingManager* ZindleGame::Purchasing() {
  if (!AGame::ApplicationIsQuitting() && _purchasing.Get() == nullptr) {
    _purchasing = AGame::Service<IPurchasingManager>();
  }
  return _purchasing.Get();
}

IAds* ZindleGame::AdsManager() {
  if (!AGame::ApplicationIsQuitting() && _adsManager.Get() == nullptr) _adsManager = AGame::Service<IAds>();
  return _adsManager.Get();
}

// The address is untyped and CurrencyMgr casts it straight back to ICurrencyManager, so it must
// have been cached from a pointer of exactly that type.
void* ZindleGame::CachedCurrencyMgr() {
  // A destroyed service must not be handed out through a stale address.
  return _currencyMgrToken != nullptr && _currencyMgrToken->alive ? _currencyMgr : nullptr;
}

void ZindleGame::CacheCurrencyMgr(void* service, std::shared_ptr<engine::LifeToken> token) {
  _currencyMgr = service;
  // A service without a token reads as an empty cache, because CachedCurrencyMgr needs a live
  // token to hand out the address.
  _currencyMgrToken = service != nullptr ? std::move(token) : nullptr;
}

GameVersion* ZindleGame::Version() {
  AGame* root = AGame::Instance();
  return root != nullptr ? root->GameVersion.Get() : nullptr;
}

EventAggregator* ZindleGame::EventAggregator() {
  EnsureClassSetUp();
  return _eventAggregator.get();
}

EventAggregator* ZindleGame::LiveEventAggregator() {
  zindle::EventAggregator* bus = EventAggregator();
  return bus != nullptr && !bus->IsDisposed() ? bus : nullptr;
}

GameObjectPools* ZindleGame::SpawnPools() {
  EnsureClassSetUp();
  return _spawnPools.get();
}

MutualExclusionGroup* ZindleGame::HintMutexGroup() {
  EnsureClassSetUp();
  return _hintMutexGroup.get();
}

void ZindleGame::DoOnInitialized(Action callback) {
  EnsureClassSetUp();
  if (_isInitialized) {
    if (callback) callback();
    return;
  }
  // The list exists only while something waits; Initialize drops it whole.
  if (!_callbacksOnInitialized) _callbacksOnInitialized.emplace();
  _callbacksOnInitialized->push_back(std::move(callback));
}

bool ZindleGame::IsInitialized() { return _isInitialized; }

// During Initialize this still counts the actions that have already run, as the list is dropped
// only after the last one.
std::size_t ZindleGame::PendingOnInitializedCount() {
  return _callbacksOnInitialized ? _callbacksOnInitialized->size() : 0;
}

void ZindleGame::Initialize() {
  AGame::Initialize();
  EnsureClassSetUp();
  if (_callbacksOnInitialized) {
    // By index: an action may queue another one, which then runs in this walk. The list is only
    // dropped once every action has run, so one that throws leaves it as it was.
    for (std::size_t i = 0; i < _callbacksOnInitialized->size(); ++i) {
      // Copied out of the list, because an action that queues another may make the vector
      // reallocate while it runs. With A and B waiting and A queueing C, the order is A, B, C.
      const Action action = (*_callbacksOnInitialized)[i];
      if (action) action();
    }
    _callbacksOnInitialized.reset();
  }
  // Raised only after the walk, so an action queued from inside it joins the end of the list
  // instead of running ahead of those still waiting.
  _isInitialized = true;
}

void ZindleGame::DoWhenLoaded(CallbacksOnReady::Callback callback, CallOrderPriority priority) {
  EnsureClassSetUp();
  _callbacksOnReady->DoWhenReady(std::move(callback), priority);
}

void ZindleGame::ExecuteCallbacksOnLoad() {
  EnsureClassSetUp();
  _callbacksOnReady->SetReady(true);
}

void ZindleGame::ClearCallbacksOnLoad() {
  EnsureClassSetUp();
  _callbacksOnReady->Clear();
}

// Does not set the class up: before first use there is no queue, which reads as not loaded.
bool ZindleGame::IsLoaded() { return _callbacksOnReady != nullptr && _callbacksOnReady->IsReady(); }

void ZindleGame::DoOnReload() {
  // Right after a reset this builds a first bus and pools, which the next lines replace. Their
  // registrations stay queued ahead of the new ones, so five are then waiting: two buses, two pool
  // sets and the hint group.
  EnsureClassSetUp();
  _eventAggregator = AsOwnedService(std::make_shared<zindle::EventAggregator>());
  _spawnPools = AsOwnedService(std::make_shared<GameObjectPools>());
}

void ZindleGame::WaitAndInvoke(float waitDuration, Action callback) {
  ZindleGame* root = Instance();
  if (root == nullptr) throw std::logic_error("[ZindleGame] WaitAndInvoke() - there is no game root");
  root->StartCoroutine(WaitAndInvokeRoutine(waitDuration, std::move(callback)));
}

// The parameters are taken by value so that the suspended routine owns them; references could
// dangle after the caller returns.
engine::Routine ZindleGame::WaitAndInvokeRoutine(float waitDuration, Action callback) {
  float counter = 0.0f;
  while (counter < waitDuration) {
    co_await engine::NextFrame{};
    // Added after the wait, so the frame of the call itself does not count, and the callback comes
    // on the first frame that reaches the duration. For 0.1 s at 0.04 s a frame the sum goes 0.04,
    // 0.08, 0.12, and it runs on the third.
    counter += engine::Time::deltaTime();
  }
  if (callback) callback();
}

void ZindleGame::Start() { StartCoroutine(StartRoutine()); }

engine::Routine ZindleGame::StartRoutine() {
  while (!SaveData::IsLoaded()) co_await engine::NextFrame{};
  while (true) {
    // Looked up anew each frame, since the level manager may register late or be destroyed between
    // two frames; no pointer is kept across the wait.
    const auto* levels = AGame::Service<ILevelFlowReadiness>();
    if (levels != nullptr && levels->IsLevelFlowReady()) break;
    co_await engine::NextFrame{};
  }
  while (WindowMgr() == nullptr) co_await engine::NextFrame{};
  while (ScreenMgr() == nullptr) co_await engine::NextFrame{};
  while (true) {
    // The screen manager may go meanwhile; then this waits for its successor.
    const ScreenManager* screens = ScreenMgr();
    if (screens != nullptr && screens->CurrentScreenID() == std::optional<std::string>(kStartedScreen)) break;
    co_await engine::NextFrame{};
  }
  // Reached only once the started screen is current; from here on DoWhenLoaded no longer has to
  // queue.
  ExecuteCallbacksOnLoad();
}

}  // namespace zindle
