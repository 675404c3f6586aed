#pragma once
// How a figure reacts with speech-bubble emotes: per kind of moment, the chance to react and the
// bubbles it may show, and the delay range before a bubble appears.

#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace zindle {

class EmoteReactionPreset {
 public:
  // A probability 0 to 1.
  float ChanceToReact = 0.5f;
  // Sprite asset ids.
  std::vector<std::string> Reactions;

  // A uniformly drawn bubble; empty (no draw made) when there are none.
  std::string GetRandomReaction() const;
};

class EmotePersonalityPreset final : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  EmoteReactionPreset CollisionSelfReactions;
  EmoteReactionPreset CollisionOtherReactions;
  EmoteReactionPreset GoalReactions;
  EmoteReactionPreset KickReactions;
  EmoteReactionPreset MissReactions;
  EmoteReactionPreset StageBeginReactions;
  // Seconds.
  float MinDelay = 0.3f;
  float MaxDelay = 1.0f;
};

}  // namespace zindle
