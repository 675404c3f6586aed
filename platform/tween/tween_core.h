#pragma once
// The shared state behind tween handles, and the manager's bookkeeping. Internal to the library.

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/tween.h"

namespace engine::detail {

using Callback = std::function<void()>;
// A number or a name; a number and a name never match each other.
struct TweenId {
  enum class Kind { None, Number, Name };
  Kind kind = Kind::None;
  int number = 0;
  std::string name;

  static TweenId Of(int n) { return TweenId{Kind::Number, n, {}}; }
  static TweenId Of(std::string s) { return TweenId{Kind::Name, 0, std::move(s)}; }
  bool operator==(const TweenId& o) const {
    if (kind != o.kind) return false;
    if (kind == Kind::Number) return number == o.number;
    if (kind == Kind::Name) return name == o.name;
    return true;
  }
};

// Callbacks of one kind. Adding, removing or clearing while the list is being called is safe: the
// running entries stay in place until the outermost call returns, and new ones wait for the next.
class CallbackList {
 public:
  bool Empty() const { return entries_.empty() && pending_.empty(); }
  int Add(Callback callback);
  void Remove(int handle);
  void Set(Callback callback);
  void Clear();
  void Invoke();

 private:
  struct Entry {
    int handle;
    Callback callback;
    bool alive;
  };
  void Settle();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  int next_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

// Any public call that can reach user code holds one of these; the manager tidies up (drops dead
// tweens, frees their callbacks) only when the outermost one ends, so nothing that is still running
// is ever freed under it.
class EntryGuard {
 public:
  EntryGuard();
  ~EntryGuard();
  EntryGuard(const EntryGuard&) = delete;
  EntryGuard& operator=(const EntryGuard&) = delete;
};

class TweenCore {
 public:
  TweenCore();
  virtual ~TweenCore();
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings.
  float duration = 0.0f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  bool hasEaseParams = false;
  float easeParam = 0.0f;
  float easePeriod = 0.0f;
  std::shared_ptr<const AnimationCurve> curve;
  UpdateType updateType = kDefaultUpdateType;
  float timeScale = 1.0f;
  bool autoKill = true;
  bool relative = false;
  TweenId id;
  const void* targetIdentity = nullptr;
  std::shared_ptr<LifeToken> targetToken;
  std::shared_ptr<LifeToken> linkToken;
  std::array<CallbackList, 7> callbacks;

  // State.
  bool active = true;
  bool playing = true;
  bool playPending = true;  // OnPlay is owed at the next update
  bool backwards = false;
  bool started = false;
  bool captured = false;
  bool complete = false;
  bool nested = false;
  SequenceCore* parent = nullptr;
  float delayRemaining = 0.0f;
  int loop = 0;      // loops fully played before the current one
  float pos = 0.0f;  // position in the current loop, 0..duration
  unsigned serial = 0;  // bumped by every control that moves the tween or ends it

  // Timeline facts.
  int EffectiveLoops() const { return duration > 0.0f ? loops : 1; }
  bool Endless() const { return EffectiveLoops() < 0; }
  float FullDuration() const;
  float Elapsed() const;
  bool LinksAlive() const {
    return (!targetToken || targetToken->alive) && (!linkToken || linkToken->alive);
  }
  bool Interrupted(unsigned s) const { return !active || serial != s; }
  // The eased fraction of the value's way at a place on the timeline (Yoyo mirrored), exact at
  // both ends.
  float ProgressAt(int k, float p, bool comp) const;
  float EaseAt(float t) const;
  int IncrementOf(int k) const { return loopType == LoopType::Incremental ? k : 0; }

  // Driving.
  void Step(float deltaTime);                               // top level, from the manager
  void SetLocal(float time, bool forward, bool withCallbacks);  // nested, from the parent sequence

  // Controls (handles call these; nested tweens ignore them).
  void DoPlay();
  void DoPause() { if (active && !nested) playing = false; }
  void DoDirection(bool toBackwards);
  void DoRestart(bool includeDelay);
  void DoRewind();
  void DoComplete(bool withCallbacks);
  void DoKill(bool complete);
  void DoGoto(float time, bool andPlay);
  virtual void DoFrom() {}

  // Ends the tween: OnKill when asked and the target still lives. Drop is the silent form.
  void KillNow(bool withKillCallback);
  void Drop() { KillNow(false); }
  // Frees callbacks and accessors once nothing of the tween can be running.
  virtual void Release();

 protected:
  virtual void Capture() {}
  // Writes the tween at its new place; sequences walk their members from the old place.
  virtual void Render(int fromK, float fromP, bool fromComp, int toK, float toP, bool toComp,
                      bool withCallbacks) = 0;
  virtual void OnDeactivated() {}

  bool Start(bool withCallbacks);
  bool Fire(TweenEvent event, unsigned s);
  bool Apply(int k, float p, bool comp, bool withCallbacks);
  void MoveForward(float d);
  void MoveBackward(float d);
  void Finished(unsigned s);
  void PlaceAt(float time, bool forwardEnd, int& k, float& p, bool& comp) const;
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore();
  ~SequenceCore() override;

  void Add(float at, const std::shared_ptr<TweenCore>& tween, const char* operation);
  void AddCallback(float at, Callback callback, const char* operation);
  void AddInterval(float seconds, const char* operation);
  void Prepend(float seconds, const char* operation);
  float lastTweenAt = 0.0f;

  void Release() override;

 protected:
  void Render(int fromK, float fromP, bool fromComp, int toK, float toP, bool toComp, bool withCallbacks) override;
  void OnDeactivated() override;

 private:
  struct Item {
    float at;
    std::shared_ptr<TweenCore> tween;
    std::shared_ptr<Callback> callback;
    float span;
    float local;   // where the member was last placed on its own timeline; -1: never
    bool forward;  // which way it was moving then
  };

  void CheckOpen(const char* operation) const;
  float LocalAt(int k, float p, bool comp) const;
  bool WalkTo(float target, bool hintForward, bool withCallbacks);

  std::vector<Item> items_;
  bool sorted_ = true;
  float cur_ = 0.0f;
  bool fresh_ = true;  // the next forward walk starts a pass and includes time `cur_` itself
};

// Manager internals.
void Register(const std::shared_ptr<TweenCore>& core);
void MarkDirty();

}  // namespace engine::detail
