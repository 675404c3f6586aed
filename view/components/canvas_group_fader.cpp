/*
 * Drives a canvas group's alpha either through a tween or in one step, and sets its two input
 * flags within the same call in both cases. Either path first kills the tweens targeting the
 * group, so the latest request wins. The conditional fader turns an int into active or inactive
 * through its comparison: showing subscribes to the variable and applies its current value, a
 * later change takes the faded or the immediate path, and hiding unsubscribes.
 */
#include "view/components/canvas_group_fader.h"

#include <stdexcept>
#include <string>

#include "platform/tween/tween.h"

namespace zindle {

// ---- CanvasGroupFader ----

void CanvasGroupFader::Reset() { CanvasGroup = GetComponent<engine::CanvasGroup>(); }

void CanvasGroupFader::KillTweens() {
  if (engine::CanvasGroup* group = CanvasGroup.Get()) engine::Tweens::Kill(group);
}

void CanvasGroupFader::FadeCanvasGroupActive(bool active) {
  engine::CanvasGroup* group = CanvasGroup.Get();
  if (group == nullptr) return;
  // Kill finds the earlier fade by the group that SetTarget attaches below. Without this call two
  // tweens would write the same alpha.
  KillTweens();
  // The tween's callbacks run after this method has returned, so they hold a Ref they can test
  // instead of the raw pointer.
  engine::Ref<engine::CanvasGroup> target(group);
  engine::Tweens::To([target] { return target ? target->alpha() : 0.0f; },
                     [target](float alpha) {
                       if (target) target->SetAlpha(alpha);
                     },
                     active ? Alpha : 0.0f, CanvasGroupTweenDuration)
      .SetUpdate(engine::UpdateType::Normal)
      .SetTarget(group);
  UpdateCanvasGroupSettings(active);
}

void CanvasGroupFader::SetCanvasGroupActiveImmediately(bool active) {
  engine::CanvasGroup* group = CanvasGroup.Get();
  if (group == nullptr) return;
  // A fade still running would overwrite the alpha set below on its next update.
  KillTweens();
  group->SetAlpha(active ? Alpha : 0.0f);
  UpdateCanvasGroupSettings(active);
}

void CanvasGroupFader::UpdateCanvasGroupSettings(bool active) {
  engine::CanvasGroup* group = CanvasGroup.Get();
  if (group == nullptr) return;
  group->SetInteractable(active && Interactable);
  group->SetBlocksRaycasts(active && BlocksRaycasts);
}

// ---- IntConditionalCanvasGroupFader ----

engine::Delegate<void(const int&)> IntConditionalCanvasGroupFader::ValueHandler() {
  return engine::Delegate<void(const int&)>::Bind<&IntConditionalCanvasGroupFader::OnValueChanged>(this);
}

void IntConditionalCanvasGroupFader::OnShow() {
  CanvasGroupFader::OnShow();
  IntVariable* variable = Variable.Get();
  if (variable == nullptr) return;
  // Shows and hides come in pairs, so this is the one listener; removing first keeps it so.
  variable->OnValueChanged.Remove(ValueHandler());
  variable->OnValueChanged.Add(ValueHandler());
  // OnHide unsubscribes from this remembered variable, so assigning another one to Variable while
  // shown leaves no handler behind on the first.
  _listenedVariable = variable;
  SetCanvasGroupActiveImmediately(EvaluateCondition(variable->Value()));
}

void IntConditionalCanvasGroupFader::OnHide() {
  CanvasGroupFader::OnHide();
  if (IntVariable* variable = _listenedVariable.Get()) variable->OnValueChanged.Remove(ValueHandler());
  _listenedVariable.Reset();
}

void IntConditionalCanvasGroupFader::OnValueChanged(const int& value) {
  const bool active = EvaluateCondition(value);
  // The new state picks which flag counts. With GreaterThan and a ComparisonValue of 3, a change
  // to 5 is active and reads FadeIn, while a change to 3 is inactive and reads FadeOut.
  if (active ? FadeIn : FadeOut) {
    FadeCanvasGroupActive(active);
  } else {
    SetCanvasGroupActiveImmediately(active);
  }
}

bool IntConditionalCanvasGroupFader::EvaluateCondition(int value) const {
  switch (Comparison) {
    case ComparisonType::Equals:
      return value == ComparisonValue;
    case ComparisonType::NotEquals:
      return value != ComparisonValue;
    case ComparisonType::GreaterThan:
      return value > ComparisonValue;
    case ComparisonType::LessThan:
      return value < ComparisonValue;
  }
  // The switch has no default, so a Comparison holding a number outside the enum, such as 7, ends
  // up here.
  throw std::out_of_range("[IntConditionalCanvasGroupFader] EvaluateCondition() - Unknown comparison " +
                          std::to_string(static_cast<int>(Comparison)));
}

}  // namespace zindle
