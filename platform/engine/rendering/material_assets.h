#pragma once
// Materials that code makes for itself and shares (std::shared_ptr): whoever holds the last pointer
// frees it, and renderers that were given it read it as empty from then on (they hold handles).
//
// A missing shader or material asset is never fatal: it is logged once per call and the caller
// gets a material on the error shader, which accepts every write and can be inspected like any
// other, so a missing asset shows as a wrong look rather than a crash.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/shader.h"

namespace engine {

// The shader missing ones are replaced by; it declares nothing. Lives for the whole process.
const Shader* ErrorShader();
inline constexpr std::string_view kErrorShaderName = "Hidden/InternalErrorShader";

// A new material on the shader of that name (see above when there is none).
std::shared_ptr<Material> CreateMaterial(std::string_view shaderName);
// A new material on the shader; the error shader for null.
std::shared_ptr<Material> CreateMaterial(const Shader* shader);
// A copy of the material asset registered under the path, shared from here on (see above when
// there is none).
std::shared_ptr<Material> LoadMaterial(const std::string& path);

}  // namespace engine
