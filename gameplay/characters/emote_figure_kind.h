#pragma once
// The level kind "EmoteFigure": a standing figure (as "Figure" makes it, see obstacle_kinds.h)
// that reacts with speech-bubble emotes. "Personality" names an EmotePersonalityPreset asset
// ("Emotes/Personalities/<name>"); an unknown or empty one is logged and the figure then only
// reports its hits. The bubble is an image over the figure's head with an animator whose trigger
// "Show" pops it up. RegisterEmoteFigureKind() adds the kind to the serializer's registry, beside
// RegisterObstacleKinds().

#include <string>

#include "gameplay/obstacles/obstacle_kinds.h"

namespace zindle {

void RegisterEmoteFigureKind();

class EmoteFigureData : public FigureData {
 public:
  static constexpr const char* kPersonalityPath = "Emotes/Personalities/";
  std::string Personality;

  template <class V>
  void Describe(V& v) {
    FigureData::Describe(v);
    v("Personality", Personality);
  }
  engine::GameObject* Build(StageBuildContext& context) const override;
};

}  // namespace zindle
