#pragma once
// GlobalData: the one data asset (resource "GlobalData") that holds the game's global definition
// assets and plain objects and hands them out by type.
//
// Entries name their type by a TypeID string. The names are bound to C++ types in a table that
// the system's types fill, usually from a namespace-scope constant of their own source file:
//   const bool kTypeId = zindle::GlobalData::RegisterTypeId<RewardsManager>("RewardsManager");
// The table describes the program, not a run, so the reload reset leaves it alone (a static
// registration would otherwise be lost after the first reset); ClearTypeIds() empties it.
//
// Plain objects stored in the asset derive from engine::Object, the common base through which an
// entry is tested against the type asked for.
//
// CheatsInitializer, a debug component without behaviour, lives here too.

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/variables/a_variable.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace engine {
class Button;
}

namespace zindle {

class GlobalData : public engine::ScriptableObject {
 public:
  struct DataSettings {
    // The name under which the entry is registered.
    std::string TypeID;
    // Authoring aid only; never read at run time.
    std::string Type;
  };
  struct RegisteredScriptableObjectData {
    DataSettings Settings;
    engine::Ref<engine::ScriptableObject> ScriptableObject;
  };
  struct RegisteredSerializedReferenceData {
    DataSettings Settings;
    std::shared_ptr<engine::Object> Data;
  };

  // Editor data. Either list may be missing; with both missing no map is built at all.
  std::optional<std::vector<RegisteredScriptableObjectData>> RegisteredScriptableObjectList;
  std::optional<std::vector<RegisteredSerializedReferenceData>> RegisteredSerializedReferenceList;

  // The first asset made becomes the instance while there is none.
  GlobalData();
  ~GlobalData() override;

  // ---- class-level ----
  // The asset in use, loaded from the resources on first use; nothing when the resource is
  // missing (reported once per run).
  static GlobalData* Instance();
  // Loads the resource and makes it the instance; an instance already set is kept when the
  // resource is missing.
  static void Initialize();
  static bool CheckIfMissingData() { return false; }

  // Through Instance(); nothing / false when there is no asset.
  template <class T>
  static T* Get() {
    GlobalData* data = Instance();
    return data != nullptr ? data->GetData<T>() : nullptr;
  }
  static engine::Object* Get(std::type_index type);
  template <class T>
  static bool IsTypeRegistered() {
    return IsTypeRegistered(std::type_index(typeid(T)));
  }
  static bool IsTypeRegistered(std::type_index type);

  // Binds a TypeID name to T. A type may have several names; a name bound to another type throws
  // std::invalid_argument. Returns true (for namespace-scope registration).
  template <class T>
  static bool RegisterTypeId(const std::string& typeId) {
    return RegisterTypeId(typeId, std::type_index(typeid(T)));
  }
  static bool RegisterTypeId(const std::string& typeId, std::type_index type);
  static std::optional<std::type_index> ResolveTypeId(const std::string& typeId);
  static void ClearTypeIds();

  // Back to program start: no instance. Run by the reload reset.
  static void ResetClassState();

  // ---- per asset ----
  // Nothing when there is no map, no entry for T or a null entry; InvalidCastError when the entry
  // is not a T.
  template <class T>
  T* GetData() const {
    engine::Object* entry = GetData(std::type_index(typeid(T)));
    if (entry == nullptr) return nullptr;
    if (T* typed = dynamic_cast<T*>(entry)) return typed;
    throw InvalidCastError("[GlobalData] GetData<>() - the entry registered as " +
                           TypeDisplayName(typeid(T)) + " is a " + TypeDisplayName(typeid(*entry)));
  }
  engine::Object* GetData(std::type_index type) const;
  template <class T>
  bool InternalIsTypeRegistered() const {
    return InternalIsTypeRegistered(std::type_index(typeid(T)));
  }
  // The map exists and holds an entry for the type (a null entry counts).
  bool InternalIsTypeRegistered(std::type_index type) const;

  // Builds the map from both lists, once.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::optional<std::unordered_map<std::type_index, engine::Ref<engine::Object>>> _dataDictionary;
  static engine::Ref<GlobalData> _instance;
};

// The settings of a debug button that scenes may carry; it does nothing in the game.
class CheatsInitializer : public engine::Behaviour {
 public:
  bool InstantiateButton = true;
  engine::Ref<engine::Template> ButtonPrefab;
  engine::Ref<engine::Transform> ButtonSpawnTransform;
  glm::vec2 ButtonOffset{0.0f, 0.0f};
  std::string CheatsID;

 private:
  engine::Ref<engine::Button> _button;
};

}  // namespace zindle
