/*
 * Keeps an on/off state and, through a group, makes toggles exclusive. Toggles join their group's
 * list when enabled and leave it when disabled. State changes go through Set, which consults the
 * group; the group in turn switches other members off through their own setters, so Set runs again
 * for each of them.
 */
#include "platform/engine/ui/toggle.h"

#include <algorithm>

#include "platform/engine/ui/graphic.h"

namespace engine {

// ---- Toggle ----

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = group;
  if (group != nullptr && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    // A toggle that joins while on wins over the members already on.
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowState();
}

void Toggle::Start() { ShowState(); }

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (value == isOn_) return;
  ToggleGroup* g = group_.Get();
  if (g != nullptr && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // Stored before the group is asked, so AnyTogglesOn sees the new state. It also lets the other
    // members go off in NotifyToggleOn, since this one already counts as on.
    isOn_ = value;
    // The last member that is on stays on when the group may not be all off.
    if (!isOn_ && !g->AnyTogglesOn() && !g->allowSwitchOff()) {
      isOn_ = true;
      return;
    }
    // The other members raise their off events here, before this toggle raises its own on event
    // below.
    if (isOn_) g->NotifyToggleOn(this, sendCallback);
  } else {
    isOn_ = value;
  }
  ShowState();
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.Get()) {
    if (CanvasRenderer* r = g->canvasRenderer()) r->SetAlpha(isOn_ ? 1.0f : 0.0f);
  }
}

// ---- ToggleGroup ----

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.Get()) out.push_back(toggle);
  }
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Members() returns a separate list, so a callback that registers or unregisters a toggle does
  // not disturb this loop.
  for (Toggle* t : Members()) {
    if (t == toggle) continue;
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (toggle == nullptr) return;
  // References that no longer resolve are dropped first, then a toggle already listed is not added
  // twice.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; })) {
    toggles_.emplace_back(toggle);
  }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> members = Members();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !members.empty()) {
    members.front()->SetIsOn(true);
    NotifyToggleOn(members.front());
  }
  // Read again after the step above. If A, B and C are on, in that order of registration, B and C
  // are turned off.
  const std::vector<Toggle*> on = ActiveToggles();
  for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Members()) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : Members()) {
    if (t->isOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool oldAllowSwitchOff = allowSwitchOff_;
  // Lifted for the loop, as Set would otherwise refuse to turn off the last member that is on.
  allowSwitchOff_ = true;
  for (Toggle* t : Members()) {
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff_ = oldAllowSwitchOff;
}

int ToggleGroup::ToggleCount() const { return static_cast<int>(Members().size()); }

}  // namespace engine
