#pragma once
// One pooled row of a task list: its content, progress, claimable look, reward and claim button,
// and the pop-in and pop-out animations that grow and shrink it in its list. The animations run
// on unscaled time, so they play while the game stands still behind the window.
//
// Taken out of the pool the row's object is switched on; before it goes back its animations are
// killed, its size and content scale are reset and it is switched off.

#include <glm/vec2.hpp>

#include "core/pools/i_pooled_object.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "view/tree/parent_view_behaviour.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace zindle {

class AQuestProgressDisplay;
class CurrencyDisplay;

class BaseTaskEntryDisplay : public ParentViewBehaviour, public IPooledObject {
 public:
  static constexpr float kPopInDelay = 0.3f;
  static constexpr float kPopDuration = 0.35f;

  // ---- editor data; each may be missing ----
  engine::Ref<engine::Transform> ContentWrapper;
  engine::Ref<AQuestProgressDisplay> ProgressDisplay;
  engine::Ref<engine::GameObject> ClaimableState;
  engine::Ref<CurrencyDisplay> RewardDisplay;
  engine::Ref<engine::Button> ClaimButton;

  void Awake() override;
  void OnShow() override;
  void OnHide() override;

  void OnTakenOut() override;
  void OnWillRecycle() override;
  virtual void OnClaimClicked() = 0;

  engine::TweenSequence PopInAnimation();
  engine::TweenSequence PopOutAnimation();
  void UpdateProgressDisplay(int currentCount, int requiredCount, float completedRatio);

  glm::vec2 DefaultSize() const { return _defaultSize; }

 private:
  void InvokeClaim() { OnClaimClicked(); }
  glm::vec2 Size() const;
  void SetSize(glm::vec2 size);
  glm::vec3 WrapperScale() const;
  void SetWrapperScale(glm::vec3 scale);

  glm::vec2 _defaultSize{0.0f};
  engine::Ref<engine::Button> _subscribedClaim;
};

}  // namespace zindle
