/*
 * Fills the engine's resource store with the named shaders, materials and textures that looks are
 * searched by. Shaders go through one helper that reuses an existing name, and the preset
 * materials come after that helper has given them their shader. The textures carry a size but are
 * given no pixels here.
 */
#include "content/look_assets_content.h"

#include <memory>
#include <string>

#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/resources.h"
#include "visuals/shading/shared_material.h"

namespace zindle::content {

namespace {

// Looks the name up before registering, so a name that occurs in more than one list yields the
// shader already there. A new one has no properties and sits in the transparent queue.
engine::Shader* VisualShader(const std::string& name) {
  if (engine::Shader* found = engine::Shader::Find(name)) return found;
  return engine::Resources::RegisterAsset<engine::Shader>(
      name, std::make_unique<engine::Shader>(name, std::vector<engine::Shader::Property>{}, engine::Shader::kTransparentQueue));
}

}  // namespace

void RegisterLookAssets() {
  using visuals::SharedMaterial;
  for (std::string_view name : SharedMaterial::kShaderNames) VisualShader(std::string(name));
  for (const char* name : {"qr/AlphaMaskRepeat", "qr/anim/ClipRotation", "qr/anim/InfiniteMove2", "qr/anim/FireSheet",
                           "Sprites/Default", "DynamicMaterial/Tint/Additive", "DynamicMaterial/Tint/Alpha",
                           "DynamicMaterial/Default/Alpha"}) {
    VisualShader(name);
  }
  // Each preset on a shader of its own name, so a look read back says which preset it took.
  for (std::string_view path : SharedMaterial::kPresetPaths) {
    engine::Shader* shader = VisualShader("DynamicMaterial/Preset/" + std::string(path));
    // The material is registered under the bare preset path, while its shader has the longer
    // prefixed name, so a search must use the right one of the two.
    engine::Resources::RegisterAsset<engine::Material>(std::string(path), std::make_unique<engine::Material>(shader));
  }
  for (const char* texture : {"ShinyClassic", "ShinyLeft", "ShinyTop", "ShinyCenter"}) {
    engine::Resources::RegisterAsset<engine::Texture2D>(texture, std::make_unique<engine::Texture2D>(256, 256));
  }
  engine::Resources::RegisterAsset<engine::Texture2D>("FireSheet", std::make_unique<engine::Texture2D>(512, 512));
}

}  // namespace zindle::content
