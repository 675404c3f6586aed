#pragma once
// The dotted aim line: while the player aims, dots sit along the curve at FirstOffset, then every
// Interval of arc length, none closer than EndOffset to the end; every fourth dot (0, 4, 8 ...)
// is a major one. Dots are made from DotPrefab as needed (PRELOAD_COUNT when the drawer wakes),
// reused frame after frame and only moved, scaled and switched on or off. There are never more
// than MAX_DOT_COUNT dots, however long the curve: the line then stops short of its end.
//
// All dots share DotMaterial: during a shot, or while the finger is over the cancel area, it gets
// the cancel shader and the negative colour, otherwise the standard ones.

#include <vector>

#include <glm/vec4.hpp>

#include "core/variables/variables.h"
#include "gameplay/shot/shot_curve_variable.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/resources.h"

namespace engine {
class GameObject;
}

namespace zindle {

class ShotCurveDrawer : public engine::Behaviour {
 public:
  static constexpr int PRELOAD_COUNT = 21;
  // 0.4 + 255 * 0.65 = 166 of arc length, eight times a shipped shot; a curve of any length, even
  // an unbounded one, must not make dots without end.
  static constexpr int MAX_DOT_COUNT = 256;

  float FirstOffset = 0.4f;
  float EndOffset = 0.0f;
  float Interval = 0.65f;
  engine::Ref<engine::Template> DotPrefab;
  engine::Ref<engine::Material> DotMaterial;
  engine::Ref<ShotCurveVariable> ShotCurve;
  engine::Ref<BoolVariable> IsAiming;
  engine::Ref<BoolVariable> IsAimCancelPending;
  engine::Ref<BoolVariable> IsShotInProgress;
  glm::vec4 ColorStandard{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 ColorNegative{0.77f, 0.40f, 0.41f, 0.46f};
  engine::Ref<engine::Shader> ShaderStandard;
  engine::Ref<engine::Shader> ShaderCancel;
  float MajorDotScale = 1.25f;
  float MinorDotScale = 0.8f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Dot number index, making dots until the list is long enough. A dot that was destroyed (its
  // scene went away) is made again in its place. Null outside 0 .. MAX_DOT_COUNT - 1.
  engine::GameObject* GetDot(int index);
  static bool IsMajorDot(int index) { return index % 4 == 0; }

  // Places the dots along the curve and switches off the ones not needed.
  void DrawCurve(const ::zindle::ShotCurve& curve);
  void HideAllDots();
  void ApplyLook();

  int SpawnedDotCount() const { return static_cast<int>(_spawnedDots.size()); }

 private:
  void OnLookChanged(const bool& value);
  void Subscribe();
  void Unsubscribe();
  void DeactivateFrom(std::size_t first);

  std::vector<engine::Ref<engine::GameObject>> _spawnedDots;
  // The variables the look handler is subscribed to.
  engine::Ref<BoolVariable> _subscribedShot;
  engine::Ref<BoolVariable> _subscribedCancel;
};

}  // namespace zindle
