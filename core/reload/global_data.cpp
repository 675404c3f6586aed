/*
 * Hands out global objects by C++ type from one shared asset. A static lookup goes through
 * Instance(), which loads the asset when none is set, then into that asset's own map. OnEnable()
 * builds the map once, turning each entry's TypeID into a type through the process-wide name
 * table. A name therefore has to be registered before the asset is enabled; one bound later does
 * not reach a map already built.
 */
#include "core/reload/global_data.h"

#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/log.h"

namespace zindle {

engine::Ref<GlobalData> GlobalData::_instance;

namespace {
// A missing resource is reported once per run, not at every lookup.
bool g_missingReported = false;

std::unordered_map<std::string, std::type_index>& TypeIds() {
  static std::unordered_map<std::string, std::type_index> table;
  return table;
}

const bool kResetGlobalData = DomainReloadHandler::RegisterClearOnReload(
    "GlobalData::_instance", [] { GlobalData::ResetClassState(); });
}  // namespace

GlobalData::GlobalData() {
  if (_instance.Get() == nullptr) _instance = this;
}

GlobalData::~GlobalData() {
  // With assets A and B made in that order, destroying B must leave A in place, so identity is
  // checked first.
  if (_instance.Raw() == this) _instance.Reset();
}

void GlobalData::ResetClassState() {
  _instance.Reset();
  g_missingReported = false;
}

GlobalData* GlobalData::Instance() {
  // While the resource is missing, each call tries the load again; just the error message is
  // limited to once per run.
  if (_instance.Get() == nullptr) Initialize();
  return _instance.Get();
}

void GlobalData::Initialize() {
  if (GlobalData* loaded = engine::Resources::Load<GlobalData>("GlobalData")) {
    _instance = loaded;
    return;
  }
  if (_instance.Get() == nullptr && !g_missingReported) {
    g_missingReported = true;
    engine::Log::Error(
        "[GlobalData] Initialize() - there is no resource \"GlobalData\"; global data lookups answer "
        "nothing");
  }
}

engine::Object* GlobalData::Get(std::type_index type) {
  GlobalData* data = Instance();
  return data != nullptr ? data->GetData(type) : nullptr;
}

bool GlobalData::IsTypeRegistered(std::type_index type) {
  GlobalData* data = Instance();
  return data != nullptr && data->InternalIsTypeRegistered(type);
}

bool GlobalData::RegisterTypeId(const std::string& typeId, std::type_index type) {
  if (typeId.empty()) throw std::invalid_argument("[GlobalData] RegisterTypeId() - the name is empty");
  // emplace() leaves an existing binding alone, so repeating the same pair is harmless. A conflict
  // thrown from a namespace-scope registration ends the program through std::terminate.
  auto [it, added] = TypeIds().emplace(typeId, type);
  if (!added && it->second != type) {
    throw std::invalid_argument("[GlobalData] RegisterTypeId() - '" + typeId +
                                "' already names another type");
  }
  return true;
}

std::optional<std::type_index> GlobalData::ResolveTypeId(const std::string& typeId) {
  auto it = TypeIds().find(typeId);
  if (it == TypeIds().end()) return std::nullopt;
  return it->second;
}

// Maps already built are keyed by type and keep their entries; an asset enabled afterwards
// resolves nothing until names are registered again.
void GlobalData::ClearTypeIds() { TypeIds().clear(); }

engine::Object* GlobalData::GetData(std::type_index type) const {
  if (!_dataDictionary) return nullptr;
  auto it = _dataDictionary->find(type);
  return it != _dataDictionary->end() ? it->second.Get() : nullptr;
}

bool GlobalData::InternalIsTypeRegistered(std::type_index type) const {
  return _dataDictionary && _dataDictionary->count(type) > 0;
}

void GlobalData::OnEnable() {
  if (_dataDictionary) return;
  if (!RegisteredScriptableObjectList && !RegisteredSerializedReferenceList) return;
  std::size_t size = 0;
  if (RegisteredScriptableObjectList) size += RegisteredScriptableObjectList->size();
  if (RegisteredSerializedReferenceList) size += RegisteredSerializedReferenceList->size();
  auto& map = _dataDictionary.emplace();
  map.reserve(size);
  // Later entries of a type replace earlier ones; names bound to no type are skipped silently.
  auto put = [&map](const DataSettings& settings, engine::Object* object) {
    if (auto type = ResolveTypeId(settings.TypeID))
      map.insert_or_assign(*type, engine::Ref<engine::Object>(object));
  };
  // This list goes first, so when both lists name one type, the entry from the
  // serialized-reference list wins.
  if (RegisteredScriptableObjectList) {
    for (const auto& entry : *RegisteredScriptableObjectList)
      put(entry.Settings, entry.ScriptableObject.Get());
  }
  if (RegisteredSerializedReferenceList) {
    for (const auto& entry : *RegisteredSerializedReferenceList) put(entry.Settings, entry.Data.get());
  }
}

void GlobalData::OnDestroy() {
  if (_instance.Raw() == this) _instance.Reset();
}

}  // namespace zindle
