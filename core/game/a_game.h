#pragma once
// The root of the running game: one scene component that survives scene loads and through which
// every part of the system finds its services. It also fans the frame, pause, quit and end-of-frame
// calls out to the registered services that implement the matching handler interface.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "core/game/service_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/signals/delegate.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace zindle {

class GameVersion;

// A type identity used as a registry key by the non-generic registry operations. It also knows how
// to test whether an engine object is of that type (cross casts through dynamic_cast included).
class ServiceType {
 public:
  template <class T>
  static ServiceType Of() {
    static_assert(std::is_polymorphic_v<T> || std::is_base_of_v<engine::Object, T>,
                  "a service type must be polymorphic");
    return ServiceType(typeid(T), [](engine::Object* o) -> void* { return dynamic_cast<T*>(o); });
  }
  std::type_index Index() const { return index_; }
  const char* Name() const { return index_.name(); }
  void* Cast(engine::Object* o) const { return o != nullptr ? cast_(o) : nullptr; }
  friend bool operator==(const ServiceType& a, const ServiceType& b) { return a.index_ == b.index_; }

 private:
  ServiceType(const std::type_info& t, void* (*cast)(engine::Object*)) : index_(t), cast_(cast) {}
  std::type_index index_;
  void* (*cast_)(engine::Object*);
};

class AGame : public engine::Behaviour {
 public:
  engine::Ref<zindle::GameVersion> GameVersion;

  AGame();
  ~AGame() override;

  // ---- class-level access (the registry of the current root) ----
  static AGame* Instance();
  static bool ApplicationIsQuitting();
  // Back to program start: no root, not quitting. Run by the reload reset.
  static void ResetClassState();

  template <class T>
  static T* Service() {
    if (_applicationIsQuitting) return nullptr;
    AGame* root = _instance.Get();
    return root != nullptr ? root->GetService<T>() : nullptr;
  }
  static void* Service(const ServiceType& type);

  // The screen point of a world position seen through worldCamera, turned back into a world point
  // through the canvas's own camera at the depth of the canvas's local z (independent of the
  // registry). An overlay canvas has no camera: its world space is the screen's pixels.
  static glm::vec3 TransformPositionToUISpace(const glm::vec3& worldPosition, const engine::Camera* worldCamera,
                                              const engine::Canvas* canvas);

  template <class T>
  static void RegisterService(T* service) {
    if (_applicationIsQuitting) return;
    if (service == nullptr) ThrowNullService();
    if (AGame* root = _instance.Get()) root->RegisterGameService<T>(service);
  }
  static void RegisterService(const ServiceType& type, engine::Object* service);

  template <class T>
  static T* UnregisterService() {
    if (_applicationIsQuitting) return nullptr;
    AGame* root = _instance.Get();
    return root != nullptr ? root->UnregisterGameService<T>() : nullptr;
  }
  static void* UnregisterService(const ServiceType& type);

  template <class T>
  static bool UnregisterService(T* service) {
    if (_applicationIsQuitting) return false;
    AGame* root = _instance.Get();
    return root != nullptr && root->UnregisterGameService<T>(service);
  }
  static bool UnregisterService(const ServiceType& type, engine::Object* service);

  template <class T>
  static bool IsServiceRegistered() {
    return IsServiceRegistered(std::type_index(typeid(T)));
  }
  static bool IsServiceRegistered(const ServiceType& type) { return IsServiceRegistered(type.Index()); }

  template <class T>
  static bool IsServiceRegisteredWith(T* service) {
    if (_applicationIsQuitting) return false;
    AGame* root = _instance.Get();
    return root != nullptr && root->IsGameServiceRegisteredWith<T>(service);
  }
  static bool IsServiceRegisteredWith(const ServiceType& type, engine::Object* service);

  // ---- engine hooks ----
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;

  // Fan-out sizes, for inspection.
  std::size_t UpdateHandlerCount() const { return _onUpdateHandlers.size(); }
  std::size_t PauseHandlerCount() const { return _onPauseHandlers.size(); }
  std::size_t QuitHandlerCount() const { return _onQuitHandlers.size(); }
  std::size_t EndOfFrameHandlerCount() const { return _onEndOfFrameHandlers.size(); }
  std::size_t ActiveEndOfFrameHandlerCount() const { return _onEndOfFrameActiveHandlers.size(); }
  bool EndOfFrameRoutineRunning() const { return _endOfFrameRunning; }

 protected:
  virtual bool UseDontDestroyOnLoad() const = 0;
  virtual std::string GetNameForInstanceCreation() const { return "AGame"; }
  virtual void Initialize() {}
  virtual void OnServiceRegistered(std::type_index type, void* service);
  virtual void OnServiceUnregistered(std::type_index type, void* service);

  template <class T>
  T* GetService() const {
    auto it = _services.find(std::type_index(typeid(T)));
    if (it == _services.end() || !it->second.Alive()) return nullptr;
    return static_cast<T*>(it->second.typed);
  }
  void* GetService(const ServiceType& type) const;

  template <class T>
  void RegisterGameService(T* service) {
    RegisterEntry(std::type_index(typeid(T)), MakeEntry(service, static_cast<void*>(service)));
  }
  void RegisterGameService(const ServiceType& type, engine::Object* service);

  template <class T>
  T* UnregisterGameService() {
    T* found = GetService<T>();
    if (found == nullptr) return nullptr;
    RemoveEntry(std::type_index(typeid(T)));
    return found;
  }
  void* UnregisterGameService(const ServiceType& type);

  template <class T>
  bool UnregisterGameService(T* service) {
    T* found = GetService<T>();
    if (found == nullptr || IdentityOf(found) != IdentityOf(service)) return false;
    return RemoveEntry(std::type_index(typeid(T)));
  }
  bool UnregisterGameService(const ServiceType& type, engine::Object* service);

  bool IsGameServiceRegistered(std::type_index type) const;
  template <class T>
  bool IsGameServiceRegisteredWith(T* service) const {
    T* found = GetService<T>();
    return found != nullptr && service != nullptr && IdentityOf(found) == IdentityOf(service);
  }
  bool IsGameServiceRegisteredWith(const ServiceType& type, engine::Object* service) const;

  static void RegisterInstance(AGame* game);
  void RegisterEndOfFrameHandler(IOnEndOfFrameHandler* endOfFrameHandler);
  void UnregisterEndOfFrameHandler(IOnEndOfFrameHandler* endOfFrameHandler);

 private:
  // One registry entry: the service as the key's type (null when the object is not of that type),
  // its identity, the handler interfaces it implements and its liveness.
  struct Entry {
    void* typed = nullptr;
    const void* identity = nullptr;
    IUpdateHandler* update = nullptr;
    IApplicationPauseHandler* pause = nullptr;
    IApplicationQuitHandler* quit = nullptr;
    IOnEndOfFrameHandler* endOfFrame = nullptr;
    std::shared_ptr<engine::LifeToken> token;
    bool Alive() const { return token == nullptr || token->alive; }
  };
  // A fan-out list item; a destroyed object is dropped instead of being called.
  template <class H>
  struct FanOutItem {
    H* handler;
    const void* identity;
    std::shared_ptr<engine::LifeToken> token;
    bool Alive() const { return token == nullptr || token->alive; }
  };

  template <class T>
  static const void* IdentityOf(T* p) {
    return engine::detail::IdentityOf(p);
  }
  template <class T>
  static Entry MakeEntry(T* service, void* typed) {
    Entry e;
    e.typed = typed;
    e.identity = IdentityOf(service);
    e.token = engine::detail::TokenOf(service);
    if constexpr (std::is_polymorphic_v<T>) {
      e.update = dynamic_cast<IUpdateHandler*>(service);
      e.pause = dynamic_cast<IApplicationPauseHandler*>(service);
      e.quit = dynamic_cast<IApplicationQuitHandler*>(service);
      e.endOfFrame = dynamic_cast<IOnEndOfFrameHandler*>(service);
    }
    return e;
  }

  [[noreturn]] static void ThrowNullService();
  static bool IsServiceRegistered(std::type_index type);

  void RegisterEntry(std::type_index type, const Entry& entry);
  bool RemoveEntry(std::type_index type);
  void Hook(const Entry& entry);
  void Unhook(const Entry& entry);
  void HookEndOfFrame(IOnEndOfFrameHandler* h, const void* identity, std::shared_ptr<engine::LifeToken> token);
  void UnhookEndOfFrame(IOnEndOfFrameHandler* h, const void* identity, bool alive);
  void OnEndOfFrameHandleChange(IOnEndOfFrameHandler* sender, bool callbackEnabled);
  IOnEndOfFrameHandler::ChangeEvent::Handler ChangeDelegate();
  static constexpr int kChangeSlot = 1;
  engine::Routine EndOfFrameRoutine();

  template <class H, class F>
  static void Walk(std::vector<FanOutItem<H>>& list, F&& call);

  static engine::Ref<AGame> _instance;
  static bool _applicationIsQuitting;

  std::vector<FanOutItem<IApplicationPauseHandler>> _onPauseHandlers;
  std::vector<FanOutItem<IApplicationQuitHandler>> _onQuitHandlers;
  std::vector<FanOutItem<IUpdateHandler>> _onUpdateHandlers;
  std::vector<FanOutItem<IOnEndOfFrameHandler>> _onEndOfFrameHandlers;
  std::vector<FanOutItem<IOnEndOfFrameHandler>> _onEndOfFrameActiveHandlers;
  bool _endOfFrameRunning = false;
  std::unordered_map<std::type_index, Entry> _services;
};

// A ready-made root.
class DefaultGame : public AGame {
 protected:
  bool UseDontDestroyOnLoad() const override { return true; }
  std::string GetNameForInstanceCreation() const override { return "[Game]"; }
};

}  // namespace zindle
