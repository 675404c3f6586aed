// The kinds of tween (what a step writes) and the builders that make them.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/euler.h"
#include "platform/tween/tween_core.h"

namespace engine {

namespace detail {
namespace {

template <class T>
T LerpExact(const T& a, const T& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return a + (b - a) * t;
}

// Slerp along the shorter arc that also runs past the ends for overshooting eases.
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  glm::quat to = b;
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    to = -b;
    cosine = -cosine;
  }
  if (cosine > 0.9995f) return glm::normalize(a + (to - a) * t);
  const float angle = std::acos(std::min(cosine, 1.0f));
  return (a * std::sin((1.0f - t) * angle) + to * std::sin(t * angle)) / std::sin(angle);
}

// The rotation that takes `from` to `to`, applied k times.
glm::quat Repeat(const glm::quat& from, const glm::quat& to, int k) {
  glm::quat delta = glm::normalize(to * glm::inverse(from));
  if (delta.w < 0.0f) delta = -delta;
  const float angle = glm::angle(delta);
  if (angle == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(angle * static_cast<float>(k), glm::axis(delta));
}

// Punch offset factor at eased progress e: vibrato swings with a linearly shrinking size, the swings
// past the start scaled by elasticity, and exactly 0 at both ends.
float PunchShape(float e, int vibrato, float elasticity) {
  if (!(e > 0.0f) || !(e < 1.0f)) return 0.0f;
  float wave = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * e);
  if (wave < 0.0f) wave *= elasticity;
  return (1.0f - e) * wave;
}

float SanitizeDuration(float d) { return std::isfinite(d) && d > 0.0f ? d : 0.0f; }

template <class F>
void Require(const F& f, const char* operation, const char* what) {
  if (!f) throw std::invalid_argument(std::string("[Tweens] ") + operation + "() - " + what + " is null");
}

// How a from-to tween moves one kind of value. The tween runs between two points (Point): the
// value the getter and setter pass (Value) itself, or another form of it. A way reads and writes
// points, puts a relative end on top of a start, blends two points, and places the span that an
// incremental loop k runs (the first span carried on k times).
template <class Point>
struct Span {
  Point start, end;
};

// Floats and glm vectors (positions, scales, colours, alphas, fills): straight lines.
template <class T>
struct LinearWay {
  using Value = T;
  using Point = T;
  static Point Read(const Value& value) { return value; }
  static Value Write(const Point& point) { return point; }
  static Point On(const Point& base, const Point& by) { return base + by; }
  static Point Blend(const Point& a, const Point& b, float t) { return LerpExact(a, b, t); }
  static Span<Point> Loop(const Point& start, const Point& end, int k) {
    const Point shift = (end - start) * static_cast<float>(k);
    return {start + shift, end + shift};
  }
};

// Rotation the short way, by quaternion.
struct ShortRotationWay {
  using Value = glm::quat;
  using Point = glm::quat;
  static Point Read(const Value& value) { return value; }
  static Value Write(const Point& point) { return point; }
  static Point On(const Point& base, const Point& by) { return base * by; }
  static Point Blend(const Point& a, const Point& b, float t) { return SlerpUnclamped(a, b, t); }
  static Span<Point> Loop(const Point& start, const Point& end, int k) {
    const glm::quat shift = Repeat(start, end, k);
    return {shift * start, shift * end};
  }
};

// Rotation by moving the Euler angles themselves, so whole turns count.
struct EulerRotationWay {
  using Value = glm::quat;
  using Point = glm::vec3;
  static Point Read(const Value& value) { return TweenEuler::FromQuaternion(value); }
  static Value Write(const Point& point) { return TweenEuler::ToQuaternion(point); }
  static Point On(const Point& base, const Point& by) { return base + by; }
  static Point Blend(const Point& a, const Point& b, float t) { return LerpExact(a, b, t); }
  static Span<Point> Loop(const Point& start, const Point& end, int k) {
    return LinearWay<glm::vec3>::Loop(start, end, k);
  }
};

// A tween from the value at its start to an end (or, by From, from a given value to the current
// one), moved the way `Way` says.
template <class Way>
class ValueCore final : public TweenCore {
 public:
  using Value = typename Way::Value;
  using Point = typename Way::Point;

  ValueCore(std::function<Value()> getter, std::function<void(Value)> setter, Point endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), endArg_(endValue) {}

  void DoFrom() override {
    if (!active || started || captured) return;
    if (!LinksAlive()) {
      Drop();
      return;
    }
    const Point current = Way::Read(getter_());
    start_ = relative ? Way::On(current, endArg_) : endArg_;
    end_ = current;
    captured = true;
    if (active && LinksAlive()) setter_(Way::Write(start_));
  }

  void Release() override {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  void Capture() override {
    start_ = Way::Read(getter_());
    end_ = relative ? Way::On(start_, endArg_) : endArg_;
  }

  void Render(int, float, bool, int toK, float toP, bool toComp, bool) override {
    if (!LinksAlive()) {
      Drop();
      return;
    }
    const float e = ProgressAt(toK, toP, toComp);
    const int inc = IncrementOf(toK);
    if (inc == 0) {
      setter_(Way::Write(Way::Blend(start_, end_, e)));
      return;
    }
    const Span<Point> span = Way::Loop(start_, end_, inc);
    setter_(Way::Write(Way::Blend(span.start, span.end, e)));
  }

 private:
  std::function<Value()> getter_;
  std::function<void(Value)> setter_;
  Point endArg_;
  Point start_{};
  Point end_{};
};

// A shake about the start value rather than a way from one value to another: no end value, no
// From, no relative or incremental form, so it is not a ValueCore.
class PunchCore final : public TweenCore {
 public:
  PunchCore(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch, int vibrato,
            float elasticity)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        punch_(punch),
        vibrato_(std::max(vibrato, 1)),
        elasticity_(std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f) {}

  void Release() override {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  void Capture() override { start_ = getter_(); }

  void Render(int, float, bool, int toK, float toP, bool toComp, bool) override {
    if (!LinksAlive()) {
      Drop();
      return;
    }
    const float shape = PunchShape(ProgressAt(toK, toP, toComp), vibrato_, elasticity_);
    setter_(shape == 0.0f ? start_ : start_ + punch_ * shape);
  }

 private:
  std::function<glm::vec3()> getter_;
  std::function<void(glm::vec3)> setter_;
  glm::vec3 punch_;
  int vibrato_;
  float elasticity_;
  glm::vec3 start_{0.0f};
};

template <class Core>
Tween Launch(std::shared_ptr<Core> core, float duration) {
  core->duration = SanitizeDuration(duration);
  Register(core);
  return Tween(std::move(core));
}

template <class Way>
Tween MakeTween(std::function<typename Way::Value()> getter, std::function<void(typename Way::Value)> setter,
                typename Way::Point end, float duration, const char* operation) {
  Require(getter, operation, "getter");
  Require(setter, operation, "setter");
  return Launch(std::make_shared<ValueCore<Way>>(std::move(getter), std::move(setter), end), duration);
}

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                const char* operation) {
  return MakeTween<LinearWay<T>>(std::move(getter), std::move(setter), end, duration, operation);
}

}  // namespace
}  // namespace detail

Tween Tweens::To(Getter<float> getter, Setter<float> setter, float endValue, float duration) {
  return detail::MakeValue<float>(std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween Tweens::To(Getter<glm::vec2> getter, Setter<glm::vec2> setter, glm::vec2 endValue, float duration) {
  return detail::MakeValue<glm::vec2>(std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween Tweens::To(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 endValue, float duration) {
  return detail::MakeValue<glm::vec3>(std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween Tweens::To(Getter<glm::vec4> getter, Setter<glm::vec4> setter, glm::vec4 endValue, float duration) {
  return detail::MakeValue<glm::vec4>(std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween Tweens::Float(float from, float to, float duration, Setter<float> onValue) {
  detail::Require(onValue, "Float", "setter");
  return detail::MakeValue<float>([from] { return from; }, std::move(onValue), to, duration, "Float");
}

Tween Tweens::Color(Getter<glm::vec4> getter, Setter<glm::vec4> setter, glm::vec4 endValue, float duration) {
  return detail::MakeValue<glm::vec4>(std::move(getter), std::move(setter), endValue, duration, "Color");
}

Tween Tweens::Alpha(Getter<glm::vec4> getter, Setter<glm::vec4> setter, float endAlpha, float duration) {
  detail::Require(getter, "Alpha", "getter");
  detail::Require(setter, "Alpha", "setter");
  auto readAlpha = [getter] { return getter().a; };
  auto writeAlpha = [getter, setter](float a) {
    glm::vec4 c = getter();
    c.a = a;
    setter(c);
  };
  return detail::MakeValue<float>(std::move(readAlpha), std::move(writeAlpha), endAlpha, duration, "Alpha");
}

Tween Tweens::Fill(Getter<float> getter, Setter<float> setter, float endValue, float duration) {
  detail::Require(getter, "Fill", "getter");
  detail::Require(setter, "Fill", "setter");
  auto clamped = [setter](float v) { setter(std::clamp(v, 0.0f, 1.0f)); };
  return detail::MakeValue<float>(std::move(getter), std::move(clamped), endValue, duration, "Fill");
}

Tween Tweens::Rotate(Getter<glm::quat> getter, Setter<glm::quat> setter, glm::vec3 endEulerDegrees, float duration,
                     RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) {
    return detail::MakeTween<detail::EulerRotationWay>(std::move(getter), std::move(setter), endEulerDegrees, duration,
                                                       "Rotate");
  }
  return detail::MakeTween<detail::ShortRotationWay>(std::move(getter), std::move(setter),
                                                     TweenEuler::ToQuaternion(endEulerDegrees), duration, "Rotate");
}

Tween Tweens::Rotate(Getter<glm::quat> getter, Setter<glm::quat> setter, glm::quat endValue, float duration) {
  return detail::MakeTween<detail::ShortRotationWay>(std::move(getter), std::move(setter), endValue, duration,
                                                     "Rotate");
}

Tween Tweens::Punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 punch, float duration, int vibrato,
                    float elasticity) {
  detail::Require(getter, "Punch", "getter");
  detail::Require(setter, "Punch", "setter");
  return detail::Launch(
      std::make_shared<detail::PunchCore>(std::move(getter), std::move(setter), punch, vibrato, elasticity), duration);
}

TweenSequence Tweens::NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  detail::Register(core);
  return TweenSequence(std::move(core));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback) {
  detail::Require(callback, "DelayedCall", "callback");
  TweenSequence seq = NewSequence();
  seq.AppendInterval(delay).AppendCallback(std::move(callback));
  return seq;
}

}  // namespace engine
