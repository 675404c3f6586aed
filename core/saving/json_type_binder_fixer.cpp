/*
 * Feeds the configured alias pairs to the serializer's type registry when the component awakes, so
 * that text naming an old type can still be read.
 */
#include "core/saving/json_type_binder_fixer.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/serialization/serializer.h"

namespace zindle {

void JsonTypeBinderFixer::Awake() {
  for (const AliasName& bind : NameToTypeBinds) {
    // Caught per pair, so one alias that throws does not end the loop.
    try {
      if (!engine::json::TypeRegistry::AddAlias(bind.Alias, bind.ExistingName)) {
        engine::Log::Warning("[JsonTypeBinderFixer] '" + bind.ExistingName + "' names no registered type; alias '" +
                             bind.Alias + "' not added");
      }
    } catch (const std::exception& e) {
      engine::Log::Warning("[JsonTypeBinderFixer] alias '" + bind.Alias + "' not added: " + e.what());
    }
  }
}

}  // namespace zindle
