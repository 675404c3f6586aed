#pragma once
// The engine's legacy animation: a component that plays clips on its object without a state
// machine. A clip has a length, a wrap mode, named events at times along it, and a pose: what it
// sets on the object at a time (a function of the object and the time, since nothing is drawn).
//
// Playing: Play(name) starts the clip's state from its time (0 unless set; a state already playing
// goes on where it is) and stops any other. In the first frame after a start or a set time the
// state puts its pose at that time and sends the events there; each later frame it advances by the
// scaled frame time times its speed, puts the pose and sends the events whose time was crossed, in
// time order, to the components of its object that handle animation events
// (IAnimationEventHandler). At the end: Loop and PingPong wrap (the events of the next pass follow); ClampForever
// holds the last pose and goes on playing; Once and Default stop, rewound to the first pose.
//
// Clips are assets: owned by whoever made them (or the resources registry) and held here through
// handles; a component keeps one state per clip it was given.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

class GameObject;

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationClipEvent {
  float time = 0.0f;
  std::string functionName;
};

class AnimationClip final : public Object {
 public:
  using Pose = std::function<void(GameObject&, float time)>;

  explicit AnimationClip(std::string name, float length = 1.0f) : Object(std::move(name)), length_(length) {}

  float length() const { return length_; }
  // A negative or non-finite length is taken as 0.
  void SetLength(float length);
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  bool legacy() const { return legacy_; }
  void SetLegacy(bool legacy) { legacy_ = legacy; }

  // Kept in time order (events of one time in the order given).
  const std::vector<AnimationClipEvent>& events() const { return events_; }
  void SetEvents(std::vector<AnimationClipEvent> events);
  void AddEvent(AnimationClipEvent event);

  void SetPose(Pose pose) { pose_ = std::move(pose); }
  // Puts the clip's pose at the time on the object; nothing without a pose.
  void SampleAnimation(GameObject& object, float time) const;

 private:
  float length_;
  WrapMode wrapMode_ = WrapMode::Default;
  bool legacy_ = false;
  std::vector<AnimationClipEvent> events_;
  Pose pose_;
};

// Implemented by components that take the events of the animation on their object.
class IAnimationEventHandler {
 public:
  virtual ~IAnimationEventHandler() = default;
  virtual void OnAnimationEvent(const AnimationClipEvent& event) = 0;
};

// The play state of one clip in one component.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  AnimationClip* clip() const { return clip_.Get(); }
  float length() const;
  // Seconds into the clip; setting it moves the pose there at the next frame without sending the
  // events on the way.
  float time() const { return time_; }
  void SetTime(float time);
  // time / length (0 for a clip of length 0).
  float normalizedTime() const;
  void SetNormalizedTime(float t);
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  bool enabled() const { return enabled_; }

 private:
  friend class Animation;
  std::string name_;
  Ref<AnimationClip> clip_;
  float time_ = 0.0f;
  float speed_ = 1.0f;
  WrapMode wrapMode_ = WrapMode::Default;
  bool enabled_ = false;
  // The next frame sends the events after this time (from it, inclusive, after a Play or a set
  // time).
  bool includeFrom_ = true;
  // Raised by Play and by setting the time, so that a frame whose events restarted the state
  // leaves the new start alone.
  int generation_ = 0;
};

class Animation : public Behaviour {
 public:
  // The clip played by Play() and, with playAutomatically, when the component is enabled.
  AnimationClip* clip() const { return clip_.Get(); }
  void SetClip(AnimationClip* clip) { clip_ = clip; }
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

  // A state under the name for the clip (a state of that name is replaced).
  void AddClip(AnimationClip* clip, const std::string& name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  AnimationClip* GetClip(const std::string& name) const;
  // Nothing when no state has the name.
  AnimationState* operator[](const std::string& name);
  AnimationState* GetState(const std::string& name) { return (*this)[name]; }

  // Starts the state (stopping the others); false when there is none of that name or its clip is
  // gone.
  bool Play(const std::string& name);
  // The default clip (added under its own name when needed).
  bool Play();
  void Stop();
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;

  void OnEnable() override;
  void Update() override;

 private:
  AnimationState* Find(const std::string& name);
  const AnimationState* Find(const std::string& name) const;
  // Sends the clip's events in [from, to] (from excluded unless includeFrom); false when a handler
  // restarted or moved the state.
  bool Send(AnimationState& state, float from, float to, bool includeFrom);
  void Advance(AnimationState& state, float dt);

  Ref<AnimationClip> clip_;
  bool playAutomatically_ = true;
  WrapMode wrapMode_ = WrapMode::Default;
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
