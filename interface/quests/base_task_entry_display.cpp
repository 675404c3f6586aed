/*
 * Drives a pooled task row: its claim button while shown, and the animations that open and close
 * it. Awake stores the authored size, which both animations and the recycling step use as the full
 * size. Each animation first kills what still runs on the row, then returns a sequence bound to
 * the row, so that a later kill finds it.
 */
#include "interface/quests/base_task_entry_display.h"

#include "interface/quests/quest_progress_display.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/ease.h"

namespace zindle {

namespace {
engine::Event<>::Handler ClaimHandler(BaseTaskEntryDisplay* row) {
  return engine::Event<>::Handler(row, engine::SlotId{1}, [row] { row->OnClaimClicked(); });
}
}  // namespace

void BaseTaskEntryDisplay::Awake() {
  ParentViewBehaviour::Awake();
  // Must be taken before any animation changes the size, as this is the value they return to.
  _defaultSize = Size();
}

// Without a RectTransform the size reads as zero and SetSize does nothing.
glm::vec2 BaseTaskEntryDisplay::Size() const {
  const auto* rect = GetComponent<engine::RectTransform>();
  return rect != nullptr ? rect->sizeDelta() : glm::vec2(0.0f);
}

void BaseTaskEntryDisplay::SetSize(glm::vec2 size) {
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size);
}

glm::vec3 BaseTaskEntryDisplay::WrapperScale() const {
  const engine::Transform* wrapper = ContentWrapper.Get();
  return wrapper != nullptr ? wrapper->localScale() : glm::vec3(1.0f);
}

void BaseTaskEntryDisplay::SetWrapperScale(glm::vec3 scale) {
  if (engine::Transform* wrapper = ContentWrapper.Get()) wrapper->SetLocalScale(scale);
}

void BaseTaskEntryDisplay::OnShow() {
  ParentViewBehaviour::OnShow();
  // Showing the row again without a hide in between keeps a single claim subscription, so one
  // click claims once.
  if (engine::Button* claim = ClaimButton.Get(); claim != nullptr && _subscribedClaim.Get() != claim) {
    claim->onClick().Add(ClaimHandler(this));
    _subscribedClaim = claim;
  }
}

void BaseTaskEntryDisplay::OnHide() {
  if (engine::Button* claim = _subscribedClaim.Get()) claim->onClick().Remove(ClaimHandler(this));
  _subscribedClaim.Reset();
  ParentViewBehaviour::OnHide();
}

void BaseTaskEntryDisplay::OnTakenOut() { GetGameObject()->SetActive(true); }

void BaseTaskEntryDisplay::OnWillRecycle() {
  // Killed before the resets, otherwise a running tween could write its own size or scale over
  // them and the next user would get a half-shrunk row.
  engine::Tweens::Kill(this);
  SetSize(_defaultSize);
  SetWrapperScale(glm::vec3(1.0f));
  GetGameObject()->SetActive(false);
}

engine::TweenSequence BaseTaskEntryDisplay::PopInAnimation() {
  engine::Tweens::Kill(this);
  // Collapsed at once, not when the tween starts, so the row takes no height during the delay.
  SetSize(glm::vec2(_defaultSize.x, 0.0f));
  SetWrapperScale(glm::vec3(1.0f, 0.0f, 1.0f));
  const auto size = engine::Tweens::To([this] { return Size(); }, [this](glm::vec2 v) { SetSize(v); }, _defaultSize, kPopDuration)
                        .SetEase(engine::Ease::OutBack);
  // Only y is animated; x and z are read back and kept. OutBack goes slightly past 1 before
  // settling.
  const auto scale = engine::Tweens::Float(0.0f, 1.0f, kPopDuration, [this](float y) {
                       glm::vec3 s = WrapperScale();
                       s.y = y;
                       SetWrapperScale(s);
                     }).SetEase(engine::Ease::OutBack);
  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  // Size and scale run side by side after the delay: 0.3 s waiting plus 0.35 s growing, 0.65 s in
  // all.
  sequence.AppendInterval(kPopInDelay).Append(size).Join(scale);
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetTarget(this);
  return sequence;
}

// Starts from the current scale, so a row caught at 0.6 shrinks from 0.6 without jumping to full
// height. There is no delay, and both tweens end together after 0.35 s.
engine::TweenSequence BaseTaskEntryDisplay::PopOutAnimation() {
  engine::Tweens::Kill(this);
  const auto scale = engine::Tweens::Float(WrapperScale().y, 0.0f, kPopDuration, [this](float y) {
                       glm::vec3 s = WrapperScale();
                       s.y = y;
                       SetWrapperScale(s);
                     }).SetEase(engine::Ease::InOutCubic);
  // The width stays at its default while the height goes to zero, so the rows below can close up.
  // InBack swells the height a little before it collapses.
  const auto size = engine::Tweens::To([this] { return Size(); }, [this](glm::vec2 v) { SetSize(v); },
                                       glm::vec2(_defaultSize.x, 0.0f), kPopDuration)
                        .SetEase(engine::Ease::InBack);
  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  sequence.Append(scale).Join(size);
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetTarget(this);
  return sequence;
}

void BaseTaskEntryDisplay::UpdateProgressDisplay(int currentCount, int requiredCount, float completedRatio) {
  if (AQuestProgressDisplay* progress = ProgressDisplay.Get()) progress->UpdateProgress(currentCount, requiredCount, completedRatio);
}

}  // namespace zindle
