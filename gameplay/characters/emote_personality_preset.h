#pragma once
// How a figure reacts with speech-bubble emotes: for each kind of moment a chance to react and
// the bubbles to pick from, and the delay range before a bubble shows.

#include <optional>
#include <string>
#include <vector>

#include "core/util/collection_helpers.h"
#include "platform/engine/object.h"

namespace zindle {

struct EmoteReactionPreset {
  // A probability from 0 to 1; a draw at or below it reacts.
  float ChanceToReact = 0.5f;
  // Sprite ids.
  std::optional<std::vector<std::string>> Reactions;

  bool HasReactions() const { return Reactions && !Reactions->empty(); }
  // A uniformly drawn bubble; none ("") without bubbles.
  std::string GetRandomReaction() const { return ListExtensions::RandomElement(Reactions ? &*Reactions : nullptr); }
};

class EmotePersonalityPreset : public engine::ScriptableObject {
 public:
  EmoteReactionPreset CollisionSelfReactions;
  EmoteReactionPreset CollisionOtherReactions;
  EmoteReactionPreset GoalReactions;
  EmoteReactionPreset KickReactions;
  EmoteReactionPreset MissReactions;
  EmoteReactionPreset StageBeginReactions;
  // Scaled seconds.
  float MinDelay = 0.3f;
  float MaxDelay = 1.0f;
};

}  // namespace zindle
