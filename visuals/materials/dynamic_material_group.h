#pragma once
// A dynamic material for every renderer under its object at once, through the group adapter.
// Groups update in the before list, ahead of single dynamic materials and animators. Renderers
// sitting directly on an ignored object keep their own material and colour.

#include <vector>

#include "visuals/materials/dynamic_material.h"

namespace zindle::visuals {

class DynamicMaterialGroup : public DynamicMaterial {
 public:
  std::vector<engine::Ref<engine::GameObject>> IgnoreGameObjects;

  UpdateExecutionOrder OnUpdateExecutionOrder() const override { return UpdateExecutionOrder::OnBeforeUpdate; }

 protected:
  std::unique_ptr<IRendererWrapper> m_RendererWrapperType() override;
};

}  // namespace zindle::visuals
