#pragma once
// One alpha for a whole subtree: pushed to every renderer under the object when it changes (the
// first update always pushes), so other animations or tweens can drive the value alone.

#include <memory>

#include "visuals/framework/update_in_editor_core.h"
#include "visuals/renderers/renderer_wrapper_group.h"

namespace zindle::visuals {

class AlphaGroup : public UpdateInEditorCore {
 public:
  float Alpha = 1.0f;

  // Stores the value; the next update pushes it.
  void SetAlpha(float alpha) { Alpha = alpha; }

  void Awake() override;
  void OnUpdate() override;

 private:
  std::unique_ptr<RendererWrapperGroup> m_RenrerWrapper;
  float m_LastAlphaValue = -1.0f;
};

}  // namespace zindle::visuals
