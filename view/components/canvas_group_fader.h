#pragma once
// A canvas group that fades in and out and takes no input while hidden.
//
// Active means alpha Alpha, interactable when Interactable and blocking the pointer when
// BlocksRaycasts; inactive means alpha 0, neither. A fade runs CanvasGroupTweenDuration seconds of
// scaled time; the two flags switch at once, so a group that is fading out already lets the
// pointer through.
//
// IntConditionalCanvasGroupFader shows its group while a shared int passes a comparison, from
// the moment its view shows: at once when the view shows, then faded (or at once, as FadeIn and
// FadeOut say) as the value changes.

#include "core/variables/variables.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class CanvasGroupFader : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  float CanvasGroupTweenDuration = 0.5f;
  // The alpha when active.
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  // The editor's reset: the group of this object.
  virtual void Reset();

  // Drops the running fade where it stands and fades to the state.
  void FadeCanvasGroupActive(bool active);
  void SetCanvasGroupActiveImmediately(bool active);
  // The two flags only.
  void UpdateCanvasGroupSettings(bool active);

 private:
  void KillTweens();
};

enum class ComparisonType : int { Equals = 0, NotEquals = 1, GreaterThan = 2, LessThan = 3 };

class IntConditionalCanvasGroupFader : public CanvasGroupFader {
 public:
  // ---- editor data ----
  engine::Ref<IntVariable> Variable;
  ComparisonType Comparison = ComparisonType::Equals;
  int ComparisonValue = 0;
  // Animate when becoming active / inactive; otherwise switch at once.
  bool FadeIn = true;
  bool FadeOut = true;

  void OnShow() override;
  void OnHide() override;

  void OnValueChanged(const int& value);
  // std::out_of_range for a comparison outside the four kinds.
  bool EvaluateCondition(int value) const;

 private:
  engine::Delegate<void(const int&)> ValueHandler();

  engine::Ref<IntVariable> _listenedVariable;
};

}  // namespace zindle
