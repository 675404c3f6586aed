#pragma once
// The settings of the transform animator's three channels. Each channel runs on the animator's
// shared timing or, with AdvancedTiming, on its own TimeSettings.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "visuals/timing/time_controler.h"

namespace zindle::visuals {

class TransformAnimatorUltimate;

struct Settings {
  virtual ~Settings() = default;
  virtual void Init(TransformAnimatorUltimate* owner) { TransformAnimator = owner; }

  TransformAnimatorUltimate* TransformAnimator = nullptr;
  bool AdvancedTiming = false;
  TimeControler TimeSettings;
};

struct RotationSettings : Settings {
  // With AngleSettings the angle runs over AngleRange (+ AngleShift); otherwise a whole turn,
  // clockwise (0 to -360) with ReverseRotation.
  bool AngleSettings = false;
  glm::vec2 AngleRange{90.0f, -90.0f};
  float AngleShift = 0.0f;
  bool ReverseRotation = true;
  bool UseLocalSpace = false;
};

struct ScaleSettings : Settings {
  enum class ScaleMode { Together = 0, x = 1, y = 2, Separately = 3 };

  ScaleMode _ScaleMode = ScaleMode::Together;
  glm::vec2 ScaleRange{1.0f, 1.25f};
  glm::vec2 ScaleRangeX{1.0f, 1.25f};
  glm::vec2 ScaleRangeY{1.25f, 1.0f};
};

struct PositionSettings : Settings {
  enum class MoveModes { Both = 0, X = 1, Y = 2, Off = 3 };
  enum class Shape { Circle = 1, Rectangle = 2, RectangleUniform = 3, Range = 4, Position = 5, PositionByTransform = 6, Path = 7 };

  struct RotationByDirectioan {
    float MinimalDistance = 0.35f;
    bool FlipScaleY = false;
    bool InverseFlip = false;
  };

  struct PathEditor {
    std::vector<glm::vec3> Path;
    // Progress wraps round the path.
    bool ContinueToStart = true;
    int pathCount = -1;
    TransformAnimatorUltimate* m_TransformAnimator = nullptr;
  };

  void Init(TransformAnimatorUltimate* owner) override {
    Settings::Init(owner);
    _PathEditor.m_TransformAnimator = owner;
    _PathEditor.pathCount = static_cast<int>(_PathEditor.Path.size());
  }

  MoveModes MoveMode = MoveModes::Both;
  bool _RotationByDirection = false;
  RotationByDirectioan RotationSetting;
  Shape _Shape = Shape::Range;
  glm::vec2 StartPosition{0.0f};
  glm::vec2 Range{0.0f};
  glm::vec2 _StartPosition{0.0f};
  glm::vec2 _EndPosition{0.0f};
  engine::Ref<engine::Transform> StartTransform;
  engine::Ref<engine::Transform> EndTransform;
  PathEditor _PathEditor;
};

}  // namespace zindle::visuals
