#pragma once
// The speech-bubble emotes of a standing figure. From its wake it hears the moments of its own
// stage (goal, miss, kick, stage start) and the hits of figures (its own and its stage-mates'),
// and for each draws against the preset's chance; a figure on screen then shows a bubble after a
// random delay. A bubble blocks the next ones for three seconds: a reaction due meanwhile is
// dropped. The delay and the lock belong to the figure: they still run while it is disabled and
// do nothing once it is destroyed.
//
// Every hit of the figure's obstacle raises EventCharacterCollision, with or without a preset.
//
// On screen: in front of the main camera (positive viewport depth) and strictly inside the
// viewport. A figure behind the camera projects into the viewport mirrored, so the depth is
// required too.

#include <functional>
#include <vector>

#include "gameplay/characters/emote_personality_preset.h"
#include "gameplay/levels/stage.h"
#include "gameplay/levels/stage_behaviour.h"
#include "gameplay/obstacles/obstacle.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/image.h"

namespace zindle {

class EmoteController : public engine::Behaviour, public IStageBehaviour {
 public:
  static constexpr float kReactionLockSeconds = 3.0f;

  EmoteController();

  // ---- editor data ----
  engine::Ref<Obstacle> ObstacleComponent;
  // None: the figure only reports its hits.
  engine::Ref<EmotePersonalityPreset> PersonalityPreset;
  engine::Ref<engine::Image> EmoteImage;
  engine::Ref<engine::Animator> EmoteAnimator;

  // The draws: a uniform float in [min, max], both ends included. Tests script it.
  std::function<float(float, float)> RandomRange = [](float min, float max) { return engine::Random::Range(min, max); };

  Stage* ParentStage() const { return _parentStage.Get(); }
  void SetParentStage(Stage* stage) override { _parentStage = stage; }
  bool IsReactionPlaying() const { return _isReactionPlaying; }

  // Hears T on the game's bus until destroyed; reacts when the condition is absent or holds. The
  // preset is read when the event comes (it belongs to the personality asset, which may change).
  template <class T>
  void RegisterEventReaction(const EmoteReactionPreset& preset, std::function<bool(T&)> condition = {});
  void TryWaitAndReact(const EmoteReactionPreset& preset);
  void PlayReactionImmediate(const EmoteReactionPreset& preset);
  bool IsOnScreen() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnObstacleCollision(const engine::Collision& collision);
  bool IsOwnStage(const Stage* stage) const { return stage != nullptr && stage == ParentStage(); }

  std::vector<std::function<void()>> _onDestroyCallbacks;
  bool _isReactionPlaying = false;
  engine::Ref<Stage> _parentStage;
  engine::Ref<Obstacle> _subscribedObstacle;
  engine::SlotId _nextSlot = 1;

  static inline const int ShowHash = engine::Animator::StringToHash("Show");
};

template <class T>
void EmoteController::RegisterEventReaction(const EmoteReactionPreset& preset, std::function<bool(T&)> condition) {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr || bus->IsDisposed()) return;
  const EmoteReactionPreset* presetPtr = &preset;
  engine::Ref<EmotePersonalityPreset> personality = PersonalityPreset;
  EventHandler<T> handler(this, _nextSlot++, [this, presetPtr, personality, condition](T& evt) {
    if (personality.Get() == nullptr) return;
    if (!condition || condition(evt)) TryWaitAndReact(*presetPtr);
  });
  bus->template Register<T>(handler, HandlerPriority::Normal);
  _onDestroyCallbacks.push_back([bus, handler] {
    // The bus may have gone first (the game root's end).
    if (ZindleGame::EventAggregator() == bus && !bus->IsDisposed()) bus->template Unregister<T>(handler);
  });
}

}  // namespace zindle
