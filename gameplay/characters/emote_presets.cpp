/*
 * Leaves the draw of a bubble to the shared random-element helper.
 */
#include "gameplay/characters/emote_presets.h"

#include "core/util/collection_helpers.h"

namespace zindle {

std::string EmoteReactionPreset::GetRandomReaction() const { return ListExtensions::RandomElement(Reactions); }

}  // namespace zindle
