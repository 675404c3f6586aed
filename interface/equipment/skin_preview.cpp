/*
 * Walks all previews, matching each view's skin type against the skin's exact dynamic type; a null
 * skin switches every root off.
 */
#include "interface/equipment/skin_preview.h"

namespace zindle {

void SkinPreview::LinkSkin(SkinDefinition* skin) {
  for (const SkinPreviewItem& item : Previews) {
    ASkinViewBase* view = item.SkinView.Get();
    const bool matches = skin != nullptr && view != nullptr && std::type_index(view->GetSkinType()) == std::type_index(typeid(*skin));
    if (engine::GameObject* root = item.Root.Get()) root->SetActive(matches);
    if (matches) view->ApplySkin(skin);
  }
}

}  // namespace zindle
