#include "visuals/materials/dynamic_material_group.h"

#include "visuals/renderers/renderer_wrapper_group.h"

namespace zindle::visuals {

// The ignore list is in place before SetGameObject collects the renderers.
std::unique_ptr<IRendererWrapper> DynamicMaterialGroup::m_RendererWrapperType() {
  auto group = std::make_unique<RendererWrapperGroup>();
  group->m_IgnoringGameObjects = IgnoreGameObjects;
  return group;
}

}  // namespace zindle::visuals
