#pragma once
// One day of the daily rewards window: its look (a state preset per state), its day label (the
// day number, "today" or "next"), the reward in a frame of the matching state, and a button that
// claims today's reward, only while the day is claimable. A claim plays the reward's feedback from
// the button.

#include <memory>
#include <string>

#include "meta/reward_displays/reward_frame_controller.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "view/state/a_state_preset.h"
#include "view/tree/parent_view_behaviour.h"

namespace engine {
class Button;
}

namespace zindle {

class IRewardInstance;
class Localize;
class LocSingleStringParam;
class RewardDisplay;

class DailyRewardItemController : public ParentViewBehaviour {
 public:
  enum class State : int { NotReady = 0, Claimable = 1, Claimed = 2, Timer = 3 };

  static constexpr const char* kDayNumberParam = "PARAM1";
  static inline const int ClaimTriggerID = engine::Animator::StringToHash("Claim");

  // ---- editor data; each may be missing ----
  engine::Ref<engine::Button> Button;
  engine::Ref<Localize> DayNumberLocalize;
  engine::Ref<LocSingleStringParam> DayNumberText;
  std::string TermDayNumber;
  std::string TermToday;
  std::string TermNext;
  engine::Ref<zindle::RewardDisplay> RewardDisplay;
  std::shared_ptr<AStatePreset> StateClaimable;
  std::shared_ptr<AStatePreset> StateClaimed;
  std::shared_ptr<AStatePreset> StateNotReady;
  std::shared_ptr<AStatePreset> StateTimer;
  engine::Ref<engine::Animator> ClaimAnimator;

  // Shows the day (from 1) in the state. A value outside State throws std::out_of_range naming
  // "state".
  void SetupReward(State state, std::shared_ptr<IRewardInstance> reward, int day);
  const std::string& GetDayTermByState(State state) const;
  static RewardFrameState StateToFrameState(State state);

  State CurrentState() const { return _state; }
  int Day() const { return _day; }

  void OnShow() override;
  void OnHide() override;
  // The button: the claim animation, then the claim; the feedback flies from the button.
  void OnClick();

 private:
  State _state = State::NotReady;
  int _day = 0;
  engine::Ref<engine::Button> _subscribedButton;
};

}  // namespace zindle
