#pragma once
// One animated message on the pitch. It stays scaled to nothing until its "Show" animation scales
// it up; the animation's closing event (an animation event named "OnAnimFinished" on its animator)
// ends the message and hands the controller back to whoever started it.

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "core/variables/animator_parameter.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/text.h"
#include "view/loc/localize.h"

namespace zindle {

class GameplayMessageController : public engine::Behaviour {
 public:
  using Callback = std::function<void(GameplayMessageController*)>;

  static constexpr int ShowHash = AnimatorParameter::StringToHash("Show");
  // The animation event that closes a message.
  static constexpr const char* kFinishedEvent = "OnAnimFinished";

  // ---- editor data ----
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> MessageText;
  engine::Ref<Localize> TitleLocalize;
  engine::Ref<Localize> MessageLocalize;
  engine::Ref<engine::Animator> Animator;

  bool IsInProgress = false;

  void ShowMessage(const std::string& titleTerm, const std::string& messageTerm, const glm::vec4& color,
                   Callback callback);
  // The end of the message animation.
  void OnAnimFinished();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAnimationEvent(engine::Animator* animator, const engine::AnimationEvent& event,
                        const engine::AnimatorStateInfo& state, int layer);

  Callback _callback;
  // The animator whose events were subscribed to, so the same one is left.
  engine::Ref<engine::Animator> _listenedAnimator;
};

}  // namespace zindle
