/*
 * Moves, turns and scales one Target transform from timed progress. Enabling runs the timers' play
 * modes, raises the enable actions and then either stops the channels or poses the target at once.
 * From then on OnUpdate advances the shared timing, lets the switched-on channels turn progress
 * into rotation, scale and position, in that order, and finally turns the target along its path
 * when asked. RotateByDirection depends on m_LastPositionHelper, which UpdatePosition seeds before
 * its first move. Awake has to hook the actions before the first enable, or their Enable events
 * would be missed.
 */
#include "visuals/transform/transform_animator_ultimate.h"

#include <cmath>

#include "visuals/framework/math_helper.h"

namespace zindle::visuals {

namespace {

// Unclamped because progress can leave 0 to 1: TRange may be wider, and OutElastic overshoots.
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }

// Advances a channel's own timer; false when the channel holds its pose this frame.
bool ChannelProgress(Settings& settings, float globalT, float dt, float& out) {
  if (!settings.AdvancedTiming) {
    out = globalT;
    return true;
  }
  out = settings.TimeSettings.Update(dt);
  // While its own timer waits or is stopped, the caller leaves the pose alone; on the shared
  // timing a channel is written every frame, waits included.
  return settings.TimeSettings.IsLoopingProgressing();
}

}  // namespace

void TransformAnimatorUltimate::Awake() {
  if (Target.Get() == nullptr) Target = GetTransform();
  RegisterActions();
}

void TransformAnimatorUltimate::OnEnable() {
  UpdateInEditorCore::OnEnable();
  RunEnableHandler();
}

void TransformAnimatorUltimate::RunEnableHandler() {
  // An enable action can reset this animator, directly or by way of another one; the flag turns
  // the inner call away, which would otherwise recurse without end.
  if (m_InEnable) return;
  m_InEnable = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{m_InEnable};

  RotationSettings.Init(this);
  ScaleSettings.Init(this);
  PositionSettings.Init(this);
  GlobalTimeSettings.ProcessPlay();
  PositionSettings.TimeSettings.ProcessPlay();
  ScaleSettings.TimeSettings.ProcessPlay();
  RotationSettings.TimeSettings.ProcessPlay();
  // Raised after the timers have restarted, so what an action does to them is not undone by
  // ProcessPlay; OnPlay mode still stops the switched-on channels afterwards.
  m_ActionEnable.Invoke();
  if (GlobalTimeSettings._PlayMode == TimeControler::PlayMode::OnPlay) {
    Stop();
  } else {
    OnUpdate();
  }
}

void TransformAnimatorUltimate::Play() {
  bool any = false;
  if (Rotation) {
    TimerOf(RotationSettings).ProcessPlay();
    any = true;
  }
  if (Position) {
    TimerOf(PositionSettings).ProcessPlay();
    any = true;
  }
  if (Scale) {
    TimerOf(ScaleSettings).ProcessPlay();
    any = true;
  }
  // Raised once per call however many channels started, and not at all when all three are off.
  if (any) m_ActionOnPlay.Invoke();
}

void TransformAnimatorUltimate::Stop() {
  if (Rotation) TimerOf(RotationSettings).Stop();
  if (Position) TimerOf(PositionSettings).Stop();
  if (Scale) TimerOf(ScaleSettings).Stop();
}

void TransformAnimatorUltimate::ResetTimers() {
  if (!IsActiveAndEnabled()) return;
  UpdateInEditorCore::OnEnable();
  RunEnableHandler();
}

void TransformAnimatorUltimate::SetToDefault() {
  if (engine::Transform* t = Target.Get()) {
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
  }
  PositionSettings.StartPosition = glm::vec2(0.0f);
  // While active, this poses the target again straight away, so the defaults above last only for
  // what no channel writes.
  ResetTimers();
}

void TransformAnimatorUltimate::ResetScaleTime() { ScaleSettings.TimeSettings.Reset(false, false); }

void TransformAnimatorUltimate::ResetAllActions() {
  m_ActionEnable.Clear();
  m_ActionOnPlay.Clear();
  GlobalTimeSettings.Action().Clear();
  RotationSettings.TimeSettings.Action().Clear();
  ScaleSettings.TimeSettings.Action().Clear();
  PositionSettings.TimeSettings.Action().Clear();
}

void TransformAnimatorUltimate::RegisterActions() {
  // Clearing first means that an action removed from Actions, or moved to another event, leaves no
  // old hook behind.
  ResetAllActions();
  for (auto it = Actions.rbegin(); it != Actions.rend(); ++it) {
    if (*it) (*it)->RegisterAnimator(this);
  }
}

void TransformAnimatorUltimate::AddActionEnabled(const TransformAction::Callback& callback) {
  if (!TransformAction::IsActionRegistred(m_ActionEnable, callback)) m_ActionEnable.Add(callback);
}

void TransformAnimatorUltimate::AddActionOnPlay(const TransformAction::Callback& callback) {
  if (!TransformAction::IsActionRegistred(m_ActionOnPlay, callback)) m_ActionOnPlay.Add(callback);
}

void TransformAnimatorUltimate::AddActionAnimation(TransformAction::Targets target,
                                                   const TransformAction::AnimationCallback& callback) {
  auto hook = [&callback](BasicT::ActionEvent& list) {
    if (!TransformAction::IsActionRegistred(list, callback)) list.Add(callback);
  };
  // Hooked to the shared timing as well as the channel's own, so the action keeps working when
  // AdvancedTiming is switched; with it on, both timers advance and either can set the action off.
  hook(GlobalTimeSettings.Action());
  switch (target) {
    case TransformAction::Targets::Position:
      hook(PositionSettings.TimeSettings.Action());
      break;
    case TransformAction::Targets::Rotation:
      hook(RotationSettings.TimeSettings.Action());
      break;
    case TransformAction::Targets::Scale:
      hook(ScaleSettings.TimeSettings.Action());
      break;
  }
}

void TransformAnimatorUltimate::OnUpdate() {
  const float dt = GetDeltaTime();
  // Advanced before the target check, so shared loop events go on without a target, while the
  // channels' own timers stand still.
  const float g = GlobalTimeSettings.Update(dt);
  engine::Transform* target = Target.Get();
  if (target == nullptr) return;
  if (Rotation) UpdateRotation(*target, g, dt);
  if (Scale) UpdateScale(*target, g, dt);
  if (Position) UpdatePosition(*target, g, dt);
  // Comes last because it needs the position just written, and its rotation has to win over the
  // rotation channel's.
  if (PositionSettings._RotationByDirection) RotateByDirection(*target);
}

void TransformAnimatorUltimate::UpdateRotation(engine::Transform& target, float globalT, float dt) {
  float r = 0.0f;
  if (!ChannelProgress(RotationSettings, globalT, dt, r)) return;
  const auto& s = RotationSettings;
  float from = 0.0f;
  float to = s.ReverseRotation ? -360.0f : 360.0f;
  if (s.AngleSettings) {
    from = s.AngleRange.x + s.AngleShift;
    to = s.AngleRange.y + s.AngleShift;
  }
  // AngleRange (90, -90) with AngleShift 10 runs from 100 to -80; r 0.25 gives 100 - 45 = 55.
  const glm::quat q = engine::Euler(0.0f, 0.0f, LerpUnclamped(from, to, r));
  if (s.UseLocalSpace) {
    target.SetLocalRotation(q);
  } else {
    target.SetRotation(q);
  }
}

void TransformAnimatorUltimate::UpdateScale(engine::Transform& target, float globalT, float dt) {
  float s = 0.0f;
  if (!ChannelProgress(ScaleSettings, globalT, dt, s)) return;
  const auto& settings = ScaleSettings;
  const glm::vec3 current = target.localScale();
  glm::vec3 scale;
  switch (settings._ScaleMode) {
    case visuals::ScaleSettings::ScaleMode::Together: {
      const float v = LerpUnclamped(settings.ScaleRange.x, settings.ScaleRange.y, s);
      scale = {v, v, v};
      break;
    }
    case visuals::ScaleSettings::ScaleMode::x: {
      const float v = LerpUnclamped(settings.ScaleRangeX.x, settings.ScaleRangeX.y, s);
      scale = {v, current.y, v};
      break;
    }
    case visuals::ScaleSettings::ScaleMode::y: {
      const float v = LerpUnclamped(settings.ScaleRangeY.x, settings.ScaleRangeY.y, s);
      scale = {current.x, v, v};
      break;
    }
    case visuals::ScaleSettings::ScaleMode::Separately:
    default: {
      const float y = LerpUnclamped(settings.ScaleRangeY.x, settings.ScaleRangeY.y, s);
      scale = {LerpUnclamped(settings.ScaleRangeX.x, settings.ScaleRangeX.y, s), y, y};
      break;
    }
  }
  target.SetLocalScale(scale);
}

glm::vec2 TransformAnimatorUltimate::ShapePoint(float p) const {
  const auto& s = PositionSettings;
  using Shape = visuals::PositionSettings::Shape;
  switch (s._Shape) {
    case Shape::Circle:
      return MathHelper::GetCirclePosition(s.Range.x / 2.0f, s.Range.y / 2.0f, p) + s.StartPosition;
    case Shape::Rectangle:
      return MathHelper::GetRectPosition(s.Range.x, s.Range.y, p) +
             glm::vec2(s.StartPosition.x - s.Range.x / 2.0f, s.StartPosition.y + s.Range.y / 2.0f);
    case Shape::RectangleUniform:
      return MathHelper::GetRectPositionUniform(s.Range.x, s.Range.y, p) +
             glm::vec2(s.StartPosition.x - s.Range.x / 2.0f, s.StartPosition.y + s.Range.y / 2.0f);
    // Start 10 and range 4 run from 6 to 12, so p 0.5 gives 9 and the start itself is passed at p
    // 2/3.
    case Shape::Range:
      // The whole range below the start, half of it above.
      return {LerpUnclamped(s.StartPosition.x - s.Range.x, s.StartPosition.x + s.Range.x / 2.0f, p),
              LerpUnclamped(s.StartPosition.y - s.Range.y, s.StartPosition.y + s.Range.y / 2.0f, p)};
    case Shape::Position:
      return LerpUnclamped(s._StartPosition, s._EndPosition, p);
    case Shape::PositionByTransform: {
      const engine::Transform* a = s.StartTransform.Get();
      const engine::Transform* b = s.EndTransform.Get();
      if (a == nullptr || b == nullptr) return glm::vec2(0.0f);
      // Both ends are read in their own parents' space and the result is written in the target's,
      // so they line up when all share a parent.
      return LerpUnclamped(glm::vec2(a->localPosition()), glm::vec2(b->localPosition()), p);
    }
    case Shape::Path: {
      const glm::vec3 point =
          MathHelper::GetLinePosition(s._PathEditor.Path, p, s._PathEditor.ContinueToStart, MathHelper::kNoLineLength);
      return {point.x, point.y};
    }
  }
  return glm::vec2(0.0f);
}

void TransformAnimatorUltimate::UpdatePosition(engine::Transform& target, float globalT, float dt) {
  float p = 0.0f;
  const bool moves = ChannelProgress(PositionSettings, globalT, dt, p);
  // Remembered before the move, so RotateByDirection can measure the very first step; seeded
  // there, it would already hold the moved position.
  if (m_LastPositionHelper == m_NoSetVector) m_LastPositionHelper = target.localPosition();
  const glm::vec2 point = ShapePoint(p);
  if (!moves) return;
  const glm::vec3 current = target.localPosition();
  using MoveModes = visuals::PositionSettings::MoveModes;
  switch (PositionSettings.MoveMode) {
    case MoveModes::Both:
      target.SetLocalPosition({point.x, point.y, 0.0f});
      break;
    case MoveModes::X:
      target.SetLocalPosition({point.x, current.y, 0.0f});
      break;
    case MoveModes::Y:
      target.SetLocalPosition({current.x, point.y, 0.0f});
      break;
    case MoveModes::Off:
      break;
  }
}

void TransformAnimatorUltimate::RotateByDirection(engine::Transform& target) {
  const glm::vec3 now = target.localPosition();
  if (m_LastPositionHelper == m_NoSetVector) {
    m_LastPositionHelper = now;
    return;
  }
  // Measured in x and y from the last turn, not the last frame: with straight steps of 0.1 and
  // MinimalDistance 0.35 the target turns on the fourth step, at 0.4.
  const float d = glm::distance(glm::vec2(now), glm::vec2(m_LastPositionHelper));
  const auto& settings = PositionSettings.RotationSetting;
  // Slow motion accumulates until it passes the threshold.
  if (d < settings.MinimalDistance) return;
  const glm::quat q = MathHelper::RotationFromVectors(m_LastPositionHelper, now, 0.0f);
  target.SetRotation(q);
  if (settings.FlipScaleY) {
    const glm::quat unit = glm::normalize(q);
    // For a turn about the z axis, unit.z is positive between 0 and 180 degrees: at 90 it is about
    // 0.71, so y is made negative unless InverseFlip is set.
    float sign = unit.z > 0.0f ? -1.0f : 1.0f;
    if (settings.InverseFlip) sign = -sign;
    glm::vec3 scale = target.localScale();
    // fabs makes this set the sign rather than toggle it, so repeated turns do not flip the target
    // back and forth.
    scale.y = sign * std::fabs(scale.y);
    target.SetLocalScale(scale);
  }
  m_LastPositionHelper = now;
}

}  // namespace zindle::visuals
