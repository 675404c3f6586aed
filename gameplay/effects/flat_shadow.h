#pragma once
// The flat blob shadow under a moving object (the ball and others). It sits on a child of the
// object that casts it and, after every frame's updates, lies on the ground plane under its
// parent, turned with the parent's yaw; its colour fades and, with a scale transform, it shrinks
// as the parent rises off the plane.
//
// Colour fade: alpha * clamp01(1 - |height| / FadeOutDistance), none with a distance of 0.
// Scale: clamp01(min(3.5 - 6h, 3.5 + 3h)), so full size up to about 0.417 above the plane and
// gone at about 0.583; below the plane full size down to about 0.833 and gone at about 1.167.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/transform.h"

namespace zindle {

class FlatShadow : public engine::Behaviour {
 public:
  // Height above the ground plane, in world units.
  static constexpr float groundOffset = 0.01f;
  static constexpr int ColorParam = engine::Shader::PropertyToID("_TintColor");
  // Lays the quad flat.
  static glm::quat rotationOffset();

  // Height of the ground plane.
  float AdditionalOffset = 0.0f;
  // 0 turns fading off.
  float FadeOutDistance = 1.0f;
  // The shadow quad; the one on this object when not set.
  engine::Ref<engine::Renderer> Renderer;
  bool UpdateColor = false;
  glm::vec4 Color{0.0f, 0.0f, 0.0f, 57.0f / 255.0f};
  // Scaled by height when set.
  engine::Ref<engine::Transform> ScaleTransform;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace zindle
