/*
 * Loads fifteen preset materials together on the first Instance call and hands them out by blend
 * mode. The instance sits in a slot of the visual context, which Instance fills when empty and
 * Reset clears. The three getters share one mode switch and differ only in the family of presets
 * they pass to it.
 */
#include "visuals/shading/shared_material.h"

#include <string>

#include "platform/engine/rendering/material_assets.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

namespace {

struct SharedMaterialHolder {
  std::unique_ptr<SharedMaterial> instance;
};

// Returns the slot itself by reference, so Instance and Reset can fill and clear it in place.
std::unique_ptr<SharedMaterial>& SharedMaterialSlot() { return VisualContext::Get().State<SharedMaterialHolder>().instance; }

// Returns one of its arguments by reference, so callers must pass members that outlive the call,
// not temporaries.
const MaterialPtr& PickByMode(BlendModeFast::BlendMode mode, const MaterialPtr& noAlpha, const MaterialPtr& alpha,
                              const MaterialPtr& additive, const MaterialPtr& multiply, const MaterialPtr& overlay) {
  switch (mode) {
    case BlendModeFast::BlendMode::NoAlpha: return noAlpha;
    case BlendModeFast::BlendMode::Additive: return additive;
    case BlendModeFast::BlendMode::Multiply: return multiply;
    case BlendModeFast::BlendMode::Overlay: return overlay;
    default: return alpha;
  }
}

}  // namespace

SharedMaterial& SharedMaterial::Instance() {
  auto& slot = SharedMaterialSlot();
  // The constructor is private, so make_unique could not call it. References to the instance end
  // with Reset, while copied MaterialPtr values keep their material alive.
  if (!slot) slot.reset(new SharedMaterial());
  return *slot;
}

void SharedMaterial::Reset() { SharedMaterialSlot().reset(); }

namespace {
MaterialPtr Preset(std::size_t index) { return engine::LoadMaterial(std::string(SharedMaterial::kPresetPaths[index])); }
}  // namespace

// The indices follow kPresetPaths, five modes per family: MULTIPLY_TINT is 5 + 3 = 8,
// "Materials/Tint/MultiplyTint". Reordering the paths alone would load wrong materials without an
// error.
SharedMaterial::SharedMaterial()
    : NO_ALPHA(Preset(0)), ALPHA(Preset(1)), ADDITIVE(Preset(2)), MULTIPLY(Preset(3)), OVERLAY(Preset(4)),
      NO_ALPHA_TINT(Preset(5)), ALPHA_TINT(Preset(6)), ADDITIVE_TINT(Preset(7)), MULTIPLY_TINT(Preset(8)),
      OVERLAY_TINT(Preset(9)), NO_ALPHA_TINT_MASK(Preset(10)), ALPHA_TINT_MASK(Preset(11)),
      ADDITIVE_TINT_MASK(Preset(12)), MULTIPLY_TINT_MASK(Preset(13)), OVERLAY_TINT_MASK(Preset(14)) {}

const MaterialPtr& SharedMaterial::GetFast(BlendModeFast::BlendMode mode) const {
  return PickByMode(mode, NO_ALPHA, ALPHA, ADDITIVE, MULTIPLY, OVERLAY);
}

const MaterialPtr& SharedMaterial::GetTint(BlendModeFast::BlendMode mode) const {
  return PickByMode(mode, NO_ALPHA_TINT, ALPHA_TINT, ADDITIVE_TINT, MULTIPLY_TINT, OVERLAY_TINT);
}

const MaterialPtr& SharedMaterial::GetMaskTint(BlendModeFast::BlendMode mode) const {
  return PickByMode(mode, NO_ALPHA_TINT_MASK, ALPHA_TINT_MASK, ADDITIVE_TINT_MASK, MULTIPLY_TINT_MASK,
                    OVERLAY_TINT_MASK);
}

// Matches by pointer, so a separate material with equal settings is no preset. A newly added
// preset must be listed here too.
bool SharedMaterial::IsPreset(const engine::Material* material) const {
  for (const MaterialPtr* p : {&NO_ALPHA, &ALPHA, &ADDITIVE, &MULTIPLY, &OVERLAY, &NO_ALPHA_TINT, &ALPHA_TINT,
                               &ADDITIVE_TINT, &MULTIPLY_TINT, &OVERLAY_TINT, &NO_ALPHA_TINT_MASK, &ALPHA_TINT_MASK,
                               &ADDITIVE_TINT_MASK, &MULTIPLY_TINT_MASK, &OVERLAY_TINT_MASK}) {
    if (p->get() == material) return true;
  }
  return false;
}

}  // namespace zindle::visuals
