/*
 * Builds and inspects the tween-backed actions behind functions that speak only of the base action
 * type, so that the tests using them need no tween header.
 */
#include "core/sequencer/tween_sequence_action.h"
#include "platform/tween/tween.h"
#include "tests/core/sequencer/test_actions.h"

namespace seqtest {

std::shared_ptr<zindle::ASequenceAction> MakeFloatTweenAction(float duration, float delay, float* value) {
  // The setter keeps the raw pointer, so *value must outlive the tween.
  engine::Tween tween = engine::Tweens::Float(0.0f, 1.0f, duration, [value](float v) { *value = v; });
  tween.SetEase(engine::Ease::Linear);
  return std::make_shared<zindle::TweenSequenceAction>(tween, delay);
}

bool TweenOfActionAlive(const std::shared_ptr<zindle::ASequenceAction>& action) {
  auto* t = dynamic_cast<zindle::TweenSequenceAction*>(action.get());
  return t != nullptr && t->Tween.IsActive();
}

void ResetTweens() { engine::TweenManager::Reset(); }

}  // namespace seqtest
