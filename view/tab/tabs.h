#pragma once
// Tabs: a group shows one of several panels at a time, chosen by tab buttons. A panel hides by
// force-hiding, so the view tree keeps its children consistent; each button shows its selected
// look through toggleables.

#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/signals/signal.h"
#include "view/tree/base_parent_view_behaviour.h"
#include "view/tree/parent_view_behaviour.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
}  // namespace engine

namespace zindle {

class AToggleableBehaviour;
class BaseTabController;
class TabButton;

class TabGroup : public ParentViewBehaviour {
 public:
  // A button registered twice stands twice.
  void RegisterTab(TabButton* tabButton);
  // Removes its first occurrence.
  void UnregisterTab(TabButton* tabButton);
  void SelectTab(TabButton* tabButtonToSelect);
  // The button of the highest priority, the earliest one on a tie; nothing without buttons.
  void SelectDefaultTab();
  TabButton* SelectedTab() const { return _selectedTab.Get(); }
  const std::optional<std::vector<engine::Ref<TabButton>>>& TabButtons() const { return _tabButtons; }

  // Re-applies the selection (or picks the default) before the group and its children show.
  void OnShowView(BaseParentViewBehaviour* parentView) override;

 private:
  std::optional<std::vector<engine::Ref<TabButton>>> _tabButtons;
  engine::Ref<TabButton> _selectedTab;
};

class TabButton : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  void SetSelectedState(bool selected);

  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // Editor data. TabGroup defaults to the nearest group on this object or above when left unset.
  engine::Ref<zindle::TabGroup> TabGroup;
  engine::Ref<BaseTabController> Tab;
  std::vector<engine::Ref<AToggleableBehaviour>> StateToggles;
  int TabPriority = 0;
  engine::Signal<> onClick;

 private:
  engine::Ref<zindle::TabGroup> _registeredWith;
};

class BaseTabController : public BaseParentViewBehaviour {
 public:
  void ShowTabInternal();
  void HideTabInternal();
  // Interactable exactly while the parent shows the tab.
  void UpdateInteractiveState();

  void OnShow() override;
  void OnHide() override;
  void Awake() override;

 private:
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
};

}  // namespace zindle
