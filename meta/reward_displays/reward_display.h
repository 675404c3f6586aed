#pragma once
// Shows any reward: the display template the rewards manager holds for the reward's kind is taken
// out of the shared pool named after that kind (two made at once), under this display, filled and
// put in the remembered frame state. It is spawned only while the display is shown: hiding sends
// the object back to its pool, showing again takes one out for the same reward and state.
//
// A kind without a template shows nothing (and is tried again at the next show); a template without
// a typed display is spawned empty and still goes back to its own pool.

#include <memory>
#include <string>

#include "meta/reward_displays/a_zindle_reward_display.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/reward_displays/reward_frame_controller.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class GameObject;
}

namespace zindle {

class RewardDisplay : public AViewBehaviour {
 public:
  static constexpr int kPoolCapacity = 2;

  // Replaces what is shown. A shared reward stays alive while it is shown.
  void SetReward(std::shared_ptr<IRewardInstance> reward, RewardFrameState state = RewardFrameState::Default);
  void SetRewardFrameState(RewardFrameState state);

  const std::shared_ptr<IRewardInstance>& Reward() const { return _reward; }
  RewardFrameState FrameState() const { return _frameState; }
  bool IsSpawned() const { return _spawned; }
  engine::GameObject* SpawnedObject() const { return _spawnedObject.Get(); }
  AZindleRewardDisplay<void>* TypedDisplay() const { return _typedDisplay.Get(); }

  void Despawn();
  void Spawn();

  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<IRewardInstance> _reward;
  RewardFrameState _frameState = RewardFrameState::Default;
  bool _spawned = false;
  engine::Ref<engine::GameObject> _spawnedObject;
  engine::Ref<AZindleRewardDisplay<void>> _typedDisplay;
  // The pool the object came from.
  std::string _spawnedPool;
};

}  // namespace zindle
