#pragma once
// A toggle: an on/off control flipped by a click (when active and interactable). Every change of
// its state raises onValueChanged with the new state (SetIsOnWithoutNotify changes it quietly); its
// graphic (the check mark) shows exactly while it is on.
//
// A toggle may belong to a group, which keeps at most one of its active members on: turning one on
// turns the others off. Without allowSwitchOff the group also keeps one on: it turns its first
// member on when none is, and a member that is on cannot be turned off by itself.

#include <vector>

#include "platform/engine/ui/selectable.h"
#include "platform/signals/event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Set(bool value, bool sendCallback);
  void ShowState();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  // Turns every other member off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Puts one member on when none is and switching off is not allowed, and leaves only the first
  // member on when several are.
  void EnsureValidState();
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  int ToggleCount() const;

  void OnEnable() override { EnsureValidState(); }
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Toggle*> Members() const;

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
