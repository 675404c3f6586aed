#pragma once
// One reaction of a transform animator to its events (enabled, played, first wait started, loop
// started, all loops done): set the animator's own transform (not its Target), switch renderers,
// or restart, play or stop other animators. An action runs only while the animator's channel named
// by Target is switched on, and each one writes "ProcessAction: <type>" to the debug log.
//
// Actions are shared-owned by their animator's list; the animator's event lists hold them weakly,
// so an action taken out of the list is never called.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "visuals/timing/basic_t.h"

namespace zindle::visuals {

class TransformAnimatorUltimate;

class TransformAction : public std::enable_shared_from_this<TransformAction> {
 public:
  enum class Events { Enable = 0, StartDelayFirstTime = 1, Start = 2, End = 3, OnPlay = 4 };
  enum class Targets { Position = 0, Rotation = 1, Scale = 2 };
  enum class ActionTypes {
    Position = 0,
    Rotation = 1,
    Scale = 2,
    Renderer = 3,
    RendererWithChildrens = 4,
    ResetTimer = 5,
    ResetAllTimersChildren = 6,
    Play = 7,
    Stop = 8,
  };

  using Callback = engine::Delegate<void()>;
  using AnimationCallback = engine::Delegate<void(BasicT::ActionTypes)>;

  Events Event = Events::Enable;
  Targets Target = Targets::Position;
  ActionTypes ActionType = ActionTypes::ResetTimer;
  glm::vec2 Position{0.0f};
  float Rotation = 0.0f;
  glm::vec2 Scale{0.0f};
  std::vector<engine::Ref<TransformAnimatorUltimate>> AnimatorToReset;
  std::vector<engine::Ref<TransformAnimatorUltimate>> AnimatorsPlay;
  std::vector<engine::Ref<TransformAnimatorUltimate>> AnimatorsStop;
  engine::Ref<engine::GameObject> AnimatorsToReset;
  bool Active = true;
  TransformAnimatorUltimate* _animator = nullptr;

  void RegisterAnimator(TransformAnimatorUltimate* animator);
  void ProcessActionIfPossible();
  void ProcessActionIfPossible(BasicT::ActionTypes type);
  bool CanProcessCall(BasicT::ActionTypes type) const;
  bool IsSettingActivated() const;
  void ProcessAction();
  void EnableRenderer(bool enabled);
  void EnableAllRenderers(bool enabled);

  // The delegates by which this action is hooked to its animator's lists.
  Callback PlainCallback();
  AnimationCallback EventCallback();

  // False for an empty list, else whether an equal callback is in it.
  template <class... Args>
  static bool IsActionRegistred(const engine::Event<Args...>& list, const engine::Delegate<void(Args...)>& callback) {
    return list.Count() > 0 && list.Contains(callback);
  }
};

const char* ToString(TransformAction::ActionTypes type);

}  // namespace zindle::visuals
