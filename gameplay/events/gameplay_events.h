#pragma once
// The game's vocabulary on the event bus: one small class per happening. The part that sees it
// makes a new event and triggers it on the game's bus; the interested parts have registered a
// handler for its type (priority Normal, so the newest registration runs first). Handlers of a
// base type are not called for a derived event: AStageEvent is never a subscription of its own.
//
// Fields are set by the constructor only. The objects an event points at (stage, level, skin,
// reward, window context and result) belong to whoever raised it and are valid for the length of
// the trigger; a handler that keeps one takes an engine::Ref or its own copy.

#include <string>
#include <string_view>
#include <utility>

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Stage;
class Level;
class EmoteController;
class SkinDefinition;
class AfterLevelContext;
class AfterLevelResult;
class AZindleRewardInstance;

// How a skin was obtained, for analytics. A closed set compared by identity: exactly the two
// instances below exist.
class SkinPurchaseType {
 public:
  static const SkinPurchaseType PurchaseForCoins;  // "coins"
  static const SkinPurchaseType RandomFromGift;    // "random"

  const std::string_view AnalyticsID;

  SkinPurchaseType(const SkinPurchaseType&) = delete;
  SkinPurchaseType& operator=(const SkinPurchaseType&) = delete;

 private:
  constexpr explicit SkinPurchaseType(std::string_view analyticsID) : AnalyticsID(analyticsID) {}
};

inline constexpr SkinPurchaseType SkinPurchaseType::PurchaseForCoins{"coins"};
inline constexpr SkinPurchaseType SkinPurchaseType::RandomFromGift{"random"};

// ---- events of one shot of one stage ----

class AStageEvent : public IEvent {
 public:
  const int LevelIndex;  // the campaign level index (0-based) when raised
  const int StageIndex;  // the stage index (0-based) inside that level
  zindle::Stage* const Stage;

 protected:
  AStageEvent(zindle::Stage* stage, int levelIndex, int stageIndex)
      : LevelIndex(levelIndex), StageIndex(stageIndex), Stage(stage) {}
};

class EventStageBegin final : public AStageEvent {
 public:
  EventStageBegin(zindle::Stage* stage, int levelIndex, int stageIndex) : AStageEvent(stage, levelIndex, stageIndex) {}
};

class EventAimResult final : public AStageEvent {
 public:
  EventAimResult(zindle::Stage* stage, int levelIndex, int stageIndex, bool canceled)
      : AStageEvent(stage, levelIndex, stageIndex), Canceled(canceled) {}
  const bool Canceled;  // the drag ended on the cancel area: no shot
};

class EventShotResult final : public AStageEvent {
 public:
  EventShotResult(zindle::Stage* stage, int levelIndex, int stageIndex, bool isSuccess, bool isCheat)
      : AStageEvent(stage, levelIndex, stageIndex), IsSuccess(isSuccess), IsCheat(isCheat) {}
  const bool IsSuccess;  // the ball reached the stage's goal
  const bool IsCheat;    // raised by the debug skip, not by a real shot
};

class EventMissedGoal final : public AStageEvent {
 public:
  EventMissedGoal(zindle::Stage* stage, int levelIndex, int stageIndex) : AStageEvent(stage, levelIndex, stageIndex) {}
};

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

// ---- level flow ----

class EventGoalScored final : public IEvent {
 public:
  // No level index: listeners that need it ask the level manager.
  EventGoalScored(int stageIndex, zindle::Stage* stage) : StageIndex(stageIndex), Stage(stage) {}
  const int StageIndex;
  zindle::Stage* const Stage;
};

class EventResetStage final : public IEvent {
 public:
  explicit EventResetStage(zindle::Stage* stage) : Stage(stage) {}
  zindle::Stage* const Stage;  // the stage being set up again
};

class EventLevelWillChange final : public IEvent {
 public:
  EventLevelWillChange(int newLevelIndex, Level* prevLevel) : NewLevelIndex(newLevelIndex), PrevLevel(prevLevel) {}
  const int NewLevelIndex;
  Level* const PrevLevel;  // the level shown until now; null for the first level of a run
};

class EventLevelChanged final : public IEvent {
 public:
  EventLevelChanged(int levelIndex, zindle::Level* level) : LevelIndex(levelIndex), Level(level) {}
  const int LevelIndex;
  zindle::Level* const Level;  // the new level
};

class EventLevelCompleted final : public IEvent {
 public:
  explicit EventLevelCompleted(int levelIndex) : LevelIndex(levelIndex) {}
  const int LevelIndex;
};

class EventSkipLevel final : public IEvent {
 public:
  explicit EventSkipLevel(int levelIndex) : LevelIndex(levelIndex) {}
  const int LevelIndex;  // the level being skipped
};

class EventAfterLevelResult final : public IEvent {
 public:
  EventAfterLevelResult(AfterLevelContext* context, AfterLevelResult* result) : Context(context), Result(result) {}
  AfterLevelContext* const Context;
  AfterLevelResult* const Result;
};

class EventFinalStageReached final : public IEvent {};
class EventLevelRestarted final : public IEvent {};
class EventShotTriggered final : public IEvent {};
class EventShotInterrupted final : public IEvent {};
class EventNPCKnockedDown final : public IEvent {};
class EventRequestMenu final : public IEvent {};
class EventSkinSeen final : public IEvent {};
class EventCoinCollected final : public IEvent {};

class EventCharacterCollision final : public IEvent {
 public:
  EventCharacterCollision(zindle::EmoteController* emoteController, zindle::Stage* stage)
      : EmoteController(emoteController), Stage(stage) {}
  zindle::EmoteController* const EmoteController;  // the figure that was hit
  zindle::Stage* const Stage;                      // that figure's stage
};

// ---- skins, offers, rewards, adverts ----

class EventSkinUnlocked final : public IEvent {
 public:
  explicit EventSkinUnlocked(SkinDefinition* skin) : Skin(skin) {}
  SkinDefinition* const Skin;
};

class EventSkinShopAction final : public IEvent {
 public:
  EventSkinShopAction(const SkinPurchaseType& purchaseType, SkinDefinition* skin, double coinsSpent, double coinsGained,
                      SkinDefinition* highlightedSkin)
      : PurchaseType(purchaseType),
        Skin(skin),
        CoinsSpent(coinsSpent),
        CoinsGained(coinsGained),
        HighlightedSkin(highlightedSkin) {}
  const SkinPurchaseType& PurchaseType;
  SkinDefinition* const Skin;  // the skin obtained
  const double CoinsSpent;
  const double CoinsGained;
  SkinDefinition* const HighlightedSkin;  // highlighted in the equipment window
};

class EventUnlockSkinOfferResult final : public IEvent {
 public:
  EventUnlockSkinOfferResult(SkinDefinition* offeredSkin, bool bought) : OfferedSkin(offeredSkin), Bought(bought) {}
  SkinDefinition* const OfferedSkin;
  const bool Bought;
};

class EventUpdateOfferResult final : public IEvent {
 public:
  // The reward comes first here, unlike the fields.
  EventUpdateOfferResult(AZindleRewardInstance* reward, bool accepted, bool isForcedUpdate)
      : Accepted(accepted), IsForcedUpdate(isForcedUpdate), Reward(reward) {}
  const bool Accepted;  // true on "update", false on "not now"
  const bool IsForcedUpdate;
  AZindleRewardInstance* const Reward;
};

class EventUpdateRewardGranted final : public IEvent {
 public:
  explicit EventUpdateRewardGranted(AZindleRewardInstance* reward) : Reward(reward) {}
  AZindleRewardInstance* const Reward;
};

class EventFreeCoinsForEquipmentReceived final : public IEvent {
 public:
  explicit EventFreeCoinsForEquipmentReceived(AZindleRewardInstance* reward) : Reward(reward) {}
  AZindleRewardInstance* const Reward;
};

class EventGiftResult final : public IEvent {
 public:
  EventGiftResult(bool claimed, AZindleRewardInstance* reward) : Claimed(claimed), Reward(reward) {}
  const bool Claimed;
  // The gift's content, or its duplicate reimbursement when the gift was an owned skin.
  AZindleRewardInstance* const Reward;
};

class EventInterstitialShown final : public IEvent {
 public:
  explicit EventInterstitialShown(std::string context) : Context(std::move(context)) {}
  const std::string Context;  // the source text of the interstitial request
};

}  // namespace zindle
