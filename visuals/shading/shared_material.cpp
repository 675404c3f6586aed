#include "visuals/shading/shared_material.h"

#include "platform/engine/rendering/material_assets.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

namespace {

struct SharedMaterialHolder {
  std::unique_ptr<SharedMaterial> instance;
};

std::unique_ptr<SharedMaterial>& SharedMaterialSlot() { return VisualContext::Get().State<SharedMaterialHolder>().instance; }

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
  if (!slot) slot.reset(new SharedMaterial());
  return *slot;
}

void SharedMaterial::Reset() { SharedMaterialSlot().reset(); }

SharedMaterial::SharedMaterial()
    : NO_ALPHA(engine::LoadMaterial("Materials/Default/NoAlpha")),
      ALPHA(engine::LoadMaterial("Materials/Default/Alpha")),
      ADDITIVE(engine::LoadMaterial("Materials/Default/Additive")),
      MULTIPLY(engine::LoadMaterial("Materials/Default/Multiply")),
      OVERLAY(engine::LoadMaterial("Materials/Default/Overlay")),
      NO_ALPHA_TINT(engine::LoadMaterial("Materials/Tint/NoAlphaTint")),
      ALPHA_TINT(engine::LoadMaterial("Materials/Tint/AlphaTint")),
      ADDITIVE_TINT(engine::LoadMaterial("Materials/Tint/AdditiveTint")),
      MULTIPLY_TINT(engine::LoadMaterial("Materials/Tint/MultiplyTint")),
      OVERLAY_TINT(engine::LoadMaterial("Materials/Tint/OverlayTint")),
      NO_ALPHA_TINT_MASK(engine::LoadMaterial("Materials/Tint/Mask/NoAlphaMask")),
      ALPHA_TINT_MASK(engine::LoadMaterial("Materials/Tint/Mask/AlphaMask")),
      ADDITIVE_TINT_MASK(engine::LoadMaterial("Materials/Tint/Mask/AdditiveMask")),
      MULTIPLY_TINT_MASK(engine::LoadMaterial("Materials/Tint/Mask/MultiplyMask")),
      OVERLAY_TINT_MASK(engine::LoadMaterial("Materials/Tint/Mask/OverlayMask")) {}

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

bool SharedMaterial::IsPreset(const engine::Material* material) const {
  for (const MaterialPtr* p : {&NO_ALPHA, &ALPHA, &ADDITIVE, &MULTIPLY, &OVERLAY, &NO_ALPHA_TINT, &ALPHA_TINT,
                               &ADDITIVE_TINT, &MULTIPLY_TINT, &OVERLAY_TINT, &NO_ALPHA_TINT_MASK, &ALPHA_TINT_MASK,
                               &ADDITIVE_TINT_MASK, &MULTIPLY_TINT_MASK, &OVERLAY_TINT_MASK}) {
    if (p->get() == material) return true;
  }
  return false;
}

}  // namespace zindle::visuals
