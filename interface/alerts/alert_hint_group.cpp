/*
 * Boils the states of a set of hints down to one badge. Start hooks the rollout button, the hints'
 * refresh signals and the level event, and OnDestroy unhooks them. Showing, a level change, a hint
 * refresh and an opened rollout all lead to UpdateState, which refreshes the hints, picks the one
 * to mark and hands a flag and a number to DisplayHintNumber. Hiding unhooks nothing, so an update
 * can run on a hidden view, and DisplayHintNumber therefore asks for visibility itself.
 */
#include "interface/alerts/alert_hint_group.h"

#include <algorithm>
#include <string>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/root/zindle_game.h"
#include "interface/alerts/a_alert_hint.h"
#include "interface/alerts/mutually_exclusive_game_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace zindle {

namespace {
// Start registers a working lambda and OnDestroy passes an empty one, so the owner and this slot
// are what the two level handlers have in common.
constexpr engine::SlotId kGroupLevelSlot{1};

// Adding and removing both build their handler here, which keeps them bound to the same method and
// object.
engine::Event<>::Handler RolloutHandler(AlertHintGroup* group) {
  return engine::Event<>::Handler::Bind<&AlertHintGroup::OnRolloutOpened>(group);
}
}  // namespace

void AlertHintGroup::Start() {
  AViewBehaviour::Start();
  if (engine::Button* rollout = _rolloutOpenButton.Get()) {
    rollout->onClick().Add(RolloutHandler(this));
    // Kept apart from the editor field, so that OnDestroy takes the handler off the button that
    // received it even if the field has changed.
    _subscribedRollout = rollout;
  }
  for (const engine::Ref<AAlertHint>& hint : _hints) {
    if (AAlertHint* h = hint.Get()) h->RefreshSignal.Connect(this, &AlertHintGroup::OnHintRefresh);
  }
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register(EventHandler<EventLevelChanged>(this, kGroupLevelSlot, [this](EventLevelChanged& e) { OnLevelChanged(e); }),
                  HandlerPriority::Normal);
    _levelHandlerRegistered = true;
  }
}

void AlertHintGroup::OnDestroy() {
  AViewBehaviour::OnDestroy();
  if (engine::Button* rollout = _subscribedRollout.Get()) rollout->onClick().Remove(RolloutHandler(this));
  _subscribedRollout.Reset();
  for (const engine::Ref<AAlertHint>& hint : _hints) {
    if (AAlertHint* h = hint.Get()) h->RefreshSignal.Disconnect(this, &AlertHintGroup::OnHintRefresh);
  }
  if (_levelHandlerRegistered) {
    if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
      bus->Unregister(EventHandler<EventLevelChanged>(this, kGroupLevelSlot, [](EventLevelChanged&) {}));
    }
    _levelHandlerRegistered = false;
  }
}

void AlertHintGroup::OnShow() {
  AViewBehaviour::OnShow();
  UpdateState();
}

void AlertHintGroup::OnHideInternal() {
  AViewBehaviour::OnHideInternal();
  if (engine::GameObject* rollout = _rolloutGO.Get()) rollout->SetActive(false);
}

void AlertHintGroup::OnLevelChanged(EventLevelChanged&) { UpdateState(); }

void AlertHintGroup::OnRolloutOpened() {
  for (const engine::Ref<AAlertHint>& hint : _hints) {
    // The hints hear of the opening before the evaluation below, so the badge is worked out from
    // their state after it.
    if (AAlertHint* h = hint.Get()) h->OnRolloutOpened();
  }
  UpdateState();
}

void AlertHintGroup::UpdateState() {
  std::vector<AAlertHint*> newHints;
  int unseen = 0;
  for (const engine::Ref<AAlertHint>& hint : _hints) {
    AAlertHint* h = hint.Get();
    if (h == nullptr) continue;
    h->UpdateState();
    const FeatureAlertState state = h->EvaluateState();
    if (state == FeatureAlertState::New) newHints.push_back(h);
    if (state == FeatureAlertState::ActiveUnseen) ++unseen;
  }
  AAlertHint* newHint = nullptr;
  AAlertHint* recommended = nullptr;
  int number = unseen;
  if (!newHints.empty()) {
    // Stable, so that equal unlock levels keep the array order.
    std::stable_sort(newHints.begin(), newHints.end(), [](AAlertHint* a, AAlertHint* b) { return a->UnlockLvl() < b->UnlockLvl(); });
    newHint = newHints.front();
    recommended = newHint;
    // With New hints at unlock levels 8 and 5 and three unseen hints, the level 5 hint is both new
    // and recommended and the number is 3 + 1 = 4. The other New hint is not counted.
    number = unseen + 1;
  } else {
    recommended = TryRecommendAlert();
  }
  // A second pass is needed because the winners are known only after the first has evaluated every
  // hint. With no winner both pointers are null and no hint matches.
  for (const engine::Ref<AAlertHint>& hint : _hints) {
    if (AAlertHint* h = hint.Get()) h->SetVisualState(h == newHint, h == recommended);
  }
  DisplayHintNumber(newHint != nullptr, number);
}

AAlertHint* AlertHintGroup::TryRecommendAlert() const {
  const DateTime now = AAlertHint::UtcNow();
  TimeSpan best = TimeSpan::MaxValue();
  AAlertHint* result = nullptr;
  for (const engine::Ref<AAlertHint>& hint : _hints) {
    AAlertHint* h = hint.Get();
    if (h == nullptr) continue;
    // Both times lie within the date range, so the difference cannot overflow.
    const TimeSpan elapsed = now - h->LastVisitTime();
    // With the default threshold of 12 hours and visits 5, 14 and 30 hours ago, the first fails
    // the threshold, the second becomes best, and the third is not below 14 hours, so the second
    // is returned. Exactly 12 hours does not qualify, and of two equal times the earlier entry in
    // the array stays.
    if (elapsed > _thresholdUnvisitedTimeToRecommend && elapsed < best) {
      best = elapsed;
      result = h;
    }
  }
  return result;
}

void AlertHintGroup::DisplayHintNumber(bool isNew, int number) {
  const bool visible = IsVisible();
  if (MutuallyExclusiveGameObject* badge = NewHint.Get()) badge->TrySetActive(isNew && visible);
  if (MutuallyExclusiveGameObject* badge = NumberHint.Get()) badge->TrySetActive(visible && !isNew && number > 0);
  // Written even while neither badge is wanted, so the text is already current when the number
  // badge appears.
  if (engine::Text* text = NumberText.Get()) text->SetText(std::to_string(number));
}

}  // namespace zindle
