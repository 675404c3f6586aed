#include "interface/widgets/show_if.h"

#include <algorithm>

namespace zindle {

// ---- AShowIf ----

engine::Delegate<void()> AShowIf::ChangeHandler() { return engine::Delegate<void()>::Bind<&AShowIf::UpdateState>(this); }

void AShowIf::Watch(AVariable<>* variable) {
  if (variable == nullptr) return;
  // Removed first, so a variable watched twice (also as one of the compared ones) calls once.
  variable->OnChanged.Remove(ChangeHandler());
  variable->OnChanged.Add(ChangeHandler());
  if (std::none_of(_watched.begin(), _watched.end(), [variable](const auto& w) { return w.Get() == variable; })) {
    _watched.emplace_back(variable);
  }
}

void AShowIf::OnShow() {
  CanvasGroupFader::OnShow();
  Watch(Variable.Get());
  SetCanvasGroupActiveImmediately(EvaluateState());
}

void AShowIf::OnHide() {
  CanvasGroupFader::OnHide();
  // Every variable watched while shown, even if a slot was changed meanwhile.
  for (const auto& watched : _watched) {
    if (AVariable<>* variable = watched.Get()) variable->OnChanged.Remove(ChangeHandler());
  }
  _watched.clear();
}

void AShowIf::UpdateState() { FadeCanvasGroupActive(EvaluateState()); }
void AShowIf::UpdateStateImmediately() { SetCanvasGroupActiveImmediately(EvaluateState()); }

// ---- ShowIfNotNull ----

bool ShowIfNotNull::EvaluateState() const { return Variable && !Variable.Identity().IsNull(); }

// ---- ShowIfEqualToAnyOf ----

void ShowIfEqualToAnyOf::OnShow() {
  for (const VariableSlot& slot : EqualToAnyOf) Watch(slot.Get());
  AShowIf::OnShow();
}

bool ShowIfEqualToAnyOf::EvaluateState() const {
  if (EqualToAnyOf.empty()) return false;
  const ValueIdentity watched = Variable.Identity();
  return std::any_of(EqualToAnyOf.begin(), EqualToAnyOf.end(),
                     [&watched](const VariableSlot& slot) { return slot && slot.Identity().SameAs(watched); });
}

}  // namespace zindle
