#pragma once
// Base of single-instance scene components: the newest woken component of a type becomes the
// instance and survives scene loads.

#include <mutex>
#include <string>
#include <typeinfo>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace zindle {

namespace detail {
std::string SingletonTypeName(const std::type_info& type);
}

template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The stored instance; never creates anything. Reads empty once that component is destroyed.
  static T* Instance() { return _instance.Get(); }

  // Finds or creates the instance; nothing once a singleton of this type was destroyed for good.
  static T* GetInstance() {
    RegisterReset();
    if (_applicationIsQuitting) return nullptr;
    std::lock_guard lock(_lock);
    if (_instance.Get() == nullptr) {
      const auto found = engine::FindObjectsOfType<T>();
      _instance = found.empty() ? nullptr : found.front();
      if (found.size() < 2) {
        if (found.empty()) {
          auto* go = engine::GameObject::Create("(singleton) " + detail::SingletonTypeName(typeid(T)));
          go->AddComponent<T>();  // its wake makes it the instance
          engine::DontDestroyOnLoad(go);
        } else {
          engine::GameObject* go = found.front()->GetGameObject();
          if (go->Name().find("(singleton)") == std::string::npos) go->SetName("(singleton) " + go->Name());
          engine::DontDestroyOnLoad(go);
        }
      }
    }
    return _instance.Get();
  }

  // Destroys this component without counting it as the end of the singleton's life.
  void DestroyTemporarily() {
    _temporaryDestroy = true;
    engine::Destroy(this);
  }

 protected:
  void Awake() override {
    RegisterReset();
    if (T* older = _instance.Get(); older != nullptr && older != this) engine::Destroy(older);
    engine::GameObject* go = GetGameObject();
    if (go->Name().find("(singleton)") == std::string::npos) go->SetName("(singleton) " + go->Name());
    engine::DontDestroyOnLoad(go);
    _instance = static_cast<T*>(this);
    Initialize();
  }
  virtual void Initialize() {}
  void OnDestroy() override {
    if (!_temporaryDestroy) _applicationIsQuitting = true;
    _temporaryDestroy = false;
  }

 private:
  static void RegisterReset() {
    static const bool registered = DomainReloadHandler::RegisterClearOnReload(
        "Singleton<" + detail::SingletonTypeName(typeid(T)) + ">", [] {
          _instance.Reset();
          _applicationIsQuitting = false;
          _temporaryDestroy = false;
        });
    (void)registered;
  }

  static inline engine::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool _applicationIsQuitting = false;
  static inline bool _temporaryDestroy = false;
};

}  // namespace zindle
