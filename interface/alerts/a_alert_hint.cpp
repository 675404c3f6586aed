/*
 * Derives a feature's alert state from saved times and a saved count, and shows it on the badge
 * objects. UpdateState compares the present count with the saved one and stamps the alert time on
 * a rise; button presses and rollout openings stamp the visit and seen times. EvaluateState only
 * compares these records, so it reflects a new count only after UpdateState has run. Without save
 * data the getters give defaults and the setters do nothing.
 */
#include "interface/alerts/a_alert_hint.h"

#include <string>

#include "core/saving/dirty_flag.h"
#include "gameplay/listeners/i_unlock_level_provider.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/feature_alert_data.h"
#include "gameplay/save/save_data.h"
#include "interface/alerts/mutually_exclusive_game_object.h"
#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace zindle {

DateTime AAlertHint::UtcNow() { return DateTime(engine::Clock::UtcNowTicks(), DateTimeKind::Utc); }

// A cross-cast from the stored component to the interface; an empty reference gives null.
IUnlockLevelProvider* AAlertHint::UnlockLevelProvider() const {
  return dynamic_cast<IUnlockLevelProvider*>(_unlockLevelProvider.Get());
}

void AAlertHint::SetUnlockLevelProvider(IUnlockLevelProvider* provider) {
  _unlockLevelProvider = dynamic_cast<engine::Component*>(provider);
}

int AAlertHint::UnlockLvl() const {
  const IUnlockLevelProvider* provider = UnlockLevelProvider();
  return provider != nullptr ? provider->GetUnlockLevel() : 0;
}

// A provider level of 3 keeps the feature locked at saved index 2 and opens it at 3. Without a
// provider the level is 0, so index 0 is enough.
bool AAlertHint::IsUnlocked() const {
  const CampaignDataSO* campaign = SaveData::CampaignData();
  const int level = campaign != nullptr ? campaign->CurrentCampaignLevelIndex() : 0;
  return level >= UnlockLvl();
}

// Looked up on each call, so no record pointer is kept across a load of the save data.
FeatureAlertData* AAlertHint::Data() const {
  AppDataSO* app = SaveData::AppData();
  return app != nullptr ? &app->GetFeatureVisitData(UniqueID) : nullptr;
}

void AAlertHint::MarkAppDataDirty() {
  if (AppDataSO* app = SaveData::AppData()) app->SetDirty(DirtyFlag::OnEndOfFrame);
}

namespace {
DateTime OrMinimum(const std::optional<DateTime>& value) { return value.value_or(DateTime::MinValue()); }
}  // namespace

DateTime AAlertHint::LastVisitTime() const {
  const FeatureAlertData* data = Data();
  return data != nullptr ? OrMinimum(data->LastVisitTime()) : DateTime::MinValue();
}

void AAlertHint::SetLastVisitTime(DateTime value) {
  if (FeatureAlertData* data = Data()) {
    data->SetLastVisitTime(value);
    MarkAppDataDirty();
  }
}

DateTime AAlertHint::LastAlertTime() const {
  const FeatureAlertData* data = Data();
  return data != nullptr ? OrMinimum(data->LastAlertTime()) : DateTime::MinValue();
}

void AAlertHint::SetLastAlertTime(DateTime value) {
  if (FeatureAlertData* data = Data()) {
    data->SetLastAlertTime(value);
    MarkAppDataDirty();
  }
}

DateTime AAlertHint::LastAlertSeenTime() const {
  const FeatureAlertData* data = Data();
  return data != nullptr ? OrMinimum(data->LastAlertSeenTime()) : DateTime::MinValue();
}

void AAlertHint::SetLastAlertSeenTime(DateTime value) {
  if (FeatureAlertData* data = Data()) {
    data->SetLastAlertSeenTime(value);
    MarkAppDataDirty();
  }
}

int AAlertHint::LastAlertNumber() const {
  const FeatureAlertData* data = Data();
  return data != nullptr ? data->LastAlertNumber() : 0;
}

void AAlertHint::SetLastAlertNumber(int value) {
  if (FeatureAlertData* data = Data()) {
    data->SetLastAlertNumber(value);
    MarkAppDataDirty();
  }
}

// Tests the optional itself, because LastVisitTime turns "never visited" into the minimum date.
bool AAlertHint::HasVisited() const {
  const FeatureAlertData* data = Data();
  return data != nullptr && data->LastVisitTime().has_value();
}

// Built the same way for adding and removing, so that Remove can match the handler that Start
// added.
engine::Event<>::Handler AAlertHint::ClickHandler() { return engine::Event<>::Handler::Bind<&AAlertHint::OnButtonClicked>(this); }

void AAlertHint::Start() {
  AViewBehaviour::Start();
  if (engine::Button* button = Button.Get()) {
    button->onClick().Add(ClickHandler());
    // Remembers the button actually subscribed to, so OnDestroy detaches from that one even if
    // Button has since been reassigned.
    _subscribedButton = button;
  }
}

void AAlertHint::OnDestroy() {
  AViewBehaviour::OnDestroy();
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove(ClickHandler());
  _subscribedButton.Reset();
}

void AAlertHint::OnButtonClicked() { SetLastVisitTime(UtcNow()); }

void AAlertHint::OnRolloutOpened() { SetLastAlertSeenTime(UtcNow()); }

// The comparison must come before the new count is stored. Going from 2 to 3 stamps the alert
// time; falling from 3 to 1 only stores 1, and a later rise to 2 stamps again.
void AAlertHint::UpdateState() {
  const int alerts = GetNumAlerts();
  if (LastAlertNumber() < alerts) SetLastAlertTime(UtcNow());
  SetLastAlertNumber(alerts);
}

// The checks run in order of precedence: a locked feature is Locked even if it was visited before,
// and an unvisited one is New whatever its alerts.
FeatureAlertState AAlertHint::EvaluateState() const {
  if (!IsUnlocked()) return FeatureAlertState::Locked;
  if (!HasVisited()) return FeatureAlertState::New;
  // An alert at 10:00 seen at 10:05 is ActiveSeen; a rise at 10:10 makes it ActiveUnseen. With
  // neither time recorded both are the minimum, and equality counts as seen.
  return LastAlertSeenTime() >= LastAlertTime() ? FeatureAlertState::ActiveSeen : FeatureAlertState::ActiveUnseen;
}

// isNew is taken from the caller and not checked against EvaluateState; it also hides the number
// badge, so the two never get switched on together.
void AAlertHint::SetVisualState(bool isNew, bool isRecommended) {
  const int alerts = GetNumAlerts();
  SetHintActive(NewHint.Get(), isNew);
  const FeatureAlertState state = EvaluateState();
  // Relies on the declaration order of FeatureAlertState: states up to and including Inactive show
  // no number.
  SetHintActive(NumberHint.Get(), state > FeatureAlertState::Inactive && !isNew && alerts > 0);
  if (engine::Text* text = NumberText.Get()) text->SetText(std::to_string(alerts));
  if (RecommendedHighlight) SetHintActive(RecommendedHighlight.Get(), isRecommended);
}

void AAlertHint::SetHintActive(engine::GameObject* hint, bool active) {
  if (hint == nullptr) return;
  // The exclusion component decides whether the badge may show, so the active flag is not set
  // directly here; doing so would bypass the group.
  if (auto* mutex = hint->GetComponent<MutuallyExclusiveGameObject>()) {
    mutex->TrySetActive(active);
  } else {
    hint->SetActive(active);
  }
}

}  // namespace zindle
