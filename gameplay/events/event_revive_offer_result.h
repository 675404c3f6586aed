#pragma once
// The restart window after a miss has answered: continued after a video or not.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "gameplay/events/a_stage_event.h"

namespace zindle {

class Stage;

class EventReviveOfferResult final : public AStageEvent {
 public:
  EventReviveOfferResult(zindle::Stage* stage, int levelIndex, int stageIndex, int stageCount, bool watchedVideo,
                         bool wasVideoAvailable)
      : AStageEvent(stage, levelIndex, stageIndex),
        WatchedVideo(watchedVideo),
        WasVideoAvailable(wasVideoAvailable),
        LevelStageCount(stageCount) {}
  const bool WatchedVideo;       // the player continued after a rewarded video
  const bool WasVideoAvailable;  // the restart window could offer a rewarded video
  const int LevelStageCount;
};

}  // namespace zindle
