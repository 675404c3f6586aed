#pragma once
// One dot of the level progress bar: its animator shows whether the stage is still to come, being
// played or done. The state is an int parameter of the dot's animator; finishing a stage also
// fires a trigger so the dot can play its done animation rather than just switch.

#include "core/variables/animator_parameter.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"

namespace zindle {

enum class StageState : int { Default = 0, CurrentStage = 1, Done = 2 };

class StageStateDisplay : public engine::Behaviour {
 public:
  // ---- editor data ----
  engine::Ref<engine::Animator> Animator;
  AnimatorParameter State{"State"};
  AnimatorParameter DoneTrigger{"Done"};

  void SetState(StageState state);
  void PlayDoneAnim();
};

}  // namespace zindle
