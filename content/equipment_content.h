#pragma once
// The equipment window and what it draws: the shapes of the skins' thumbnail meshes
// (skins/thumbnail_meshes.json: mesh name -> "cube" or "sphere"), the selection variables, the
// slot template "Equipment/SkinSlot", the window template "Windows/Equipment" (a tab per skin
// kind, nine slots a page, the selected skin with its buy button, the gift video button) and the
// button on screen "Main" that opens it, with a badge while a skin is worth a look.

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace zindle::content {

inline constexpr const char* kSelectedSkinVariable = "Variables/SelectedSkin";
inline constexpr const char* kHighlightedSkinVariable = "Variables/HighlightedSkin";
inline constexpr const char* kEquipmentButtonName = "EquipmentButton";

// After the skins are registered. A mesh file that does not read throws std::runtime_error naming
// it; a shape it does not know (or a mesh that is not registered) is logged and left as it is.
void RegisterEquipmentContent();
// On the play screen, at the middle of its left edge.
engine::Button* BuildEquipmentButton(engine::Transform* screen);

}  // namespace zindle::content
