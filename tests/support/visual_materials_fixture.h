#pragma once
// A player on a manual clock with the assets the dynamic looks expect: the seven colour-operation
// and layer-blend shaders, the fifteen preset materials, the effect shaders, and a texture with a
// whole-texture sprite and two atlas sprites.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/rendering.h"
#include "platform/engine/ui/ui.h"
#include "visuals/shading/shared_material.h"

namespace visualstest {

inline void RegisterShader(const std::string& name) {
  if (engine::Shader::Find(name) == nullptr) {
    engine::Resources::RegisterAsset<engine::Shader>(name, std::make_unique<engine::Shader>(name));
  }
}

inline void RegisterPreset(const std::string& path, const std::string& shader) {
  RegisterShader(shader);
  auto material = std::make_unique<engine::Material>(engine::Shader::Find(shader));
  engine::Resources::RegisterAsset<engine::Material>(path, std::move(material));
}

inline void RegisterDynamicMaterialAssets() {
  using zindle::visuals::SharedMaterial;
  for (std::string_view s : SharedMaterial::kShaderNames) RegisterShader(std::string(s));
  for (std::string_view path : SharedMaterial::kPresetPaths) {
    RegisterPreset(std::string(path), "DynamicMaterial/Preset/" + std::string(path));
  }
  for (const char* s : {"qr/AlphaMaskRepeat", "qr/anim/ClipRotation", "qr/anim/InfiniteMove2", "qr/anim/FireSheet",
                        "Sprites/Default", "DynamicMaterial/Tint/Additive", "DynamicMaterial/Tint/Alpha",
                        "DynamicMaterial/Default/Alpha"}) {
    RegisterShader(s);
  }
}

constexpr float kFrame = 0.125f;

class VisualMaterialsTest : public testing::Test {
 protected:
  VisualMaterialsTest() {
    player.SetManualDelta(kFrame);
    RegisterDynamicMaterialAssets();
    engine::Resources::RegisterAsset<engine::Texture2D>("atlas", std::make_unique<engine::Texture2D>(256, 128));
    engine::Resources::RegisterAsset<engine::Texture2D>("whole", std::make_unique<engine::Texture2D>(64, 64));
    engine::Resources::RegisterAsset<engine::Sprite>(
        "coin", std::make_unique<engine::Sprite>("atlas", engine::Rect{64, 32, 32, 64}, true));
    engine::Resources::RegisterAsset<engine::Sprite>(
        "star", std::make_unique<engine::Sprite>("atlas", engine::Rect{0, 0, 128, 128}, true));
    engine::Resources::RegisterAsset<engine::Sprite>(
        "panel", std::make_unique<engine::Sprite>("whole", engine::Rect{0, 0, 64, 64}, false));
  }

  // An inactive object with an image (or the renderer T), for components to be added before it wakes.
  template <class T = engine::Image>
  T* MakeRenderer(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    return go->AddComponent<T>();
  }
  void Frames(int n) { player.RunFrames(n); }

  const zindle::visuals::SharedMaterial& shared() { return zindle::visuals::SharedMaterial::Instance(); }

  engine::Player player;
  engine::ScopedLogCapture log;
};

}  // namespace visualstest
