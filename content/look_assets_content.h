#pragma once
// The assets the visual framework's dynamic looks and material effects expect: the colour-
// operation, layer-blend and effect shaders, the fifteen preset materials, and the highlight and
// fire textures. Nothing is drawn, so a shader here is its name; what matters is that every look
// finds what it asks for. Part of RegisterGameContent.

namespace zindle::content {

void RegisterLookAssets();

}  // namespace zindle::content
