/*
 * Moves one tween along its timeline. Step turns frame time into a loop index and a position in
 * that loop, Apply stores and renders them and fires the callbacks, and Finished pauses or kills
 * the tween when a play ends; SetLocal places it by absolute time instead. Getters, setters and
 * callbacks may call back into the same tween, so methods note serial before calling out and give
 * up if Interrupted(s) says it was taken over. Controls that redirect a play raise serial for that
 * reason. CallbackList likewise tolerates changes to a list while it runs.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// ---------------------------------------------------------------------------------------------
// CallbackList

int CallbackList::Add(Callback callback) {
  // An empty callback still uses up a handle; removing it later finds nothing and does no harm.
  const int handle = next_++;
  if (!callback) return handle;
  // Growing entries_ during Invoke could move the function now running, so a new callback waits in
  // pending_ and first runs at the next Invoke.
  if (depth_ > 0) {
    pending_.push_back(Entry{handle, std::move(callback), true});
  } else {
    entries_.push_back(Entry{handle, std::move(callback), true});
  }
  return handle;
}

void CallbackList::Remove(int handle) {
  auto pending = std::find_if(pending_.begin(), pending_.end(), [&](const Entry& e) { return e.handle == handle; });
  if (pending != pending_.end()) {
    pending_.erase(pending);
    return;
  }
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handle == handle; });
  if (it == entries_.end()) return;
  if (depth_ > 0) {
    // The callback may be removing itself, so its entry is only marked; Invoke skips it from now
    // on and Settle frees it.
    it->alive = false;
    dirty_ = true;
  } else {
    entries_.erase(it);
  }
}

void CallbackList::Set(Callback callback) {
  // During an Invoke this marks the old callbacks dead and parks the new one, which takes over
  // from the next Invoke.
  Clear();
  if (callback) Add(std::move(callback));
}

void CallbackList::Clear() {
  pending_.clear();
  if (depth_ > 0) {
    for (Entry& e : entries_) e.alive = false;
    dirty_ = true;
  } else {
    entries_.clear();
  }
}

void CallbackList::Invoke() {
  if (entries_.empty()) return;
  // Counts nested Invokes, and only the outermost one settles the list. Being a destructor, the
  // countdown also happens when a callback throws.
  struct Depth {
    CallbackList& list;
    explicit Depth(CallbackList& l) : list(l) { ++list.depth_; }
    ~Depth() {
      if (--list.depth_ == 0) list.Settle();
    }
  } depth(*this);
  // entries_ is neither resized nor freed while depth_ > 0, so the running entry stays put.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].alive) entries_[i].callback();
  }
}

void CallbackList::Settle() {
  if (dirty_) {
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    dirty_ = false;
  }
  if (!pending_.empty()) {
    for (Entry& e : pending_) entries_.push_back(std::move(e));
    pending_.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// TweenCore: timeline facts

TweenCore::TweenCore() = default;
TweenCore::~TweenCore() = default;

float TweenCore::FullDuration() const {
  const int n = EffectiveLoops();
  if (n < 0) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(n);
}

float TweenCore::Elapsed() const { return static_cast<float>(loop) * duration + pos; }

// A curve wins over the ease. Both ends return fixed values, so rounding cannot spoil the last
// step. Curve time is spread over the key span: keys from 2 to 4 and t = 0.25 evaluate at 2.5.
float TweenCore::EaseAt(float t) const {
  if (curve) {
    const auto& keys = curve->Keys();
    if (keys.empty()) return 0.0f;
    if (t <= 0.0f) return keys.front().value;
    if (t >= 1.0f) return keys.back().value;
    return curve->Evaluate(keys.front().time + t * (keys.back().time - keys.front().time));
  }
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return hasEaseParams ? Eases::Evaluate(ease, t, easeParam, easePeriod) : Eases::Evaluate(ease, t);
}

float TweenCore::ProgressAt(int k, float p, bool comp) const {
  float t = duration > 0.0f ? p / duration : (comp ? 1.0f : 0.0f);
  // Mirroring before easing retraces the same path: a quarter into loop 1 gives t = 0.75.
  if (loopType == LoopType::Yoyo && (k & 1)) t = 1.0f - t;
  return EaseAt(t);
}

void TweenCore::PlaceAt(float time, bool endCompletes, int& k, float& p, bool& comp) const {
  // Written as a negation so that NaN becomes 0 too.
  if (!(time > 0.0f)) time = 0.0f;
  comp = false;
  if (duration <= 0.0f) {
    k = 0;
    p = 0.0f;
    comp = endCompletes && time >= 0.0f;
    return;
  }
  const int n = EffectiveLoops();
  // The very end belongs to the last loop: three loops of 2 s at time 6 give k = 2, p = 2, not k =
  // 3, p = 0.
  if (n > 0 && time >= duration * static_cast<float>(n)) {
    k = n - 1;
    p = duration;
    comp = endCompletes;
    return;
  }
  const double q = std::floor(static_cast<double>(time) / static_cast<double>(duration));
  // The cap keeps the conversion to int in range on endless tweens. Time 5 with 2 s loops gives k
  // = 2, p = 1.
  const double cap = n > 0 ? static_cast<double>(n - 1) : static_cast<double>(std::numeric_limits<int>::max() / 2);
  k = static_cast<int>(std::min(q, cap));
  p = std::clamp(time - static_cast<float>(k) * duration, 0.0f, duration);
}

// ---------------------------------------------------------------------------------------------
// TweenCore: moving

bool TweenCore::Fire(TweenEvent event, unsigned s) {
  // False tells the caller to stop: the tween is dead, was dropped, or was taken over by the
  // callback.
  if (!active) return false;
  if (!LinksAlive()) {
    Drop();
    return false;
  }
  callbacks[static_cast<std::size_t>(event)].Invoke();
  return !Interrupted(s);
}

bool TweenCore::Start(bool withCallbacks) {
  const unsigned s = serial;
  started = true;
  if (!LinksAlive()) {
    Drop();
    return false;
  }
  if (!captured) {
    // Set before Capture, so a control called from the getter does not capture again. From() may
    // have captured earlier, in which case those start values stay.
    captured = true;
    Capture();
    if (Interrupted(s)) return false;
  }
  if (withCallbacks) return Fire(TweenEvent::Start, s);
  return true;
}

bool TweenCore::Apply(int k, float p, bool comp, bool withCallbacks) {
  const int oldK = loop;
  const float oldP = pos;
  const bool oldComp = complete;
  const bool newlyComplete = comp && !oldComp;
  const bool forward = k > oldK || (k == oldK && (p > oldP || newlyComplete));
  // Going from loop 0 to the completed end of loop 2 counts 2 + 1 = 3 ended loops. A tween of zero
  // length does not move, so newlyComplete alone makes it forward.
  const long crossed = forward ? static_cast<long>(k - oldK) + (newlyComplete ? 1 : 0) : 0;
  // Stored before Render, so that user code reads the new position and nothing written by a
  // control it calls is overwritten afterwards.
  loop = k;
  pos = p;
  complete = comp;

  const unsigned s = serial;
  Render(oldK, oldP, oldComp, k, p, comp, withCallbacks);
  if (Interrupted(s)) return false;
  if (!withCallbacks) return true;
  if (!Fire(TweenEvent::Update, s)) return false;
  for (long i = 0; i < crossed; ++i) {
    if (!Fire(TweenEvent::StepComplete, s)) return false;
  }
  if (newlyComplete && !Fire(TweenEvent::Complete, s)) return false;
  return true;
}

void TweenCore::Step(float deltaTime) {
  if (!active || !playing || nested) return;
  if (!LinksAlive()) {
    Drop();
    return;
  }
  const unsigned s = serial;
  if (playPending) {
    playPending = false;
    if (!Fire(TweenEvent::Play, s) || !playing) return;
  }
  // The delay is served in scaled time too: at scale 2, a 1 s delay takes 0.5 s of the clock.
  float d = deltaTime * timeScale;
  if (!(d > 0.0f)) d = 0.0f;  // negative or NaN steps do not move anything
  if (delayRemaining > 0.0f) {
    if (d < delayRemaining) {
      delayRemaining -= d;
      return;
    }
    // What is left over moves the tween in the same step: 0.1 s of delay and a step of 0.25 leave
    // 0.15.
    d -= delayRemaining;
    delayRemaining = 0.0f;
  }
  if (!started) {
    if (!Start(true) || Interrupted(s) || !playing) return;
  }
  if (backwards) {
    MoveBackward(d);
  } else {
    MoveForward(d);
  }
}

void TweenCore::MoveForward(float d) {
  // With auto-kill off, a finished tween may be played again; it just pauses, without a second
  // OnComplete.
  if (complete) {
    playing = false;
    return;
  }
  int k = loop;
  float p = pos + d;
  bool done = false;
  if (duration <= 0.0f) {
    p = 0.0f;
    done = true;
  } else {
    const int n = EffectiveLoops();
    // One step may cross several loops: with 1 s loops, 0.8 + 1.5 = 2.3 ends in loop 2 at 0.3. On
    // the last loop p stops at duration.
    while (p >= duration) {
      if (n > 0 && k >= n - 1) {
        p = duration;
        done = true;
        break;
      }
      p -= duration;
      ++k;
    }
  }
  const unsigned s = serial;
  if (!Apply(k, p, done, true)) return;
  if (done) Finished(s);
}

void TweenCore::MoveBackward(float d) {
  int k = loop;
  float p = pos - d;
  if (duration <= 0.0f) {
    k = 0;
    p = 0.0f;
  } else {
    // Borrows from earlier loops: with 1 s loops, loop 2 at 0.3 less 0.5 gives loop 1 at 0.8.
    while (p < 0.0f && k > 0) {
      p += duration;
      --k;
    }
  }
  const bool rewound = k == 0 && p <= 0.0f;
  if (rewound) p = 0.0f;
  const unsigned s = serial;
  // Passing false clears complete, so the tween can later play forward to its end again.
  if (!Apply(k, p, false, true)) return;
  if (!rewound) return;
  playing = false;
  if (!Fire(TweenEvent::Rewind, s)) return;
  Finished(s);
}

// After a play reached its end (either way): paused, and removed when auto-kill is on. Callbacks that
// took the tween over (restarted it, turned it round) keep it.
void TweenCore::Finished(unsigned s) {
  if (Interrupted(s)) return;
  playing = false;
  if (autoKill) KillNow(true);
}

void TweenCore::SetLocal(float time, bool forward, bool withCallbacks) {
  if (!active) return;
  if (!LinksAlive()) {
    Drop();
    return;
  }
  const unsigned s = serial;
  float q = time - delay;
  if (q < 0.0f) {
    // Before its own delay is over, an unstarted tween is left untouched; a started one is put
    // back to its start.
    if (!started) return;
    q = 0.0f;
  }
  if (!started && (!Start(withCallbacks) || Interrupted(s))) return;
  int k;
  float p;
  bool comp;
  // Only forward movement completes: a tween placed at its end in backward play stays incomplete.
  PlaceAt(q, forward, k, p, comp);
  Apply(k, p, comp, withCallbacks);
}

// ---------------------------------------------------------------------------------------------
// TweenCore: controls

void TweenCore::DoPlay() {
  if (!active || nested) return;
  // Play on a playing tween changes nothing, so OnPlay is not run again.
  if (!playing) {
    playing = true;
    playPending = true;
  }
}

void TweenCore::DoDirection(bool toBackwards) {
  if (!active || nested) return;
  if (backwards != toBackwards) {
    backwards = toBackwards;
    // Raised only on a real turn, to stop a step in progress from carrying on in the old
    // direction.
    ++serial;
  }
  DoPlay();
}

void TweenCore::DoRestart(bool includeDelay) {
  if (!active || nested) return;
  if (!LinksAlive()) {
    Drop();
    return;
  }
  // Raised before s is taken: an outer step sees the interruption, while this method does not
  // mistake it for one.
  ++serial;
  const unsigned s = serial;
  backwards = false;
  delayRemaining = includeDelay ? delay : 0.0f;
  if (started && !Apply(0, 0.0f, false, false)) return;
  if (Interrupted(s)) return;
  playing = true;
  playPending = true;
}

void TweenCore::DoRewind() {
  if (!active || nested) return;
  if (!LinksAlive()) {
    Drop();
    return;
  }
  ++serial;
  const unsigned s = serial;
  // Must be worked out before Apply overwrites loop, pos and complete.
  const bool moved = started && (loop != 0 || pos != 0.0f || complete);
  playing = false;
  playPending = false;
  backwards = false;
  delayRemaining = delay;
  if (started && !Apply(0, 0.0f, false, false)) return;
  if (moved) Fire(TweenEvent::Rewind, s);
}

void TweenCore::DoComplete(bool withCallbacks) {
  if (!active || nested) return;
  if (!LinksAlive()) {
    Drop();
    return;
  }
  ++serial;
  const unsigned s = serial;
  delayRemaining = 0.0f;
  // A jump to the end is not a play, so a waiting OnPlay is dropped.
  playPending = false;
  if (!started && (!Start(withCallbacks) || Interrupted(s))) return;
  if (backwards) {
    if (!Apply(0, 0.0f, false, withCallbacks)) return;
    playing = false;
    if (withCallbacks && !Fire(TweenEvent::Rewind, s)) return;
  } else {
    if (!complete) {
      const int n = EffectiveLoops();
      const int k = n > 0 ? n - 1 : loop;
      if (!Apply(k, duration > 0.0f ? duration : 0.0f, true, withCallbacks)) return;
    }
    playing = false;
  }
  Finished(s);
}

void TweenCore::DoKill(bool completeFirst) {
  if (!active || nested) return;
  if (completeFirst) {
    DoComplete(true);
    if (!active) return;
  }
  // Reached when auto-kill is off; the kill goes ahead even if a callback during completion
  // restarted the tween.
  KillNow(true);
}

void TweenCore::DoGoto(float time, bool andPlay) {
  if (!active || nested) return;
  if (!LinksAlive()) {
    Drop();
    return;
  }
  ++serial;
  const unsigned s = serial;
  delayRemaining = 0.0f;
  // Starting silently here uses up OnStart: started stays set, so later steps do not run it.
  if (!started && (!Start(false) || Interrupted(s))) return;
  int k;
  float p;
  bool comp;
  PlaceAt(time, false, k, p, comp);
  if (!Apply(k, p, false, false)) return;
  if (andPlay) DoPlay();
}

void TweenCore::KillNow(bool withKillCallback) {
  if (!active) return;
  const bool alive = LinksAlive();
  // Cleared before OnKill runs, so a Kill from inside that callback returns at once. Fire refuses
  // inactive tweens, hence the direct Invoke below.
  active = false;
  playing = false;
  ++serial;
  OnDeactivated();
  MarkDirty();
  if (withKillCallback && alive) callbacks[static_cast<std::size_t>(TweenEvent::Kill)].Invoke();
}

void TweenCore::Release() {
  // Callbacks may capture a handle to their own tween; clearing them breaks that cycle of shared
  // pointers, which would otherwise keep the core alive.
  for (CallbackList& list : callbacks) list.Clear();
}

}  // namespace engine::detail
