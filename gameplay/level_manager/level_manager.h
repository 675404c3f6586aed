#pragma once
// The single level manager: it drives the endless campaign. At start it shows the saved level;
// a successful shot moves on to the next stage, the last stage completes the level (celebration,
// after-level window, next level one second later), a miss offers a restart or a continue, and the
// skip and debug paths jump forward or back. The level index only grows in play; the levels list
// maps it to an authored level.
//
// It owns the current level object (instantiated under its own object) and publishes the current
// level index, stage index, stage count and stage through shared variables; every step of the
// road is announced on the game's event bus.
//
// Editor data: LevelCamera, Levels and the six shared variables. Any of them may be missing; then
// the parts that need it are skipped. Without a levels list the start only publishes the saved
// level index (no level is shown).
//
// Links the layers above set at run time: SetLevelWindows (else windows answer "no result" on
// the next frame), SetLoadingOverlay (else each fade is a plain wait of 0.5 s), and
// RewardDefinitions (else the default rewards, 50 coins and multiplier 1).
//
// A restart window that closes with no result restarts the level, the choice that needs no video.
// Level indices stay within 0 .. CampaignDataSO::kMaxLevelIndex: a saved index outside it starts
// at the nearest end (saved so), and the next level after the last index is that index again. A
// level change that fails (a missing template, a listener that throws) is logged and leaves the
// next change free to run.

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "core/util/singleton.h"
#include "core/variables/variables.h"
#include "gameplay/level_manager/level_loading_overlay_link.h"
#include "gameplay/level_manager/level_reward_definitions.h"
#include "gameplay/level_manager/level_windows.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/level_camera_controller.h"
#include "gameplay/levels/levels_list.h"
#include "gameplay/levels/stage.h"
#include "gameplay/root/i_level_flow_readiness.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class Template;
}

namespace zindle {

class CampaignDataSO;
class EventAggregator;
class EventShotResult;

// A component with no behaviour of its own.
class GameControl : public engine::Behaviour {};

class LevelManager : public Singleton<LevelManager>, public ILevelFlowReadiness {
 public:
  static constexpr float kDefaultFadeDuration = 0.5f;
  static constexpr float kNextLevelDelay = 1.0f;
  static constexpr float kCanMultiplyThreshold = 1.5f;

  // ---- editor data ----
  engine::Ref<LevelCameraController> LevelCamera;
  engine::Ref<LevelsList> Levels;
  engine::Ref<IntVariable> _currentStageIndex;
  engine::Ref<IntVariable> _currentLevelIndex;
  engine::Ref<IntVariable> _currentStageCount;
  engine::Ref<StageVariable> _currentStage;
  engine::Ref<IntVariable> _currentUnclaimedCoins;
  engine::Ref<BoolVariable> _isShotInProgress;
  float _minCelebrationDuration = 1.0f;
  float _maxCelebrationDuration = 4.0f;

  // ---- run-time links ----
  // The level rewards of the rewards manager; empty means the defaults.
  std::function<LevelRewardDefinitions()> RewardDefinitions;
  void SetLevelWindows(std::shared_ptr<ILevelWindows> windows) { _windows = std::move(windows); }
  void SetLoadingOverlay(std::shared_ptr<ILevelLoadingOverlay> overlay) { _overlay = std::move(overlay); }

  // ---- state ----
  // True once the first level transition after start has ended.
  bool IsInitialized() const { return _isInitialized; }
  // A live manager is all the game's start waits for, not its first level.
  bool IsLevelFlowReady() const override { return true; }
  bool IsLevelTransitionInProgress() const { return _isLevelTransitionInProgress; }
  // Scaled game time at which the current stage was last set up; the largest float before.
  float StageStartTime() const { return _stageStartTime; }

  IntVariable* CurrentStageIndex() const { return _currentStageIndex.Get(); }
  IntVariable* CurrentLevelIndex() const { return _currentLevelIndex.Get(); }
  IntVariable* CurrentStageCount() const { return _currentStageCount.Get(); }
  StageVariable* CurrentStage() const { return _currentStage.Get(); }
  BoolVariable* IsShotInProgress() const { return _isShotInProgress.Get(); }
  Level* CurrentLevel() const { return _currentLevel.Get(); }
  // The campaign record; null before the save data exists.
  CampaignDataSO* SaveData() const;
  // Number of authored levels; 0 without a list.
  int LevelCount() const;

  // ---- the road ----
  // Saves "lvl" and "n" for the index, then starts TransitionToLevel(index) on this object.
  void GoToLevel(int index);
  // GoToLevel(saved "lvl" + 1), kept within the campaign's range.
  void ProceedToNextLevel();
  // Raises EventSkipLevel for the current level, then ProceedToNextLevel().
  void SkipLevel();
  // Stage 0 again, camera to it, then EventLevelRestarted.
  void RestartLevel();
  // The stage before; from stage 0 the last stage of the previous level (of the last authored
  // level from level 0).
  void GoToPrevStage();
  // The level change, one at a time; a second one waits for the first.
  engine::Routine TransitionToLevel(int levelIndex);
  void SetCurrentStage(int stageIndex);
  void ResetCurrentStage();
  void ProceedToNextStage();
  void OnShotResult(EventShotResult& evt);
  // Starts the celebration and completion routine on the game root.
  void OnLevelCompleted(bool skipWait);
  // Keeps the player on the same authored level when the authored list changed between versions.
  void TryMigrateSaveData();

  void Start() override;

 protected:
  void Initialize() override;
  void OnDestroy() override;

 private:
  engine::Routine StartRoutine();
  static engine::Routine CelebrationRoutine(engine::Ref<LevelManager> self, bool skipWait);
  // After seconds of scaled time, through the game root (through this object without one).
  void AfterDelay(float seconds, std::function<void()> action);
  engine::Routine FadeOverlay(float alpha, float duration);
  engine::Routine GoToPrevLevelRoutine(int index);
  void SaveLevel(int index);
  void OnRestartWindowClosed(std::optional<RestartLevelResult> result);
  void OnAfterLevelClosed(AfterLevelContext* context, AfterLevelResult* result);
  ILevelWindows& Windows();
  float FadeOutDuration() const;
  float FadeInDuration() const;
  int StageIndex() const;
  int LevelIndexValue() const;
  Stage* CurrentStageObject() const;
  void TweenCameraTo(Stage* stage);

  struct TransitionMark;

  bool _isInitialized = false;
  bool _isLevelTransitionInProgress = false;
  float _stageStartTime = std::numeric_limits<float>::max();
  std::optional<LevelReference> _currentLevelAsset;
  engine::Ref<engine::Template> _currentLevelPrefab;
  engine::Ref<Level> _currentLevel;
  std::shared_ptr<ILevelWindows> _windows;
  std::shared_ptr<ILevelWindows> _defaultWindows;
  std::shared_ptr<ILevelLoadingOverlay> _overlay;
  int _stageIndexValue = 0;
  int _levelIndexValue = 0;
  EventAggregator* _bus = nullptr;
};

}  // namespace zindle
