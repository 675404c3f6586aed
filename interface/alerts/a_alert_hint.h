#pragma once
// One feature's badge: a new-feature badge until the feature's button is first pressed, a number
// badge with the count of waiting items (GetNumAlerts, supplied by the concrete hint), and a
// highlight when the feature is recommended. The visit, alert and seen times live in the app
// data under the feature's UniqueID ("alerts"); every change marks the app data dirty for the end
// of the frame. A concrete hint raises RefreshSignal when its count changes.
//
// A badge object that carries a MutuallyExclusiveGameObject shows through the hint exclusion
// group; any other badge object is simply switched on and off.

#include <optional>
#include <string>

#include "core/util/date_time.h"
#include "interface/alerts/feature_alert_state.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Text;
}  // namespace engine

namespace zindle {

class FeatureAlertData;
class IUnlockLevelProvider;

class AAlertHint : public AViewBehaviour {
 public:
  engine::Signal<> RefreshSignal;

  // ---- editor data; each may be missing ----
  std::string UniqueID;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::GameObject> NewHint;
  engine::Ref<engine::GameObject> NumberHint;
  engine::Ref<engine::Text> NumberText;
  engine::Ref<engine::GameObject> RecommendedHighlight;

  IUnlockLevelProvider* UnlockLevelProvider() const;
  // Only a scene component implementing the interface is kept; anything else clears it.
  void SetUnlockLevelProvider(IUnlockLevelProvider* provider);

  // The provider's unlock level, 0 without one.
  int UnlockLvl() const;
  // The campaign's saved level index has reached UnlockLvl (index 0 without save data).
  bool IsUnlocked() const;

  // The record's times (the minimum date-time when it holds none); setting one stores it and
  // marks the app data dirty.
  DateTime LastVisitTime() const;
  void SetLastVisitTime(DateTime value);
  DateTime LastAlertTime() const;
  void SetLastAlertTime(DateTime value);
  DateTime LastAlertSeenTime() const;
  void SetLastAlertSeenTime(DateTime value);
  int LastAlertNumber() const;
  void SetLastAlertNumber(int value);
  bool HasVisited() const;

  void Start() override;
  void OnDestroy() override;

  void OnButtonClicked();
  void OnRolloutOpened();
  // Refreshes the saved count, moving the alert time to now when it rose.
  void UpdateState();
  FeatureAlertState EvaluateState() const;
  void SetVisualState(bool isNew, bool isRecommended);

  virtual int GetNumAlerts() = 0;

  // The current UTC time of the platform clock.
  static DateTime UtcNow();
  // Null: nothing; with a MutuallyExclusiveGameObject it asks the exclusion group, else it sets
  // the object's active flag.
  static void SetHintActive(engine::GameObject* hint, bool active);

 private:
  // The record of UniqueID; null before the save data is loaded.
  FeatureAlertData* Data() const;
  static void MarkAppDataDirty();
  engine::Event<>::Handler ClickHandler();

  engine::Ref<engine::Component> _unlockLevelProvider;
  engine::Ref<engine::Button> _subscribedButton;
};

}  // namespace zindle
