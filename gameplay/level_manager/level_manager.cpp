/*
 * Runs the campaign: it restores the saved level, builds it from its template, steps through its
 * stages and decides after a shot result what comes next. Success leads to the next stage or, on
 * the last one, through a celebration and the after-level window to the next level; a miss leads
 * to the restart window. Transitions and waits are coroutines and windows answer by callback, so
 * the code holds an engine::Ref across them and looks the object up again afterwards. Level and
 * stage indices are mirrored into shared variables before the stage events go out.
 */
#include "gameplay/level_manager/level_manager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_after_level_result.h"
#include "gameplay/events/event_final_stage_reached.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_level_will_change.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_skip_level.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/characters/animator_celebration_behaviour.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "gameplay/sound/sound_model.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace zindle {

namespace {

// Without a live bus the event is not even constructed. With one, it is a temporary that dies when
// this statement ends, so a handler must not keep its address.
template <class T, class... Args>
void Raise(Args&&... args) {
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  bus->Trigger(T(std::forward<Args>(args)...));
}

void PlaySound2D(const char* group) { engine::AudioMixer::Shared().Play(group); }

// Level index arithmetic runs in 64 bits and lands in the campaign's range, so that an index at
// either end of it neither wraps nor leaves the game without a level to go to.
int ToLevelIndex(std::int64_t index) {
  // An index of -1 becomes 0, and one past kMaxLevelIndex becomes kMaxLevelIndex.
  return static_cast<int>(std::clamp<std::int64_t>(index, 0, CampaignDataSO::kMaxLevelIndex));
}

}  // namespace

// Lives in the coroutine frame of TransitionToLevel, so its destructor runs on a normal end, on an
// exception and when a suspended frame is destroyed. The Ref covers the case that the manager goes
// first.
struct LevelManager::TransitionMark {
  engine::Ref<LevelManager> owner;
  ~TransitionMark() {
    if (LevelManager* manager = owner.Get()) manager->_isLevelTransitionInProgress = false;
  }
};

namespace {

// The action is taken by value because the coroutine frame must own it during the wait; a
// reference could outlive the caller's function object.
engine::Routine DelayedAction(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds(seconds);
  action();
}

}  // namespace

// ---- links and state ----

CampaignDataSO* LevelManager::SaveData() const { return ::zindle::SaveData::CampaignData(); }

int LevelManager::LevelCount() const {
  LevelsList* levels = Levels.Get();
  return levels == nullptr ? 0 : levels->Count();
}

int LevelManager::StageIndex() const { return _stageIndexValue; }
int LevelManager::LevelIndexValue() const { return _levelIndexValue; }

// Gives null when there is no level or the index lies outside its stages: with three stages, -1
// and 3 both yield null. Callers rely on this while a level is being replaced.
Stage* LevelManager::CurrentStageObject() const {
  Level* level = _currentLevel.Get();
  if (level == nullptr || _stageIndexValue < 0 || _stageIndexValue >= static_cast<int>(level->Stages.size())) {
    return nullptr;
  }
  return level->Stages[static_cast<std::size_t>(_stageIndexValue)].Get();
}

// Windows that were set take precedence; otherwise a default is made on first use and kept, so
// later requests go to the same object.
ILevelWindows& LevelManager::Windows() {
  if (_windows != nullptr) return *_windows;
  if (_defaultWindows == nullptr) _defaultWindows = std::make_shared<NextFrameLevelWindows>(this);
  return *_defaultWindows;
}

float LevelManager::FadeOutDuration() const {
  return _overlay != nullptr ? _overlay->FadeOutDuration() : kDefaultFadeDuration;
}

float LevelManager::FadeInDuration() const {
  return _overlay != nullptr ? _overlay->FadeInDuration() : kDefaultFadeDuration;
}

engine::Routine LevelManager::FadeOverlay(float alpha, float duration) {
  // The local shared_ptr keeps the overlay alive until the fade has ended, even if _overlay is
  // replaced meanwhile.
  if (std::shared_ptr<ILevelLoadingOverlay> overlay = _overlay) {
    co_await overlay->FadeToAlpha(alpha, duration);
  } else if (duration > 0.0f) {
    // No overlay to watch: the level change keeps its pace.
    co_await engine::WaitForSeconds(duration);
  }
}

void LevelManager::TweenCameraTo(Stage* stage) {
  if (LevelCameraController* camera = LevelCamera.Get(); camera != nullptr && stage != nullptr) {
    camera->TweenCameraToStage(stage);
  }
}

// Uses the game root's timer when there is a root. Without one, a delay of zero or less runs the
// action before this call returns, and a longer one runs as a coroutine of this object.
void LevelManager::AfterDelay(float seconds, std::function<void()> action) {
  if (ZindleGame::Instance() != nullptr) {
    ZindleGame::WaitAndInvoke(seconds, std::move(action));
  } else if (seconds <= 0.0f) {
    action();
  } else {
    StartCoroutine(DelayedAction(seconds, std::move(action)));
  }
}

// ---- lifecycle ----

void LevelManager::Initialize() {
  ZindleGame::AsService<ILevelFlowReadiness>(this);
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  bus->Register<EventShotResult>(EventHandler<EventShotResult>::Bind<&LevelManager::OnShotResult>(this),
                                 HandlerPriority::Normal);
  // Set only after registration, so a null here tells OnDestroy that there is nothing to
  // unregister.
  _bus = bus;
}

void LevelManager::OnDestroy() {
  Singleton<LevelManager>::OnDestroy();
  EventAggregator* bus = _bus;
  _bus = nullptr;
  // Only while the bus it registered with is still the game's (a reload makes a new one).
  if (bus == nullptr || ZindleGame::EventAggregator() != bus || bus->IsDisposed()) return;
  bus->Unregister<EventShotResult>(EventHandler<EventShotResult>::Bind<&LevelManager::OnShotResult>(this));
}

void LevelManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine LevelManager::StartRoutine() {
  while (!::zindle::SaveData::IsLoaded()) co_await engine::NextFrame{};
  CampaignDataSO* campaign = SaveData();
  if (LevelCount() > 0 && campaign != nullptr) {
    // Has to come before the index is read, because migration may move it to follow a level that
    // changed places in the list.
    TryMigrateSaveData();
    const int saved = campaign->CurrentCampaignLevelIndex();
    const int start = ToLevelIndex(saved);
    if (start != saved) {
      // Only code can leave such an index (a file's is checked when read); the next level must
      // follow the one shown.
      engine::Log::Warning("[LevelManager] Start() - the saved level index " + std::to_string(saved) +
                           " is out of range; level " + std::to_string(start) + " is shown");
      campaign->SetCurrentCampaignLevelIndex(start);
    }
    co_await TransitionToLevel(start);
  } else if (campaign != nullptr) {
    // Nothing to show: only the saved place is published.
    _levelIndexValue = campaign->CurrentCampaignLevelIndex();
    if (IntVariable* index = _currentLevelIndex.Get()) index->SetValue(_levelIndexValue);
  }
  // Reached only after the first transition has finished; if that throws, the flag is not set
  // here.
  _isInitialized = true;
}

// ---- saved place ----

void LevelManager::TryMigrateSaveData() {
  CampaignDataSO* campaign = SaveData();
  LevelsList* levels = Levels.Get();
  if (campaign == nullptr || levels == nullptr || levels->Count() == 0) return;
  const int levelCount = levels->Count();
  const std::optional<std::string>& savedId = campaign->CurrentCampaignLevelID();
  const int savedIndex = ToLevelIndex(campaign->CurrentCampaignLevelIndex());
  // A saved GUID that differs from the one now at the saved index means the list has changed, so
  // the level is looked up by its GUID and the number of completed passes is kept. Saved index 23
  // with 10 known levels is cycle 2; if the level now sits at position 5 of 12, the new index is 5
  // + 2 * 12 = 29. A GUID that is not found leaves the index alone.
  if (savedId.has_value() && !savedId->empty() && *savedId != levels->GetLevel(savedIndex).AssetGUID) {
    int count = campaign->LastKnownLevelCount();
    // With no usable count from an earlier run, the present one stands in, which also keeps the
    // division below from dividing by zero.
    if (count <= 0) count = levelCount;
    const int cycle = savedIndex / count;
    const int position = levels->GetLevelIndexByGUID(*savedId, cycle);
    // With fewer levels saved than there are now, the same cycle lies further on and may lie
    // beyond the range; the saved index then stays.
    const std::int64_t found = position + static_cast<std::int64_t>(cycle) * levelCount;
    if (position >= 0 && found <= CampaignDataSO::kMaxLevelIndex) {
      campaign->SetCurrentCampaignLevelIndex(static_cast<int>(found));
    }
  }
  // Stored whether or not the index moved, because the next migration must divide by the count
  // that belongs to the index now saved.
  campaign->SetLastKnownLevelCount(levelCount);
}

void LevelManager::SaveLevel(int index) {
  CampaignDataSO* campaign = SaveData();
  LevelsList* levels = Levels.Get();
  if (campaign == nullptr || levels == nullptr) return;
  campaign->SetCurrentCampaignLevelIndex(index);
  // The GUID is written together with the index; TryMigrateSaveData compares the two to notice a
  // changed list.
  campaign->SetCurrentCampaignLevelID(levels->GetLevel(index).AssetGUID);
}

// ---- levels ----

void LevelManager::GoToLevel(int index) {
  // The saved place moves on before the transition starts, so during the fades it already names
  // the new level while _levelIndexValue still holds the old one.
  SaveLevel(index);
  StartCoroutine(TransitionToLevel(index));
}

void LevelManager::ProceedToNextLevel() {
  CampaignDataSO* campaign = SaveData();
  // Counts from the saved index rather than the shown one. If 5 is saved while level 4 is still on
  // its way out, the next level is 6.
  const int current = campaign != nullptr ? campaign->CurrentCampaignLevelIndex() : _levelIndexValue;
  const int next = ToLevelIndex(static_cast<std::int64_t>(current) + 1);
  // Equal only at kMaxLevelIndex, where the clamp takes back the added one.
  if (next == current) {
    engine::Log::Warning("[LevelManager] ProceedToNextLevel() - level " + std::to_string(current) +
                         " is the last there is; it is played again");
  }
  GoToLevel(next);
}

void LevelManager::SkipLevel() {
  // Raised before the move, so listeners still find the skipped level as the current one.
  Raise<EventSkipLevel>(_levelIndexValue);
  ProceedToNextLevel();
}

void LevelManager::RestartLevel() {
  // The level object stays; only its first stage is set up again. Stage events therefore come
  // before EventLevelRestarted.
  SetCurrentStage(0);
  TweenCameraTo(CurrentStageObject());
  Raise<EventLevelRestarted>();
}

void LevelManager::GoToPrevStage() {
  if (_stageIndexValue > 0) {
    SetCurrentStage(_stageIndexValue - 1);
    TweenCameraTo(CurrentStageObject());
    return;
  }
  CampaignDataSO* campaign = SaveData();
  const std::int64_t before =
      static_cast<std::int64_t>(campaign != nullptr ? campaign->CurrentCampaignLevelIndex() : _levelIndexValue) - 1;
  // Going back from level 0 leads to the last entry of the list: index 11 with 12 levels. An empty
  // list gives -1, which the next line turns into doing nothing.
  const int index = before < 0 ? LevelCount() - 1 : ToLevelIndex(before);
  if (index < 0) return;
  SaveLevel(index);
  StartCoroutine(GoToPrevLevelRoutine(index));
}

// The transition ends on stage 0, so the last stage is selected in a second step, and listeners
// receive reset and begin events for both.
engine::Routine LevelManager::GoToPrevLevelRoutine(int index) {
  co_await TransitionToLevel(index);
  if (Level* level = _currentLevel.Get()) {
    SetCurrentStage(static_cast<int>(level->Stages.size()) - 1);
    TweenCameraTo(CurrentStageObject());
  }
}

engine::Routine LevelManager::TransitionToLevel(int levelIndex) {
  while (_isLevelTransitionInProgress) co_await engine::NextFrame{};
  // No wait lies between the loop's test and this line, so two waiting transitions cannot both get
  // through on the game's thread.
  _isLevelTransitionInProgress = true;
  // However the transition ends (a throwing listener, a stopped routine), the next one may run.
  TransitionMark mark{engine::Ref<LevelManager>(this)};

  LevelsList* levels = Levels.Get();
  if (levels == nullptr || levels->Count() == 0) {
    throw std::logic_error("[LevelManager] TransitionToLevel() - No levels to show");
  }
  if (levelIndex < 0) {
    throw std::out_of_range("[LevelManager] TransitionToLevel() - Level index " + std::to_string(levelIndex) +
                            " is negative");
  }
  // Tells how many times the list has been played through: index 25 with 12 levels is cycle 2. It
  // goes to ApplySkin below.
  const int cycle = levelIndex / levels->Count();
  // Asset and level are copied here because the fields are overwritten before the fade, while the
  // old level must still be hidden and destroyed after it.
  const std::optional<LevelReference> previousAsset = _currentLevelAsset;
  const engine::Ref<Level> previousLevel = _currentLevel;
  // Judged by the asset, not by the object: the asset stays set when a template fails to load, so
  // hasPrevious can be true while previousLevel is null. That is why the object is tested
  // separately below.
  const bool hasPrevious = previousAsset.has_value();

  Raise<EventLevelWillChange>(levelIndex, previousLevel.Get());

  LevelReference asset = levels->GetLevel(levelIndex);
  _currentLevelAsset = asset;
  // From here until the new level is assigned, CurrentStageObject gives null and OnShotResult
  // ignores shots, so a late result cannot advance the wrong level.
  _currentLevel = nullptr;
  _currentLevelPrefab = nullptr;
  // The template is ready in the first frame after the request, like any asynchronous load.
  const int loadRequestedInFrame = engine::Time::frameCount();

  if (hasPrevious) {
    // Loading gets low priority while the camera and the fade are moving and high priority once
    // the screen is covered.
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::Low);
    PlaySound2D(SoundModel::Camera_Whoosh);
    // Not awaited: the camera moves alongside the fade, which has the same duration and sets the
    // pace.
    if (LevelCameraController* camera = LevelCamera.Get()) camera->TweenCameraAway(FadeOutDuration());
    co_await FadeOverlay(1.0f, FadeOutDuration());
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::High);
  } else {
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::High);
  }

  while (engine::Time::frameCount() == loadRequestedInFrame) co_await engine::NextFrame{};
  engine::Template* prefab = engine::Resources::GetTemplate(asset.TemplatePath);
  if (prefab == nullptr) {
    throw std::runtime_error("[LevelManager] TransitionToLevel() - No level template '" + asset.TemplatePath + "'");
  }
  _currentLevelPrefab = prefab;
  // Hidden before the new level is built, so that the two are not active together; destruction
  // follows once the new one is set up.
  if (Level* previous = previousLevel.Get()) previous->GetGameObject()->SetActive(false);

  engine::GameObject* instance = engine::Instantiate(prefab, GetTransform());
  Level* level = instance->GetComponent<Level>();
  if (level == nullptr) {
    // The instance already hangs under this object and no field refers to it yet, so it would stay
    // behind if it were not destroyed before the throw.
    engine::Destroy(instance);
    throw std::runtime_error("[LevelManager] TransitionToLevel() - Template '" + asset.TemplatePath +
                             "' builds no Level");
  }
  _currentLevel = level;

  level->SetupStageBehaviours();
  level->ApplySkin(cycle);
  // Must be set before SetCurrentStage(0), because EventStageBegin carries this index.
  _levelIndexValue = levelIndex;
  if (IntVariable* index = _currentLevelIndex.Get()) index->SetValue(levelIndex);
  if (IntVariable* count = _currentStageCount.Get()) count->SetValue(static_cast<int>(level->Stages.size()));

  if (Level* previous = previousLevel.Get()) {
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::Low);
    // Templates stay registered for the whole run; releasing the old asset leaves nothing to free.
    engine::Destroy(previous->GetGameObject());
  }

  // Resets and begins the first stage while the overlay is still opaque, if there was a previous
  // level; the set-up is done before the fade-in shows it.
  SetCurrentStage(0);

  Stage* first = CurrentStageObject();
  if (!hasPrevious) {
    if (LevelCameraController* camera = LevelCamera.Get(); camera != nullptr && first != nullptr) {
      camera->GoToStageImmediately(first);
    }
  } else {
    if (LevelCameraController* camera = LevelCamera.Get(); camera != nullptr && first != nullptr) {
      camera->TweenCameraIn(first, FadeInDuration());
    }
    co_await FadeOverlay(0.0f, FadeInDuration());
  }

  // Comes after the fade-in, hence after the first stage's events. The level is read again because
  // it may have gone during the wait. The transition mark is still held, so a level change started
  // by a handler waits for this one to end.
  Raise<EventLevelChanged>(levelIndex, _currentLevel.Get());
  if (hasPrevious) PlaySound2D(SoundModel::Level_Start);
}

// ---- stages ----

void LevelManager::SetCurrentStage(int stageIndex) {
  // The index goes first because CurrentStageObject reads it. The shared variables follow, then
  // the reset and finally the begin event, so listeners of either event find the new stage in
  // place.
  _stageIndexValue = stageIndex;
  if (IntVariable* index = _currentStageIndex.Get()) index->SetValue(stageIndex);
  Stage* stage = CurrentStageObject();
  if (StageVariable* current = _currentStage.Get()) current->SetValue(engine::Ref<Stage>(stage));
  ResetCurrentStage();
  Raise<EventStageBegin>(stage, _levelIndexValue, stageIndex);
  Level* level = _currentLevel.Get();
  const int count = level != nullptr ? static_cast<int>(level->Stages.size()) : 0;
  // A single-stage level has no final stage to announce; with three stages the event comes at
  // index 2.
  if (stageIndex == count - 1 && count > 1) Raise<EventFinalStageReached>();
}

void LevelManager::ResetCurrentStage() {
  // The clock also starts anew when the same stage is played again after a miss.
  _stageStartTime = engine::Time::time();
  Raise<EventResetStage>(CurrentStageObject());
}

void LevelManager::ProceedToNextStage() {
  // There is no range check here; OnShotResult calls this only while a further stage exists.
  SetCurrentStage(_stageIndexValue + 1);
  TweenCameraTo(CurrentStageObject());
}

void LevelManager::OnShotResult(EventShotResult& evt) {
  Level* level = _currentLevel.Get();
  if (level == nullptr) return;
  const int count = static_cast<int>(level->Stages.size());
  // With three stages, success at index 0 or 1 moves on, and success at index 2 completes the
  // level.
  if (evt.IsSuccess && _stageIndexValue < count - 1) {
    ProceedToNextStage();
  } else if (evt.IsSuccess) {
    // A debug skip also skips the celebration wait.
    OnLevelCompleted(evt.IsCheat);
  } else {
    // The window may answer after this object is gone, so the callback holds a Ref instead of
    // this.
    engine::Ref<LevelManager> self(this);
    Windows().RequestRestartLevel(RestartLevelContext{_stageIndexValue, count},
                                  [self](std::optional<RestartLevelResult> result) {
                                    if (LevelManager* manager = self.Get()) manager->OnRestartWindowClosed(result);
                                  });
  }
}

void LevelManager::OnRestartWindowClosed(std::optional<RestartLevelResult> result) {
  // A window that gave no answer moves the game on the way that needs no video.
  const RestartLevelResult answer = result.value_or(RestartLevelResult{});
  switch (answer.Type) {
    case RestartType::RestartStage:
      ResetCurrentStage();
      break;
    case RestartType::RestartLevel:
      RestartLevel();
      break;
    default:
      // Thrown before the event below, so an unknown answer is not reported as a result.
      throw std::out_of_range("[LevelManager] OnShotResult() - RestartType " +
                              std::to_string(static_cast<int>(answer.Type)) + " is out of range");
  }
  Level* level = _currentLevel.Get();
  const int count = level != nullptr ? static_cast<int>(level->Stages.size()) : 0;
  // Raised after the restart took effect, so stage and index are those now current: a miss at
  // index 2 answered with RestartLevel reports index 0.
  Raise<EventReviveOfferResult>(CurrentStageObject(), _levelIndexValue, _stageIndexValue, count,
                                answer.Type == RestartType::RestartStage, answer.WasVideoAvailable);
}

// ---- completion ----

void LevelManager::OnLevelCompleted(bool skipWait) {
  engine::Ref<LevelManager> self(this);
  // On the root, so the celebration is not tied to this object's routines.
  if (ZindleGame* root = ZindleGame::Instance()) {
    root->StartCoroutine(CelebrationRoutine(self, skipWait));
  } else {
    StartCoroutine(CelebrationRoutine(self, skipWait));
  }
}

// Takes the manager as a Ref by value, because the routine may run on the root and outlive it.
engine::Routine LevelManager::CelebrationRoutine(engine::Ref<LevelManager> self, bool skipWait) {
  if (!skipWait && self) {
    // Measured from before the minimum wait, so the maximum covers the whole celebration: with a
    // minimum of 1 s and a maximum of 4 s, the loop polls for at most about 3 s more. The minimum
    // is waited out even if it exceeds the maximum.
    const float endTime = engine::Time::time() + self->_maxCelebrationDuration;
    co_await engine::WaitForSeconds(self->_minCelebrationDuration);
    while (AnimatorCelebrationBehaviour::IsCelebrationInProgress() && engine::Time::time() < endTime) {
      co_await engine::NextFrame{};
    }
  }
  // Looked up again after the waits; if the manager is gone, no reward is offered and no event
  // raised.
  LevelManager* manager = self.Get();
  if (manager == nullptr) co_return;

  const LevelRewardDefinitions definitions =
      manager->RewardDefinitions ? manager->RewardDefinitions() : LevelRewardDefinitions{};
  Level* level = manager->_currentLevel.Get();
  const bool isBonus = level != nullptr && level->IsBonusLevel;
  const LevelRewardDefinition& definition = isBonus ? definitions.BonusLevelReward : definitions.BaseLevelReward;
  // A multiplier below 1 would shrink the reward, so 0.5 counts as 1.
  const float multiplier = std::max(definition.Multiplier, 1.0f);

  double claim = definition.Coins;
  if (IntVariable* unclaimed = manager->_currentUnclaimedCoins.Get(); unclaimed != nullptr && unclaimed->Value() > 0) {
    claim += unclaimed->Value();
    // Emptied once added to the claim, so the same coins are not offered again after the next
    // level. A reward of 50 with 20 unclaimed gives a claim of 70, not yet multiplied.
    unclaimed->SetValue(0);
  }

  // Listeners see the unclaimed coins already at zero, and the after-level window has not been
  // requested yet.
  Raise<EventLevelCompleted>(manager->_levelIndexValue);

  AfterLevelRequest request;
  request.BaseClaim = claim;
  request.Multiplier = multiplier;
  request.LevelIndex = manager->_levelIndexValue;
  request.IsBonusLevel = isBonus;
  request.CanBeMultiplied = multiplier >= kCanMultiplyThreshold;
  manager->Windows().RequestAfterLevel(request, [self](AfterLevelContext* context, AfterLevelResult* result) {
    if (LevelManager* m = self.Get()) m->OnAfterLevelClosed(context, result);
  });
}

void LevelManager::OnAfterLevelClosed(AfterLevelContext* context, AfterLevelResult* result) {
  // A null result drops only the event; the game still goes on to the next level.
  if (result != nullptr) Raise<EventAfterLevelResult>(context, result);
  engine::Ref<LevelManager> self(this);
  AfterDelay(kNextLevelDelay, [self] {
    if (LevelManager* manager = self.Get()) manager->ProceedToNextLevel();
  });
}

}  // namespace zindle
