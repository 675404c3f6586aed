#pragma once
// The interface's particle renderer: draws the particle system on its own object inside the
// interface, with the graphic's material. Nothing is drawn; only the material is ever set on it.

#include "platform/engine/ui/graphic.h"

namespace engine {

class UIParticleSystem final : public Graphic {
 public:
  UIParticleSystem() = default;
};

}  // namespace engine
