/*
 * Keeps one current root with a table of services keyed by type, and passes update, pause, quit
 * and end-of-frame calls on to the services that implement the matching interface. The static
 * registry calls go to the current root; without one, or once quitting is set, lookups give null
 * or false. Registering stores an entry and hooks its handlers into the fan-out lists, and
 * unregistering undoes both. List items carry their own life token, so a walk drops a destroyed
 * object instead of calling it. End-of-frame calls come from a coroutine that runs while some
 * handler has them enabled.
 */
#include "core/game/a_game.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"

namespace zindle {

engine::Ref<AGame> AGame::_instance;
bool AGame::_applicationIsQuitting = false;

namespace {
// The constant exists for its initializer, which hands the reset to the reload handler during
// static initialization.
const bool kResetRoot = DomainReloadHandler::RegisterClearOnReload("AGame", [] { AGame::ResetClassState(); });

// Takes out one item, not all: a service registered under two types sits twice in the update list,
// and unregistering one type leaves it one call per frame.
template <class L>
void RemoveFirst(L& list, const void* identity) {
  // A dead entry never matches: its address may already belong to a new object.
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const auto& h) { return h.identity == identity && h.Alive(); });
  if (it != list.end()) list.erase(it);
}
}  // namespace

void AGame::ResetClassState() {
  _instance.Reset();
  _applicationIsQuitting = false;
}

// Makes the root reachable from construction on, before its Awake; constructing another root
// replaces it as the current one.
AGame::AGame() { RegisterInstance(this); }

AGame::~AGame() = default;

AGame* AGame::Instance() { return _instance.Get(); }

bool AGame::ApplicationIsQuitting() { return _applicationIsQuitting; }

void AGame::ThrowNullService() { throw std::invalid_argument("[AGame] RegisterService<>() - Service is null"); }

void* AGame::Service(const ServiceType& type) {
  if (_applicationIsQuitting) return nullptr;
  AGame* root = _instance.Get();
  return root != nullptr ? root->GetService(type) : nullptr;
}

glm::vec3 AGame::TransformPositionToUISpace(const glm::vec3& worldPosition, const engine::Camera* worldCamera,
                                            const engine::Canvas* canvas) {
  glm::vec3 screen = worldCamera->WorldToScreenPoint(worldPosition);
  // Only x and y survive from the first projection: a screen point (400, 300, 12) with a canvas z
  // of 100 becomes (400, 300, 100), which is also the result when the canvas has no camera.
  screen.z = canvas->GetTransform()->localPosition().z;
  const engine::Camera* uiCamera = canvas->worldCamera();
  return uiCamera != nullptr ? uiCamera->ScreenToWorldPoint(screen) : screen;
}

void AGame::RegisterService(const ServiceType& type, engine::Object* service) {
  if (_applicationIsQuitting) return;
  // Null throws even when there is no root, but is ignored while quitting because that test comes
  // first.
  if (service == nullptr) ThrowNullService();
  // Without a root the service is dropped, not queued, so the caller has to register it again
  // later.
  if (AGame* root = _instance.Get()) root->RegisterGameService(type, service);
}

void* AGame::UnregisterService(const ServiceType& type) {
  if (_applicationIsQuitting) return nullptr;
  AGame* root = _instance.Get();
  return root != nullptr ? root->UnregisterGameService(type) : nullptr;
}

bool AGame::UnregisterService(const ServiceType& type, engine::Object* service) {
  if (_applicationIsQuitting) return false;
  AGame* root = _instance.Get();
  return root != nullptr && root->UnregisterGameService(type, service);
}

bool AGame::IsServiceRegistered(std::type_index type) {
  if (_applicationIsQuitting) return false;
  AGame* root = _instance.Get();
  return root != nullptr && root->IsGameServiceRegistered(type);
}

bool AGame::IsServiceRegisteredWith(const ServiceType& type, engine::Object* service) {
  if (_applicationIsQuitting) return false;
  AGame* root = _instance.Get();
  return root != nullptr && root->IsGameServiceRegisteredWith(type, service);
}

void AGame::OnServiceRegistered(std::type_index, void*) {}
void AGame::OnServiceUnregistered(std::type_index, void*) {}

// Null can also mean that the entry is there but its object is dead or not of the key's type.
void* AGame::GetService(const ServiceType& type) const {
  auto it = _services.find(type.Index());
  if (it == _services.end() || !it->second.Alive()) return nullptr;
  return it->second.typed;
}

// The cast result is not checked: an object of another type is stored with a null typed pointer,
// so the type counts as registered while GetService returns null.
void AGame::RegisterGameService(const ServiceType& type, engine::Object* service) {
  RegisterEntry(type.Index(), MakeEntry(service, type.Cast(service)));
}

void* AGame::UnregisterGameService(const ServiceType& type) {
  void* found = GetService(type);
  if (found == nullptr) return nullptr;
  RemoveEntry(type.Index());
  return found;
}

bool AGame::UnregisterGameService(const ServiceType& type, engine::Object* service) {
  if (service == nullptr) return false;
  auto it = _services.find(type.Index());
  if (it == _services.end() || !it->second.Alive() || it->second.typed == nullptr) return false;
  // Compares identities because, with multiple inheritance, typed and service can be different
  // addresses of one object. A service already replaced under this key fails here and leaves its
  // successor in place.
  if (it->second.identity != IdentityOf(service)) return false;
  return RemoveEntry(type.Index());
}

bool AGame::IsGameServiceRegistered(std::type_index type) const {
  auto it = _services.find(type);
  return it != _services.end() && it->second.Alive();
}

bool AGame::IsGameServiceRegisteredWith(const ServiceType& type, engine::Object* service) const {
  auto it = _services.find(type.Index());
  return service != nullptr && it != _services.end() && it->second.Alive() &&
         it->second.identity == IdentityOf(service);
}

void AGame::RegisterInstance(AGame* game) { _instance = engine::Ref<AGame>(game); }

void AGame::RegisterEntry(std::type_index type, const Entry& entry) {
  // The last registration wins; the object of a replaced entry stays hooked, as before.
  _services[type] = entry;
  // The entry is stored before this and the notification follows, so an OnServiceRegistered
  // override can already look the service up.
  Hook(entry);
  OnServiceRegistered(type, entry.typed);
}

bool AGame::RemoveEntry(std::type_index type) {
  auto it = _services.find(type);
  if (it == _services.end()) return false;
  // A copy, because the erase below destroys the stored entry while its typed pointer is still
  // needed for the notification.
  const Entry entry = it->second;
  Unhook(entry);
  _services.erase(it);
  OnServiceUnregistered(type, entry.typed);
  return true;
}

void AGame::Hook(const Entry& e) {
  if (e.pause != nullptr) _onPauseHandlers.push_back({e.pause, e.identity, e.token});
  if (e.update != nullptr) _onUpdateHandlers.push_back({e.update, e.identity, e.token});
  if (e.endOfFrame != nullptr) HookEndOfFrame(e.endOfFrame, e.identity, e.token);
  if (e.quit != nullptr) _onQuitHandlers.push_back({e.quit, e.identity, e.token});
}

void AGame::Unhook(const Entry& e) {
  if (e.pause != nullptr) RemoveFirst(_onPauseHandlers, e.identity);
  if (e.update != nullptr) RemoveFirst(_onUpdateHandlers, e.identity);
  // Needs to know whether the object lives, since unsubscribing calls into the handler; the other
  // lists only compare identities.
  if (e.endOfFrame != nullptr) UnhookEndOfFrame(e.endOfFrame, e.identity, e.Alive());
  if (e.quit != nullptr) RemoveFirst(_onQuitHandlers, e.identity);
}

void AGame::RegisterEndOfFrameHandler(IOnEndOfFrameHandler* h) {
  if (h != nullptr) HookEndOfFrame(h, IdentityOf(h), engine::detail::TokenOf(h));
}

void AGame::UnregisterEndOfFrameHandler(IOnEndOfFrameHandler* h) {
  if (h != nullptr) UnhookEndOfFrame(h, IdentityOf(h), engine::IsAlive(h));
}

void AGame::HookEndOfFrame(IOnEndOfFrameHandler* h, const void* identity,
                           std::shared_ptr<engine::LifeToken> token) {
  _onEndOfFrameHandlers.push_back({h, identity, token});
  h->OnEndOfFrameCallbackChange().Add(ChangeDelegate());
  // A handler enabled before it was hooked raised its change event without us, so its present
  // state is read once here.
  if (h->EndOfFrameCallbackEnabled()) OnEndOfFrameHandleChange(h, true);
}

void AGame::UnhookEndOfFrame(IOnEndOfFrameHandler* h, const void* identity, bool alive) {
  RemoveFirst(_onEndOfFrameHandlers, identity);
  auto& active = _onEndOfFrameActiveHandlers;
  active.erase(std::remove_if(active.begin(), active.end(), [&](const auto& x) { return x.identity == identity; }),
               active.end());
  // A destroyed handler took its event, and our subscription, with it.
  if (alive) h->OnEndOfFrameCallbackChange().Remove(ChangeDelegate());
}

IOnEndOfFrameHandler::ChangeEvent::Handler AGame::ChangeDelegate() {
  // Handlers can outlive the root (a storage still waiting to save): through a weak handle, a
  // change they report after the root is gone reaches nothing.
  engine::Ref<AGame> self(this);
  // Remove is given a newly built handler, so the match with the one passed to Add rests on this
  // and kChangeSlot, which must stay the same in both.
  return IOnEndOfFrameHandler::ChangeEvent::Handler(this, kChangeSlot, [self](IOnEndOfFrameHandler* sender, bool enabled) {
    if (AGame* root = self.Get()) root->OnEndOfFrameHandleChange(sender, enabled);
  });
}

void AGame::OnEndOfFrameHandleChange(IOnEndOfFrameHandler* sender, bool callbackEnabled) {
  if (sender == nullptr) return;
  const void* id = IdentityOf(sender);
  auto it = std::find_if(_onEndOfFrameActiveHandlers.begin(), _onEndOfFrameActiveHandlers.end(),
                         [&](const auto& x) { return x.identity == id; });
  if (callbackEnabled) {
    // A repeated enable adds no second item, so a handler gets one call per walk.
    if (it == _onEndOfFrameActiveHandlers.end())
      _onEndOfFrameActiveHandlers.push_back({sender, id, engine::detail::TokenOf(sender)});
    if (!_endOfFrameRunning) StartCoroutine(EndOfFrameRoutine());
  } else if (it != _onEndOfFrameActiveHandlers.end()) {
    _onEndOfFrameActiveHandlers.erase(it);
  }
}

template <class H, class F>
void AGame::Walk(std::vector<FanOutItem<H>>& list, F&& call) {
  // By index, reading the count before each step: entries appended during the walk are called in
  // it, and a removal at or before the current position passes over the entry behind it.
  for (std::size_t i = 0; i < list.size();) {
    if (!list[i].Alive()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Copied out and the index advanced before the call, because the handler may grow or shrink
    // the list. With A, B, C, if A removes itself, i is 1 in the list B, C: C is called next and B
    // waits for the next walk.
    H* handler = list[i].handler;
    ++i;
    call(handler);
  }
}

engine::Routine AGame::EndOfFrameRoutine() {
  // Cleared however the routine ends, so a stopped routine is restarted by the next enable.
  struct Running {
    // Refers to the root's own member, so the coroutine must not outlive the root.
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(_endOfFrameRunning);
  while (true) {
    co_await engine::WaitForEndOfFrame{};
    try {
      Walk(_onEndOfFrameActiveHandlers, [](IOnEndOfFrameHandler* h) { h->OnEndOfFrame(); });
    } catch (const std::exception& ex) {
      // The walk that threw ends; the next frame's walk still runs.
      engine::Log::Error(std::string("[AGame] end-of-frame handler failed: ") + ex.what());
    }
    // Tested after the walk, which has also dropped dead handlers; the next enable starts a new
    // routine.
    if (_onEndOfFrameActiveHandlers.empty()) co_return;
  }
}

void AGame::Awake() {
  AGame* current = _instance.Get();
  if (current != nullptr && current != this) engine::Destroy(current);
  if (UseDontDestroyOnLoad()) engine::DontDestroyOnLoad(GetGameObject());
  Initialize();
}

void AGame::OnDestroy() {
  // Only ResetClassState lowers this again, so services destroyed after the root get false from
  // their unregister calls.
  _applicationIsQuitting = true;
  _instance.Reset();
  _services.clear();
}

void AGame::Update() {
  // Nothing is caught here, unlike at the end of a frame: an exception from one service ends the
  // walk and reaches the caller.
  Walk(_onUpdateHandlers, [](IUpdateHandler* h) { h->Update(); });
}

void AGame::OnApplicationPause(bool pauseStatus) {
  Walk(_onPauseHandlers, [&](IApplicationPauseHandler* h) { h->OnApplicationPause(pauseStatus); });
}

void AGame::OnApplicationQuit() {
  // The quitting flag is raised in OnDestroy, not here, so until then quit handlers can still look
  // up services.
  Walk(_onQuitHandlers, [](IApplicationQuitHandler* h) { h->OnApplicationQuit(); });
}

}  // namespace zindle
