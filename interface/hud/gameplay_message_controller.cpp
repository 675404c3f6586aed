/*
 * Plays one message at a time: ShowMessage fills in the texts and triggers the animation, and the
 * animator's closing event leads to OnAnimFinished, which calls the starter back. The animator is
 * listened to only while the component is enabled.
 */
#include "interface/hud/gameplay_message_controller.h"

#include <utility>

#include "platform/engine/transform.h"

namespace zindle {

namespace {

constexpr engine::SlotId kMessageAnimationSlot = 1;

}  // namespace

void GameplayMessageController::Awake() { GetTransform()->SetLocalScale(glm::vec3(0.0f)); }

void GameplayMessageController::OnEnable() {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  // A lambda cannot be compared, so the owner and slot number identify the handler; OnDisable must
  // remove it with the same pair.
  animator->OnAnimationEvent().Add(
      {this, kMessageAnimationSlot,
       [this](engine::Animator* a, const engine::AnimationEvent& e, const engine::AnimatorStateInfo& s, int layer) {
         OnAnimationEvent(a, e, s, layer);
       }});
  _listenedAnimator = animator;
}

void GameplayMessageController::OnDisable() {
  // Uses the remembered animator because the public Animator field may point elsewhere by now.
  if (engine::Animator* animator = _listenedAnimator.Get()) {
    animator->OnAnimationEvent().Remove(
        engine::Event<engine::Animator*, const engine::AnimationEvent&, const engine::AnimatorStateInfo&, int>::Handler::Key(
            this, kMessageAnimationSlot));
  }
  _listenedAnimator.Reset();
}

void GameplayMessageController::ShowMessage(const std::string& titleTerm, const std::string& messageTerm,
                                            const glm::vec4& color, Callback callback) {
  // The flag and callback are set before the trigger, so they are in place when the closing event
  // arrives.
  IsInProgress = true;
  _callback = std::move(callback);
  if (Localize* title = TitleLocalize.Get()) title->SetTerm(titleTerm);
  if (Localize* message = MessageLocalize.Get()) message->SetTerm(messageTerm);
  if (engine::Text* text = MessageText.Get()) text->SetColor(color);
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(ShowHash);
}

void GameplayMessageController::OnAnimFinished() {
  // Cleared before the callback, because a message started from inside it sets the flag to true
  // again, and that must last.
  IsInProgress = false;
  // Taken out first: the callback may hand this controller to a new message with a new callback.
  Callback callback = std::exchange(_callback, nullptr);
  if (callback) callback(this);
}

void GameplayMessageController::OnAnimationEvent(engine::Animator*, const engine::AnimationEvent& event,
                                                 const engine::AnimatorStateInfo&, int) {
  if (event.functionName == kFinishedEvent) OnAnimFinished();
}

}  // namespace zindle
