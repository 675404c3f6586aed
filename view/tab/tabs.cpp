/*
 * Switches a group between tabs and keeps the buttons' toggles in step. Buttons register with
 * their group in Awake; a click, or the group's OnShowView, then leads to SelectTab. That call
 * updates each registered button, hides the tabs of the others, shows the chosen tab and remembers
 * its button for the next time the view is shown.
 */
#include "view/tab/tabs.h"

#include <algorithm>

#include "core/util/component_helpers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "view/state/a_toggleable_behaviour.h"

namespace zindle {

// ---- TabGroup ----

void TabGroup::RegisterTab(TabButton* tabButton) {
  if (tabButton == nullptr) return;
  // The list is created by the first registration; until then the default selection has nothing to
  // choose from.
  if (!_tabButtons) _tabButtons.emplace();
  _tabButtons->emplace_back(tabButton);
}

void TabGroup::UnregisterTab(TabButton* tabButton) {
  if (!_tabButtons) return;
  auto it = std::find_if(_tabButtons->begin(), _tabButtons->end(), [&](const auto& b) { return b.Raw() == tabButton; });
  if (it != _tabButtons->end()) _tabButtons->erase(it);
}

void TabGroup::SelectTab(TabButton* tabButtonToSelect) {
  if (_tabButtons) {
    // By index: a toggle's reaction may register or drop buttons.
    for (std::size_t i = 0; i < _tabButtons->size(); ++i) {
      TabButton* button = (*_tabButtons)[i].Get();
      if (button == nullptr) continue;
      const bool selected = button == tabButtonToSelect;
      button->SetSelectedState(selected);
      BaseTabController* tab = button->Tab.Get();
      // The show state is checked first, so a tab that is already hidden does not run its hide
      // steps again.
      if (!selected && tab != nullptr && tab->GetShowState() != ShowState::Hidden) tab->HideTabInternal();
    }
  }
  // Null is a valid choice: the loop has then deselected each button, and clearing _selectedTab
  // makes the next OnShowView pick the default.
  if (tabButtonToSelect != nullptr) {
    BaseTabController* tab = tabButtonToSelect->Tab.Get();
    if (tab != nullptr && tab->GetShowState() != ShowState::Shown) tab->ShowTabInternal();
  }
  _selectedTab = tabButtonToSelect;
}

void TabGroup::SelectDefaultTab() {
  if (!_tabButtons) return;
  TabButton* candidate = nullptr;
  for (const auto& ref : *_tabButtons) {
    TabButton* button = ref.Get();
    if (button == nullptr) continue;
    // The strict comparison lets the earliest registered button win a tie: priorities 1, 3, 3
    // select the second button.
    if (candidate == nullptr || button->TabPriority > candidate->TabPriority) candidate = button;
  }
  if (candidate != nullptr) SelectTab(candidate);
}

void TabGroup::OnShowView(BaseParentViewBehaviour* parentView) {
  // Selecting the remembered button again reapplies its toggles, and the default is used only when
  // none is held.
  if (TabButton* selected = _selectedTab.Get()) {
    SelectTab(selected);
  } else {
    SelectDefaultTab();
  }
  ParentViewBehaviour::OnShowView(parentView);
}

// ---- TabButton ----

void TabButton::SetSelectedState(bool selected) {
  for (std::size_t i = 0; i < StateToggles.size(); ++i) {
    if (AToggleableBehaviour* toggle = StateToggles[i].Get()) toggle->SetState(selected);
  }
}

void TabButton::Awake() {
  // An assigned group takes precedence; the parents are searched only when it is empty.
  if (!TabGroup) TabGroup = GameObjectExtensions::GetComponentInParents<zindle::TabGroup>(this);
  if (zindle::TabGroup* group = TabGroup.Get()) {
    group->RegisterTab(this);
    // Kept apart from TabGroup so that OnDestroy leaves the group actually joined, even if
    // TabGroup is reassigned later.
    _registeredWith = group;
  }
}

void TabButton::OnDestroy() {
  if (zindle::TabGroup* group = _registeredWith.Get()) group->UnregisterTab(this);
}

void TabButton::OnPointerClick(engine::PointerEventData& eventData) {
  (void)eventData;
  if (zindle::TabGroup* group = TabGroup.Get()) group->SelectTab(this);
  // Emitted after the selection, so listeners run once the switch is done, and also when there is
  // no group.
  onClick.Emit();
}

// ---- BaseTabController ----

void BaseTabController::Awake() {
  BaseParentViewBehaviour::Awake();
  _canvasGroup = BehaviourExtensions::GetOrAddComponent<engine::CanvasGroup>(this);
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  _graphicRaycaster = BehaviourExtensions::GetOrAddComponent<engine::GraphicRaycaster>(this);
}

void BaseTabController::ShowTabInternal() {
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetAlpha(1.0f);
    group->SetBlocksRaycasts(true);
  }
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(true);
  _isForceHidden = false;
  UpdateVisibility(ShowState::Shown);
}

// Hides by zero alpha and disabled raycasts; the object itself is not deactivated here.
void BaseTabController::HideTabInternal() {
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
  }
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(false);
  // Set before UpdateVisibility, so code run by that call sees the new flag.
  _isForceHidden = true;
  UpdateVisibility(ShowState::Hidden);
}

void BaseTabController::UpdateInteractiveState() {
  // Reads _isViewVisible rather than taking a direction, which lets OnShow and OnHide share it.
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(_isViewVisible);
}

void BaseTabController::OnShow() { UpdateInteractiveState(); }
void BaseTabController::OnHide() { UpdateInteractiveState(); }

}  // namespace zindle
