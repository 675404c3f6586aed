#pragma once
// The "$type" names of every reward instance and definition in the serializer's closed registry.
// Instances: "r_curr", "r_gift", "r_skin", "r_gift_skin", "r_multi" (declared as
// AZindleRewardInstance or IRewardInstance); definitions: "curr", "multi", "gift", "skin", "gift_skin" (declared as
// AZindleRewardDefinition). Registering again is harmless.

#include <memory>

#include "meta/rewards/a_zindle_reward_definition.h"
#include "platform/serialization/serializer.h"

namespace zindle {

void RegisterRewardJsonTypes();

// A definition read from a document held by a record or asset of ours (a preset's own content):
// a "$type" naming no registered kind gives the default reward (logged under `owner`), as does a
// null. A bundle keeps the children it can read; each one left out is logged too. Any other error
// is let through.
std::shared_ptr<AZindleRewardDefinition> ReadRewardDefinitionOrFallback(const engine::json::Json& json,
                                                                        const engine::json::ReadOptions& options,
                                                                        const char* owner);

}  // namespace zindle
