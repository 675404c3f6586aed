#pragma once
// The shared serializer outside any storage: a value's JSON text and back ("JSON inside a
// string"). No lock is taken and no dictionary is used.

#include <string>
#include <string_view>
#include <type_traits>

#include "core/saving/a_json_data_storage.h"
#include "platform/engine/log.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace zindle {

class JsonDataStorageUtils {
 public:
  // The text of `target` as its declared type Declared: a polymorphic record whose runtime type
  // is another carries "$type" first. Compact unless `indented`.
  template <class Declared>
  static std::string Serialize(const Declared& target, bool indented) {
    if constexpr (engine::json::detail::Record<Declared> && std::is_polymorphic_v<Declared>) {
      return engine::json::SerializePolymorphicText(target, indented);
    } else {
      return engine::json::SerializeText(target, indented);
    }
  }

  // A new T from the text (for std::unique_ptr<Base>, "$type" picks the class). Errors
  // (engine::json::JsonError) reach the caller, except while WarnAboutMissingMember is on, when a
  // failed read gives a default T.
  template <class T>
  static T Deserialize(std::string_view data) {
    const engine::json::ReadOptions options = AJsonDataStorage::MakeReadOptions(nullptr);
    if (!options.errorOnUnknownMember) return engine::json::DeserializeText<T>(data, options);
    try {
      return engine::json::DeserializeText<T>(data, options);
    } catch (const engine::json::JsonError& e) {
      engine::Log::Warning(std::string("[JsonDataStorageUtils] Deserialize() - ") + e.what());
      return T{};
    }
  }
};

}  // namespace zindle
