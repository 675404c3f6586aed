#pragma once
// Tweens: values moved over time through a getter and a setter, eased, delayed, looped, grouped in
// sequences, and driven each frame by TweenManager::Update.
//
// Defaults (what a tween does when its maker does not say otherwise):
//  - ease: out-quadratic (kDefaultEase in ease.h); sequences run their own clock linearly;
//  - update: UpdateType::Normal, the scaled frame time;
//  - one loop, no delay, time scale 1, auto-kill on, plays by itself from its first update.
//
// Timeline. A tween waits out its delay, then plays its loops one after another. The delay is served
// once, before the first loop (loops do not repeat it); SetDelay on a tween that has already started
// makes it wait that long before it goes on, whichever way it plays. Restart serves the delay again.
//  - Restart loops jump back to the start values, Yoyo loops play every second loop in reverse (the
//    same eased path backwards), Incremental loops carry on from where the previous loop ended.
//  - A tween of zero length completes at its first update; its loops do not count.
//  - Start values are read when the tween starts (after its delay), not when it is made. From()
//    reads the current value at once and jumps to the given one, which becomes the start.
//  - The last step of a play writes the exact end values (or the exact start values when a backward
//    play reaches the start), whatever the frame times were.
//
// Callbacks, in the order they run within an update:
//  OnPlay       the first update after the tween was set playing (made; Play, PlayForward or
//               PlayBackwards while paused or ended; Restart), before its delay is served; not
//               for nested tweens;
//  OnStart      once, when the delay is over and the start values have been read;
//  OnUpdate     after every step that wrote values;
//  OnStepComplete once per loop that ended in this step (forward play only);
//  OnComplete   when the last loop ended (forward play only);
//  OnRewind     when a backward play reaches the start, or Rewind moves a tween that was not there;
//  OnKill       when the tween is removed by Kill or by auto-kill after it ended (nested tweens
//               go silently with their sequence).
// A tween whose target or link (SetTarget, SetLink) has been destroyed is removed before its next
// setter or callback call, silently: no setter, no callback, not even OnKill, since those would most
// likely reach into the dead object. The same goes for TweenManager::Reset.
//
// Ending.
//  - Complete(withCallbacks) finishes the play in the direction it is going: forward it jumps to the
//    end values (on an endless tween: the end of the current loop) and runs OnUpdate,
//    OnStepComplete and OnComplete; backward it jumps to the start values and runs OnUpdate and
//    OnRewind. Without callbacks the values jump the same way and nothing is called (OnKill from
//    the auto-kill still runs). With auto-kill on, the tween is then killed.
//  - Kill(false) removes the tween where it is; Kill(true) first does Complete(true), so a backward
//    tween killed with completion ends at its start and runs OnRewind.
//  - A forward play that ends, or a backward play that reaches the start, pauses the tween; with
//    auto-kill on (the default) it is then killed. With auto-kill off it stays, and can be played
//    again, backwards, restarted or rewound. A tween sent backwards while still at its start
//    reaches it at its next update.
//
// Safety. Handles (Tween) share the tween; a handle to a killed tween reads IsActive() false and
// every call on it does nothing. Killing, completing or making tweens inside any callback is safe.
// A tween made during an update (inside a callback) is first updated by the next Update call.
// Callbacks that take over their own tween (kill it, restart it, turn it around) stop whatever that
// step still had to do.
//
// Sequences own the tweens put into them: a nested tween is driven by its sequence only (its update
// type, time scale and controls no longer count; Kill, Complete and friends on its handle do
// nothing), and Tweens::Kill and the other global look-ups see only top-level tweens. A nested
// tween whose target or link dies stops writing; the sequence goes on. Inserted callbacks run when
// the sequence's own time passes them going forward, not in backward play or in the reversed
// loops of a yoyo. A sequence's ease (Linear unless set) maps its own clock; Incremental loops of a
// sequence play like Restart loops.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "platform/signals/delegate.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace engine {

// Which clock drives a tween: the scaled frame time, the unscaled frame time, or the fixed step
// (advanced once per physics step).
enum class UpdateType { Normal, Unscaled, Fixed };
inline constexpr UpdateType kDefaultUpdateType = UpdateType::Normal;

enum class LoopType { Restart, Yoyo, Incremental };

// Fast: the shortest way to the end rotation. FastBeyond360: the Euler angles themselves are moved,
// so an end angle of 720 turns twice.
enum class RotateMode { Fast, FastBeyond360 };

enum class TweenEvent { Start, Play, Update, StepComplete, Complete, Kill, Rewind };

namespace detail {
class TweenCore;
class SequenceCore;

// IdentityOf comes with the delegates: one notion of an object's address for the whole engine.
}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core);

  // Settings. Each returns the handle for chaining. Timing settings (delay, loops) are taken when
  // the tween is put into a sequence and ignored afterwards.
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  Tween& SetEase(const AnimationCurve& curve);  // the curve's key span stands for 0..1 of a loop
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 (any negative): endless; 0 counts as 1
  Tween& SetUpdate(UpdateType type);
  Tween& SetTimeScale(float scale);
  Tween& SetRelative(bool relative = true);  // the end is an offset from the start; set it before From()
  Tween& SetAutoKill(bool autoKill);
  Tween& SetId(int id);
  Tween& SetId(std::string id);
  Tween& SetId(const char* id);
  // The tween belongs to target: Tweens::Kill(target) and friends find it, and it ends when the
  // target is destroyed. A link only ends it.
  template <class T>
  Tween& SetTarget(T* target) {
    return SetTargetImpl(detail::IdentityOf(target), detail::TokenOf(target));
  }
  template <class T>
  Tween& SetLink(T* link) {
    return SetLinkImpl(detail::TokenOf(link));
  }
  // Plays from the given end value to the current one: reads the current value and writes the given
  // one at once. Only before the tween has started.
  Tween& From();

  // Callbacks. The On... setters replace every callback of that kind; AddCallback adds one more
  // and returns a handle for RemoveCallback.
  Tween& OnStart(std::function<void()> callback);
  Tween& OnPlay(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);
  Tween& OnRewind(std::function<void()> callback);
  int AddCallback(TweenEvent event, std::function<void()> callback);
  void RemoveCallback(TweenEvent event, int handle);

  // Controls.
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay = true);  // back to the start values, playing forward
  void Rewind();                           // back to the start values, paused, facing forward
  void Complete(bool withCallbacks = true);
  void Kill(bool complete = false);
  // Jumps to time (seconds on the loops' timeline, delay excluded, clamped to the tween's length)
  // and writes the values there without any callback. A tween left exactly at its end completes on
  // its next update.
  void Goto(float time, bool andPlay = false);

  // State.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  bool IsNested() const;
  float Elapsed() const;       // position on the loops' timeline, delay excluded
  float Duration() const;      // one loop
  float FullDuration() const;  // all loops; infinity when endless
  float Delay() const;
  float TimeScale() const;
  int Loops() const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

 protected:
  friend class TweenSequence;
  std::shared_ptr<detail::TweenCore> core_;

 private:
  Tween& SetTargetImpl(const void* identity, std::shared_ptr<LifeToken> token);
  Tween& SetLinkImpl(std::shared_ptr<LifeToken> token);
  detail::TweenCore* Editable() const;
};

// A timeline of tweens and callbacks. Build it before its first update; adding to a sequence that
// has started, nesting a tween twice, nesting one that has started or an endless one is an error.
class TweenSequence : public Tween {
 public:
  TweenSequence() = default;

  TweenSequence& Append(const Tween& tween);                  // after everything so far
  TweenSequence& Join(const Tween& tween);                    // with the last appended or inserted tween
  TweenSequence& Insert(float atTime, const Tween& tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& PrependInterval(float seconds);              // moves everything later
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float atTime, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit TweenSequence(std::shared_ptr<detail::SequenceCore> core);
  detail::SequenceCore* Seq() const;
};

class Tweens {
 public:
  template <class T>
  using Getter = std::function<T()>;
  template <class T>
  using Setter = std::function<void(T)>;

  static Tween To(Getter<float> getter, Setter<float> setter, float endValue, float duration);
  static Tween To(Getter<glm::vec2> getter, Setter<glm::vec2> setter, glm::vec2 endValue, float duration);
  static Tween To(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 endValue, float duration);
  static Tween To(Getter<glm::vec4> getter, Setter<glm::vec4> setter, glm::vec4 endValue, float duration);

  // A plain value from one number to another, handed to onValue each step.
  static Tween Float(float from, float to, float duration, Setter<float> onValue);
  // Colours are (r, g, b, a). Alpha moves only a, reading r, g and b afresh at every step.
  static Tween Color(Getter<glm::vec4> getter, Setter<glm::vec4> setter, glm::vec4 endValue, float duration);
  static Tween Alpha(Getter<glm::vec4> getter, Setter<glm::vec4> setter, float endAlpha, float duration);
  // A fill amount: the values written stay within 0..1 even when the ease overshoots.
  static Tween Fill(Getter<float> getter, Setter<float> setter, float endValue, float duration);

  // Rotations; Euler angles in degrees (see euler.h for their order).
  static Tween Rotate(Getter<glm::quat> getter, Setter<glm::quat> setter, glm::vec3 endEulerDegrees,
                      float duration, RotateMode mode = RotateMode::Fast);
  static Tween Rotate(Getter<glm::quat> getter, Setter<glm::quat> setter, glm::quat endValue, float duration);

  // Swings away from the start value towards start + punch and back, vibrato times over the
  // duration, with a shrinking swing; elasticity (0..1) is how far it swings past the start the
  // other way. It ends exactly on the start value.
  static Tween Punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 punch, float duration,
                     int vibrato = 10, float elasticity = 1.0f);

  static TweenSequence NewSequence();
  // Calls back once after delay seconds (on the chosen clock; scaled by default).
  static Tween DelayedCall(float delay, std::function<void()> callback);

  // Look-ups over the top-level tweens. Kill and Complete return how many tweens they reached.
  template <class T>
  static int Kill(const T* target, bool complete = false) {
    return KillTarget(detail::IdentityOf(target), complete);
  }
  static int Kill(int id, bool complete = false);
  static int Kill(const std::string& id, bool complete = false);
  static int Kill(const char* id, bool complete = false);
  static int KillAll(bool complete = false);

  template <class T>
  static int Complete(const T* target, bool withCallbacks = true) {
    return CompleteTarget(detail::IdentityOf(target), withCallbacks);
  }
  static int Complete(int id, bool withCallbacks = true);
  static int Complete(const std::string& id, bool withCallbacks = true);
  static int Complete(const char* id, bool withCallbacks = true);

  // True while a live tween (playing or paused) has this target or id.
  template <class T>
  static bool IsTweening(const T* target) {
    return IsTweeningTarget(detail::IdentityOf(target));
  }
  static bool IsTweening(int id);
  static bool IsTweening(const std::string& id);
  static bool IsTweening(const char* id);

  static int TotalPlaying();
  static int TotalActive();

 private:
  static int KillTarget(const void* identity, bool complete);
  static int CompleteTarget(const void* identity, bool withCallbacks);
  static bool IsTweeningTarget(const void* identity);
};

// The driver. The frame loop calls Update once per frame for Normal (scaled delta) and Unscaled
// (unscaled delta), and once per fixed step for Fixed. Tweens are stepped in the order they were
// made. Reset kills every tween silently (tests and runs start from nothing).
class TweenManager {
 public:
  static void Update(UpdateType type, float deltaTime);
  static void Reset();
  static int ActiveCount();
};

}  // namespace engine
