/*
 * Builds shared materials by shader, shader name or asset path, and falls back to the one error
 * shader when the lookup gives nothing.
 */
#include "platform/engine/rendering/material_assets.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {

const Shader* ErrorShader() {
  static const Shader* const shader = new Shader(std::string(kErrorShaderName));
  return shader;
}

std::shared_ptr<Material> CreateMaterial(const Shader* shader) {
  return std::make_shared<Material>(shader != nullptr ? shader : ErrorShader());
}

std::shared_ptr<Material> CreateMaterial(std::string_view shaderName) {
  const Shader* shader = Shader::Find(shaderName);
  if (shader == nullptr) Log::Error("[Material] shader not found: " + std::string(shaderName));
  return CreateMaterial(shader);
}

std::shared_ptr<Material> LoadMaterial(const std::string& path) {
  // Copied, so that writes by the caller do not reach the registered asset.
  if (const Material* asset = Resources::Load<Material>(path)) return std::make_shared<Material>(*asset);
  Log::Error("[Resources] material not found: " + path);
  auto fallback = CreateMaterial(ErrorShader());
  // Named by the whole path, so an inspected fallback tells which asset was wanted.
  fallback->SetName(path);
  return fallback;
}

}  // namespace engine
