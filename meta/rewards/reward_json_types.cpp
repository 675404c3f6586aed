/*
 * Binds each reward class to its "$type" name and reads definitions so that an unknown kind or a
 * null still yields a usable reward. The names have to be registered before documents that carry
 * them are read. The tolerant reader leans on the default reward kept by AZindleRewardDefinition.
 */
#include "meta/rewards/reward_json_types.h"

#include <string>
#include <vector>

#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_definition.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/random_skin_reward_definition.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_definition.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "meta/rewards/zindle_multi_reward_definition.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

// Under the game's base and under the save records' interface.
template <class T>
void RegisterInstance(const std::string& name) {
  engine::json::TypeRegistry::Register<T, AZindleRewardInstance>(name);
  engine::json::TypeRegistry::Register<T, IRewardInstance>(name);
}

}  // namespace

void RegisterRewardJsonTypes() {
  using engine::json::TypeRegistry;
  // These names are stored in saved records, so changing one makes rewards already saved under the
  // old name unreadable.
  RegisterInstance<CurrencyRewardInstance>("r_curr");
  RegisterInstance<GiftRewardInstance>("r_gift");
  RegisterInstance<SkinRewardInstance>("r_skin");
  RegisterInstance<SpecificSkinGiftRewardInstance>("r_gift_skin");
  RegisterInstance<MultiRewardInstance>("r_multi");

  TypeRegistry::Register<ZindleCurrencyRewardDefinition, AZindleRewardDefinition>("curr");
  TypeRegistry::Register<ZindleMultiRewardDefinition, AZindleRewardDefinition>("multi");
  TypeRegistry::Register<GiftRewardDefinition, AZindleRewardDefinition>("gift");
  TypeRegistry::Register<RandomSkinRewardDefinition, AZindleRewardDefinition>("skin");
  TypeRegistry::Register<SpecificSkinGiftRewardDefinition, AZindleRewardDefinition>("gift_skin");
}

std::shared_ptr<AZindleRewardDefinition> ReadRewardDefinitionOrFallback(const engine::json::Json& json,
                                                                        const engine::json::ReadOptions& options,
                                                                        const char* owner) {
  std::shared_ptr<AZindleRewardDefinition> definition;
  std::vector<std::string> skipped;
  // A copy of the options lets the skipped names be collected for the log even when the caller did
  // not ask for them. The caller's own list, if there is one, is extended after a successful read.
  engine::json::ReadOptions withSkipped = options;
  withSkipped.skippedTypeNames = &skipped;
  try {
    definition = engine::json::FromJson<std::shared_ptr<AZindleRewardDefinition>>(json, withSkipped);
    for (const std::string& name : skipped) {
      engine::Log::Warning(std::string(owner) + " unknown reward kind \"" + name + "\" left out of its bundle");
    }
    if (options.skippedTypeNames != nullptr) {
      options.skippedTypeNames->insert(options.skippedTypeNames->end(), skipped.begin(), skipped.end());
    }
  } catch (const engine::json::UnknownTypeError& e) {
    // Only an unknown kind is absorbed here. The definition stays null and the code below supplies
    // the default; other exceptions pass through to the caller.
    engine::Log::Warning(std::string(owner) + " unknown reward kind \"" + e.TypeName() +
                         "\": the default reward is given instead");
  }
  if (definition) return definition;
  // An unknown kind has been logged above, so this line reports only a null document.
  if (json.is_null()) engine::Log::Warning(std::string(owner) + " no reward: the default reward is given instead");
  // The cast cannot give null: SetDefaultFallback refuses anything but a
  // ZindleCurrencyRewardDefinition, and the built-in default is one as well.
  auto fallback = std::dynamic_pointer_cast<const ZindleCurrencyRewardDefinition>(AZindleRewardDefinition::DefaultFallback());
  // A copy is returned so that a caller changing its definition does not alter the default shared
  // by everyone.
  return std::make_shared<ZindleCurrencyRewardDefinition>(*fallback);
}

}  // namespace zindle
