/*
 * Puts the shadow on the ground below its parent, then derives its alpha and size from the
 * parent's height h over that plane. Without a parent the object is left as it is.
 */
#include "gameplay/effects/flat_shadow.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/engine/game_object.h"

namespace zindle {

glm::quat FlatShadow::rotationOffset() {
  static const glm::quat offset = engine::Euler(90.0f, 0.0f, 0.0f);
  return offset;
}

void FlatShadow::Awake() {
  if (!Renderer) Renderer = GetGameObject()->GetComponent<engine::Renderer>();
}

void FlatShadow::LateUpdate() {
  engine::Transform* self = GetTransform();
  engine::Transform* parent = self->parent();
  if (parent == nullptr) return;
  const float g = AdditionalOffset + groundOffset;
  const glm::vec3 p = parent->position();
  self->SetPosition(glm::vec3(p.x, g, p.z));
  // The quad is laid flat first and then turned about the world's vertical, so the parent's pitch
  // and roll do not tilt it.
  self->SetRotation(glm::angleAxis(glm::radians(parent->eulerAngles().y), glm::vec3(0.0f, 1.0f, 0.0f)) *
                    rotationOffset());
  const float h = p.y - g;
  if (UpdateColor) {
    if (engine::Renderer* renderer = Renderer.Get()) {
      // The test for 0 also avoids dividing by it. With a distance of 1, h = 0.25 gives 0.75.
      const float fade = FadeOutDistance == 0.0f ? 1.0f : std::clamp(1.0f - std::fabs(h) / FadeOutDistance, 0.0f, 1.0f);
      if (engine::Material* material = renderer->material())
        material->SetColor(ColorParam, glm::vec4(Color.r, Color.g, Color.b, Color.a * fade));
    }
  }
  if (engine::Transform* scaled = ScaleTransform.Get()) {
    // At h = 0.5 this is min(0.5, 5.0), so half size.
    const float s = std::clamp(std::min(3.5f - 6.0f * h, 3.5f + 3.0f * h), 0.0f, 1.0f);
    scaled->SetLocalScale(glm::vec3(s));
  }
}

}  // namespace zindle
