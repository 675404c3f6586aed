/*
 * Folds the enabled groups from an object up to its root into one alpha, one interactable flag and
 * one raycast flag. The three Effective functions share WalkGroups and differ in what they collect
 * and when they stop.
 */
#include "platform/engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace engine {

namespace {

// Visits the enabled groups from the object upwards until one ignores its parents or the visit
// asks to stop.
template <class F>
void WalkGroups(const GameObject* object, F&& visit) {
  for (const Transform* t = object != nullptr ? object->GetTransform() : nullptr; t != nullptr; t = t->parent()) {
    bool last = false;
    for (const CanvasGroup* g : t->GetGameObject()->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      // Only noted here, so the other groups on the same object still take part.
      if (g->ignoreParentGroups()) last = true;
    }
    if (last) return;
  }
}

}  // namespace

// Clamping would let NaN through, so it becomes 0 first.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float alpha = 1.0f;
  WalkGroups(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
  bool allowed = true;
  // The assigned value is also the visitor's answer: the first group that forbids ends the walk.
  WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
  return allowed;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
  bool blocks = true;
  WalkGroups(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts(); });
  return blocks;
}

}  // namespace engine
