/*
 * Turns a horizontal drag over Bounds into an aim value from -1 to 1 and, at its end, triggers an
 * EventAimResult saying whether the aim was cancelled. Beginning a drag sets the offset that later
 * moves apply and then wear down. CancelAim is both the marker that makes a release count as a
 * cancel and a fader shown while its IsAiming variable is true.
 */
#include "gameplay/aim/aim_input.h"

#include <algorithm>
#include <cmath>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/vibration/vibrations.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"

namespace zindle {

namespace {

bool ToLocal(const engine::RectTransform* rect, const engine::Camera* camera, glm::vec2 screen, glm::vec2& local) {
  return rect != nullptr && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local);
}

bool CarriesCancel(const engine::GameObject* obj) { return obj != nullptr && obj->GetComponent<CancelAim>() != nullptr; }

}  // namespace

// The object directly under the pointer is tried first, then the whole hover list, so a CancelAim
// covered by another object can still count.
bool AimInput::IsCancel(const engine::PointerEventData& pointer) {
  if (CarriesCancel(pointer.pointerCurrentRaycast.gameObject.Get())) return true;
  return std::any_of(pointer.hovered.begin(), pointer.hovered.end(),
                     [](const engine::Ref<engine::GameObject>& obj) { return CarriesCancel(obj.Get()); });
}

void AimInput::OnBeginDrag(engine::PointerEventData& eventData) {
  if (IsAiming) IsAiming->SetValue(true);
  glm::vec2 local{0.0f};
  // The offset makes the press point read as the centre. With bounds from -200 to 200 and a press
  // at 50, it is 0 - 50 = -50, so the aim starts at 0 instead of jumping to the finger.
  if (Bounds && ToLocal(Bounds.Get(), GameCamera.Get(), eventData.pressPosition, local)) {
    const engine::Rect r = Bounds->rect();
    _dragOrigin = (r.x + r.width * 0.5f) - local.x;
  }
  UpdateAim(eventData);
  if (IsAimCancelPending) {
    engine::Delegate<void(const bool&)> handler(this, &AimInput::VibrateOnCancelHover);
    // Removing first keeps a single registration even if an earlier drag never reached its end;
    // two would vibrate twice.
    IsAimCancelPending->OnValueChanged.Remove(handler);
    IsAimCancelPending->OnValueChanged.Add(handler);
    _subscribed = true;
  }
}

// With bounds from -200 to 200, no offset and the pointer at 100, u is 300 / 400 = 0.75 and the
// aim 0.5, or -0.5 when inverted. Positions outside are clamped to the ends, and a zero width
// skips the division.
void AimInput::UpdateAim(const engine::PointerEventData& pointer) {
  glm::vec2 p{0.0f};
  if (!Bounds || !ToLocal(Bounds.Get(), GameCamera.Get(), pointer.position, p)) return;
  const engine::Rect r = Bounds->rect();
  const float x = p.x + _dragOrigin;
  const float u = r.width != 0.0f ? std::clamp((x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  const float v = 2.0f * u - 1.0f;
  if (CurrentAim) CurrentAim->SetValue(Invert ? -v : v);
}

void AimInput::OnDrag(engine::PointerEventData& eventData) {
  const bool cancel = IsCancel(eventData);
  if (IsAimCancelPending) IsAimCancelPending->SetValue(cancel);
  // Movement either way shrinks the offset towards zero without crossing it: at a factor of 0.5, a
  // move of 20 takes -50 to -40. The aim thus drifts back to the pointer's real position.
  const float step = std::abs(_centeringFactor * eventData.delta.x);
  _dragOrigin = _dragOrigin > 0.0f ? std::max(0.0f, _dragOrigin - step) : std::min(0.0f, _dragOrigin + step);
  // Over the cancel area the aim keeps its last value, though the offset goes on shrinking.
  if (!cancel) UpdateAim(eventData);
}

void AimInput::OnEndDrag(engine::PointerEventData& eventData) {
  const bool canceled = IsCancel(eventData);
  if (IsAiming) IsAiming->SetValue(false);
  if (IsAimCancelPending) {
    // Unsubscribed before the reset below, or ending a drag over the cancel area would vibrate
    // once more.
    IsAimCancelPending->OnValueChanged.Remove(engine::Delegate<void(const bool&)>(this, &AimInput::VibrateOnCancelHover));
    _subscribed = false;
    IsAimCancelPending->SetValue(false);
  }
  // Without a level manager the event still goes out, with a null stage and zero indices.
  Stage* stage = nullptr;
  int levelIndex = 0;
  int stageIndex = 0;
  if (LevelManager* lm = LevelManager::Instance()) {
    if (StageVariable* sv = lm->CurrentStage()) stage = sv->Value().Get();
    if (IntVariable* li = lm->CurrentLevelIndex()) levelIndex = li->Value();
    if (IntVariable* si = lm->CurrentStageIndex()) stageIndex = si->Value();
  }
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Trigger(EventAimResult(stage, levelIndex, stageIndex, canceled));
  }
}

// Covers a drag cut short by disabling, where OnEndDrag has not removed the handler.
void AimInput::OnDisable() {
  // The variable asset outlives this component: leave no handler pointing at it.
  if (_subscribed && IsAimCancelPending) {
    IsAimCancelPending->OnValueChanged.Remove(engine::Delegate<void(const bool&)>(this, &AimInput::VibrateOnCancelHover));
  }
  _subscribed = false;
}

// The new value is ignored, so leaving the cancel area vibrates as entering it does.
void AimInput::VibrateOnCancelHover(const bool&) { Vibrations::Vibrate(VibrationIntensity::Moderate); }

void CancelAim::OnEnable() {
  CanvasGroupFader::OnEnable();
  if (IsAiming) {
    engine::Delegate<void(const bool&)> handler(this, &CancelAim::OnIsAimingChanged);
    IsAiming->OnValueChanged.Remove(handler);
    IsAiming->OnValueChanged.Add(handler);
    _subscribed = true;
    // The signal reports only later changes, so the current value is applied here, at once and
    // without a fade.
    SetCanvasGroupActiveImmediately(IsAiming->Value());
  }
}

void CancelAim::OnDisable() {
  CanvasGroupFader::OnDisable();
  if (_subscribed && IsAiming) {
    IsAiming->OnValueChanged.Remove(engine::Delegate<void(const bool&)>(this, &CancelAim::OnIsAimingChanged));
  }
  _subscribed = false;
}

void CancelAim::OnIsAimingChanged(const bool& aiming) { FadeCanvasGroupActive(aiming); }

// The state is recorded even when there is no HoveredState fader to show it.
void CancelAim::SetHoveredState(bool active) {
  _hovered = active;
  if (CanvasGroupFader* hovered = HoveredState.Get()) hovered->FadeCanvasGroupActive(active);
}

void CancelAim::OnPointerEnter(engine::PointerEventData&) { SetHoveredState(true); }

void CancelAim::OnPointerExit(engine::PointerEventData&) { SetHoveredState(false); }

}  // namespace zindle
