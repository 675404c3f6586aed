/*
 * Plays clips on a game object by keeping one state per clip name and moving the enabled ones
 * forward each frame. Play enables one state and disables the rest; Update hands enabled states to
 * Advance, which computes the new time, samples the pose and has Send deliver the events crossed.
 * Handlers run in the middle of this and may restart or stop the state, so a generation counter
 * and the enabled flag tell the running frame when to give up.
 */
#include "platform/engine/rendering/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace engine {

namespace {
// A frame longer than this many passes of a looping clip sends only the last ones.
constexpr int kMaxPassesPerFrame = 64;

// Precedence is state, component, clip, then Once; Advance has already merged the first two into
// the argument.
WrapMode Effective(WrapMode state, const AnimationClip& clip) {
  if (state != WrapMode::Default) return state;
  return clip.wrapMode() != WrapMode::Default ? clip.wrapMode() : WrapMode::Once;
}
}  // namespace

// ---- clip ----

void AnimationClip::SetLength(float length) { length_ = std::isfinite(length) && length > 0.0f ? length : 0.0f; }

void AnimationClip::SetEvents(std::vector<AnimationClipEvent> events) {
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  events_ = std::move(events);
}

void AnimationClip::AddEvent(AnimationClipEvent event) {
  // upper_bound lands after events of equal time, so a later addition is sent later; it relies on
  // the list being sorted already.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationClipEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

void AnimationClip::SampleAnimation(GameObject& object, float time) const {
  if (pose_) pose_(object, time);
}

// ---- state ----

float AnimationState::length() const {
  const AnimationClip* c = clip_.Get();
  return c != nullptr ? c->length() : 0.0f;
}

void AnimationState::SetTime(float time) {
  time_ = std::isfinite(time) ? time : 0.0f;
  // The next Advance shows exactly this time and sends the events at it, instead of moving on
  // first.
  includeFrom_ = true;
  ++generation_;
}

float AnimationState::normalizedTime() const {
  const float len = length();
  return len > 0.0f ? time_ / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { SetTime(t * length()); }

// ---- component ----

void Animation::AddClip(AnimationClip* clip, const std::string& name) {
  if (clip == nullptr) return;
  AnimationState* state = Find(name);
  if (state == nullptr) {
    // Held by pointer so that a state keeps its address when the vector grows; Advance holds a
    // reference while handlers may add clips.
    states_.push_back(std::make_unique<AnimationState>());
    state = states_.back().get();
    state->name_ = name;
  }
  // Adding a name again reuses its state: speed and wrap mode stay, while clip, time and enabled
  // flag are reset.
  state->clip_ = clip;
  state->enabled_ = false;
  state->time_ = 0.0f;
}

AnimationClip* Animation::GetClip(const std::string& name) const {
  const AnimationState* s = Find(name);
  return s != nullptr ? s->clip() : nullptr;
}

AnimationState* Animation::operator[](const std::string& name) { return Find(name); }

AnimationState* Animation::Find(const std::string& name) {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

const AnimationState* Animation::Find(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

bool Animation::Play(const std::string& name) {
  AnimationState* state = Find(name);
  if (state == nullptr || state->clip() == nullptr) return false;
  for (auto& s : states_) {
    // Only disabled, not rewound: playing that state again resumes from its last time.
    if (s.get() != state) s->enabled_ = false;
  }
  if (!state->enabled_) {
    state->enabled_ = true;
    state->includeFrom_ = true;
    ++state->generation_;
  }
  return true;
}

bool Animation::Play() {
  AnimationClip* c = clip_.Get();
  if (c == nullptr) return false;
  if (Find(c->Name()) == nullptr) AddClip(c, c->Name());
  return Play(c->Name());
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled_ = false;
    s->time_ = 0.0f;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* s = Find(name);
  return s != nullptr && s->enabled_;
}

void Animation::OnEnable() {
  if (playAutomatically_ && clip_.Get() != nullptr) Play();
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  // By index: a handler may add clips.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& state = *states_[i];
    if (state.enabled_) Advance(state, dt);
  }
}

void Animation::Advance(AnimationState& state, float dt) {
  AnimationClip* clip = state.clip();
  if (clip == nullptr) {
    state.enabled_ = false;
    return;
  }
  const WrapMode mode = Effective(state.wrapMode_ != WrapMode::Default ? state.wrapMode_ : wrapMode_, *clip);
  const float length = clip->length();
  float from = state.time_;
  bool includeFrom = state.includeFrom_;
  // A state just started or moved first shows where it stands: its pose and the events there.
  float to = includeFrom ? from : from + dt * state.speed_;
  // Cleared before the pose and the handlers run, so a SetTime or Play from inside them can raise
  // it again for the next frame.
  state.includeFrom_ = false;

  auto pose = [this, clip, mode, length](float t) {
    float at = t;
    if (mode == WrapMode::PingPong && length > 0.0f) {
      const float cycle = std::fmod(t, 2.0f * length);
      at = cycle <= length ? cycle : 2.0f * length - cycle;
    }
    clip->SampleAnimation(*GetGameObject(), at);
  };

  if (mode == WrapMode::Loop || mode == WrapMode::PingPong) {
    if (length <= 0.0f) {
      // Without a length there is nothing to wrap. Events at 0 go out in the first frame only, as
      // the start is excluded afterwards.
      state.time_ = 0.0f;
      pose(0.0f);
      Send(state, 0.0f, 0.0f, includeFrom);
      return;
    }
    // With length 1, from 0.8 and to 2.3, this sends (0.8, 1], then [0, 1], and leaves 0.3 for the
    // final send below.
    for (int pass = 0; to >= length && pass < kMaxPassesPerFrame; ++pass) {
      if (!Send(state, from, length, includeFrom)) return;
      from = 0.0f;
      includeFrom = true;
      to -= length;
    }
    // Brings a time that the pass cap left at or beyond the length back into the clip.
    to = std::fmod(to, length);
    state.time_ = to;
    pose(to);
    Send(state, from, to, includeFrom);
    return;
  }

  const float end = std::min(to, length);
  // Stored before the pose and the handlers, so they read the new time and a SetTime of theirs is
  // not overwritten.
  state.time_ = end;
  pose(end);
  const int generation = state.generation_;
  // After a restart by a handler, the rewind below would undo the new start.
  if (!Send(state, from, end, includeFrom) || state.generation_ != generation) return;
  // A ClampForever state stays enabled at the end, where its window from length to length is empty
  // and sends nothing more.
  if (to >= length && mode != WrapMode::ClampForever) {
    // Once: stopped and rewound; the last pose stays on the object.
    state.enabled_ = false;
    state.time_ = 0.0f;
  }
}

bool Animation::Send(AnimationState& state, float from, float to, bool includeFrom) {
  AnimationClip* clip = state.clip();
  if (clip == nullptr) return false;
  // Copies: a handler may change the clip's events or the components of the object.
  const std::vector<AnimationClipEvent> events = clip->events();
  const int generation = state.generation_;
  for (const AnimationClipEvent& e : events) {
    // Successive windows share an endpoint; leaving out the start keeps an event there from being
    // sent in both frames.
    const bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
    if (!inside) continue;
    for (IAnimationEventHandler* handler : GetGameObject()->GetComponents<IAnimationEventHandler>()) {
      handler->OnAnimationEvent(e);
    }
    // Checked once all handlers have had this event; the remaining events are dropped.
    if (state.generation_ != generation || !state.enabled_) return false;
  }
  return true;
}

}  // namespace engine
