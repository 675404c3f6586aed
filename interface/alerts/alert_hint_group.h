#pragma once
// The combined badge of a rollout (a folding menu) of feature buttons. It refreshes every hint's
// count, picks the new feature (the New hint with the lowest unlock level) or, without one, the
// feature to recommend (of those not visited for longer than the threshold, the one visited most
// recently), and shows on its own button either the new badge or the number of features with
// unseen alerts (plus one for the new feature).
//
// It re-evaluates when shown, on every level change, when a hint raises its refresh signal and
// when the rollout is opened; opening the rollout counts as seeing every hint's alerts.

#include <vector>

#include "core/util/date_time.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace zindle {

class AAlertHint;
class EventLevelChanged;
class MutuallyExclusiveGameObject;

class AlertHintGroup : public AViewBehaviour {
 public:
  // ---- editor data; each may be missing ----
  std::vector<engine::Ref<AAlertHint>> _hints;
  TimeSpan _thresholdUnvisitedTimeToRecommend{12, 0, 0};
  engine::Ref<engine::Button> _rolloutOpenButton;
  engine::Ref<engine::GameObject> _rolloutGO;
  engine::Ref<MutuallyExclusiveGameObject> NewHint;
  engine::Ref<MutuallyExclusiveGameObject> NumberHint;
  engine::Ref<engine::Text> NumberText;

  void Start() override;
  void OnDestroy() override;
  void OnShow() override;
  void OnHideInternal() override;

  void OnRolloutOpened();
  void UpdateState();
  // The hint to recommend at the current UTC time; null when none qualifies.
  AAlertHint* TryRecommendAlert() const;
  void DisplayHintNumber(bool isNew, int number);

 private:
  void OnLevelChanged(EventLevelChanged& e);
  void OnHintRefresh() { UpdateState(); }

  engine::Ref<engine::Button> _subscribedRollout;
  bool _levelHandlerRegistered = false;
};

// The holder of a hint that belongs to no group; it does nothing of its own.
class AlertHintStandalone : public AViewBehaviour {
 public:
  engine::Ref<AAlertHint> _hint;
};

}  // namespace zindle
