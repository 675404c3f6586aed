#pragma once
// One tab of a window of tasks: rows under EntriesParent made from EntryPrefab, a tab button that
// activates the tab while the window holds it initialised, and an object shown while the tab is
// active.
//
// At most one tab is active at a time: activating a tab makes it the class-wide active tab and
// tells every other tab, which deactivates itself; setting the active tab to none deactivates
// them all. A tab's rows exist only while it is active.

#include <memory>

#include "core/pools/pooled_objects.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/signals/signal.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace zindle {

class ATasksTab {
 public:
  virtual ~ATasksTab();

  // ---- editor data ----
  engine::Ref<engine::Transform> EntriesParent;
  const engine::Template* EntryPrefab = nullptr;
  engine::Ref<engine::Button> TabButton;
  engine::Ref<engine::GameObject> TabButtonActiveStateGO;

  bool IsActivated() const { return _isActivated; }

  // The tab button activates the tab from now on.
  virtual void Initialize();
  // The tab button no longer does.
  virtual void Terminate();
  void Activate();
  void Deactivate();
  // Shows the active-state object exactly when active.
  void UpdateButtonState(bool active);

  virtual std::shared_ptr<PooledObjects> EntrySpawnPool() = 0;
  virtual void UpdateEntries(bool withAnimations) = 0;
  virtual void DespawnAllEntries() = 0;

  // ---- class-level ----
  static ATasksTab* ActiveTab() { return _activeTab; }
  // Makes the tab (or none) the active one and tells every tab.
  static void SetActiveTab(ATasksTab* tab);
  static engine::Signal<ATasksTab*>& SignalActiveTabChanged();
  // Back to program start. Run by the reload reset.
  static void ResetClassState();

 protected:
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}

 private:
  void OnActiveTabChanged(ATasksTab* tab);
  void OnTabButtonClicked() { Activate(); }

  bool _isActivated = false;
  engine::Ref<engine::Button> _subscribedButton;
  static inline ATasksTab* _activeTab = nullptr;
};

}  // namespace zindle
