#pragma once
// A canvas group: alpha, interaction and pointer blocking for an object and everything below it.
//
// Groups combine up the hierarchy: the alpha multiplies, interactable and blocksRaycasts hold only
// when every group allows them. The walk ends after a group with ignoreParentGroups. A disabled
// group takes no part.

#include "platform/engine/component.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  // Kept within 0 to 1.
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // The values the groups on the object and above it give together (1 / true without groups).
  static float EffectiveAlpha(const GameObject* object);
  static bool EffectiveInteractable(const GameObject* object);
  static bool EffectiveBlocksRaycasts(const GameObject* object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
