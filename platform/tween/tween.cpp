/*
 * Forwards calls on a handle to the shared TweenCore behind it, so copies of a handle act on one
 * tween. Settings go through Editable() and quietly do nothing on an empty or killed handle, while
 * controls test only for an empty one and leave the rest to the core. Controls that may run user
 * code hold an EntryGuard and a second reference until the core returns. The sequence half works
 * out a time, passes the child's core to SequenceCore and notes in lastTweenAt where Join places
 * its tween; there an empty handle throws instead.
 */
#include "platform/tween/tween.h"

#include <cmath>

#include "platform/tween/tween_core.h"

namespace engine {

namespace {

// The enumerator's value is the index into TweenCore::callbacks, so the order in TweenEvent fixes
// the slots: Start is 0, Rewind is 6.
std::size_t Slot(TweenEvent event) { return static_cast<std::size_t>(event); }

// NaN fails the comparison and gives 0 as well; infinity passes, so callers test std::isfinite
// first.
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }

}  // namespace

Tween::Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

// Null for an empty or killed handle, which turns a setter into a no-op without breaking the
// chain. The pointer does not own the core; core_ must outlive its use.
detail::TweenCore* Tween::Editable() const { return core_ && core_->active ? core_.get() : nullptr; }

// ---- settings

Tween& Tween::SetEase(Ease ease) {
  if (auto* c = Editable()) {
    c->ease = ease;
    c->hasEaseParams = false;
    // EaseAt prefers a curve over the ease, so a curve left here would hide the new setting.
    c->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (auto* c = Editable()) {
    c->ease = ease;
    c->hasEaseParams = true;
    c->easeParam = overshootOrAmplitude;
    c->easePeriod = period;
    c->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  // Takes a private copy, so later edits to the caller's curve do not reach the tween.
  if (auto* c = Editable()) c->curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // SetLocal reads delay afresh on each call, so a change after nesting would shift the tween
  // inside its sequence.
  if (auto* c = Editable(); c && !c->nested) {
    c->delay = std::isfinite(seconds) ? NonNegative(seconds) : 0.0f;
    // The wait begins anew: 0.3 s into a 1 s delay, SetDelay(0.5) waits a further 0.5 s.
    c->delayRemaining = c->delay;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = Editable(); c && !c->nested) {
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
  if (auto* c = Editable()) c->updateType = type;
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  // A scale of 0 freezes the tween while it still counts as playing. Negative scales also become
  // 0; playing in reverse has its own flag.
  if (auto* c = Editable()) c->timeScale = std::isfinite(scale) ? NonNegative(scale) : 0.0f;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* c = Editable(); c && !c->captured) c->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* c = Editable()) c->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetId(int id) {
  if (auto* c = Editable()) c->id = detail::TweenId::Of(id);
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* c = Editable()) c->id = detail::TweenId::Of(std::move(id));
  return *this;
}

Tween& Tween::SetId(const char* id) {
  if (auto* c = Editable()) {
    // Null clears the id; building a std::string from a null pointer would be undefined behaviour.
    c->id = id == nullptr ? detail::TweenId{} : detail::TweenId::Of(std::string(id));
  }
  return *this;
}

Tween& Tween::SetTargetImpl(const void* identity, std::shared_ptr<LifeToken> token) {
  if (auto* c = Editable()) {
    c->targetIdentity = identity;
    c->targetToken = std::move(token);
  }
  return *this;
}

Tween& Tween::SetLinkImpl(std::shared_ptr<LifeToken> token) {
  if (auto* c = Editable()) c->linkToken = std::move(token);
  return *this;
}

Tween& Tween::From() {
  if (auto* c = Editable(); c && !c->started && !c->captured) {
    detail::EntryGuard guard;
    // The getter or setter may drop this handle, so the local reference keeps the core alive until
    // DoFrom returns.
    const auto keep = core_;
    keep->DoFrom();
  }
  return *this;
}

// ---- callbacks

Tween& Tween::OnStart(std::function<void()> callback) {
  // Set clears the slot first, so an empty callback simply removes the earlier ones. The other
  // On... setters work alike.
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::Start)].Set(std::move(callback));
  return *this;
}

Tween& Tween::OnPlay(std::function<void()> callback) {
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::Play)].Set(std::move(callback));
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::Update)].Set(std::move(callback));
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::StepComplete)].Set(std::move(callback));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::Complete)].Set(std::move(callback));
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::Kill)].Set(std::move(callback));
  return *this;
}

Tween& Tween::OnRewind(std::function<void()> callback) {
  if (auto* c = Editable()) c->callbacks[Slot(TweenEvent::Rewind)].Set(std::move(callback));
  return *this;
}

int Tween::AddCallback(TweenEvent event, std::function<void()> callback) {
  if (auto* c = Editable()) return c->callbacks[Slot(event)].Add(std::move(callback));
  return 0;
}

void Tween::RemoveCallback(TweenEvent event, int handle) {
  // Tests core_ and not Editable(), so callbacks can still be removed after a kill, for instance
  // from within OnKill, when active is already false.
  if (core_) core_->callbacks[Slot(event)].Remove(handle);
}

// ---- controls. Each keeps its own reference: a callback may drop the very handle it was called on.

void Tween::Play() {
  // DoPlay only sets flags; OnPlay runs from the next Step.
  if (core_) core_->DoPlay();
}

void Tween::Pause() {
  if (core_) core_->DoPause();
}

void Tween::PlayForward() {
  if (core_) core_->DoDirection(false);
}

void Tween::PlayBackwards() {
  if (core_) core_->DoDirection(true);
}

void Tween::Restart(bool includeDelay) {
  if (!core_) return;
  detail::EntryGuard guard;
  const auto keep = core_;
  keep->DoRestart(includeDelay);
}

void Tween::Rewind() {
  if (!core_) return;
  detail::EntryGuard guard;
  const auto keep = core_;
  keep->DoRewind();
}

void Tween::Complete(bool withCallbacks) {
  if (!core_) return;
  detail::EntryGuard guard;
  const auto keep = core_;
  keep->DoComplete(withCallbacks);
}

void Tween::Kill(bool complete) {
  if (!core_) return;
  detail::EntryGuard guard;
  const auto keep = core_;
  keep->DoKill(complete);
}

void Tween::Goto(float time, bool andPlay) {
  if (!core_) return;
  detail::EntryGuard guard;
  const auto keep = core_;
  keep->DoGoto(time, andPlay);
}

// ---- state

bool Tween::IsActive() const { return core_ && core_->active; }

// A nested tween is not driven by its own playing flag, so the answer comes from the outermost
// sequence: a child of a paused sequence is not playing.
bool Tween::IsPlaying() const {
  if (!core_ || !core_->active) return false;
  const detail::TweenCore* c = core_.get();
  while (c->nested && c->parent != nullptr) c = c->parent;
  return c->active && c->playing;
}

// These getters do not test active, so they go on reading the core after a kill; an empty handle
// gives false or zero, but a time scale of 1.
bool Tween::IsComplete() const { return core_ && core_->complete; }
bool Tween::IsBackwards() const { return core_ && core_->backwards; }
bool Tween::IsNested() const { return core_ && core_->nested; }
float Tween::Elapsed() const { return core_ ? core_->Elapsed() : 0.0f; }
float Tween::Duration() const { return core_ ? core_->duration : 0.0f; }
float Tween::FullDuration() const { return core_ ? core_->FullDuration() : 0.0f; }
float Tween::Delay() const { return core_ ? core_->delay : 0.0f; }
float Tween::TimeScale() const { return core_ ? core_->timeScale : 1.0f; }
int Tween::Loops() const { return core_ ? core_->loops : 0; }
// loop is the index of the current loop, so the last of three reads 2 while running and 3 once
// complete.
int Tween::CompletedLoops() const { return core_ ? core_->loop + (core_->complete ? 1 : 0) : 0; }

// ---- sequences

TweenSequence::TweenSequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

// The cast holds because the only constructor that fills core_ takes a SequenceCore; an empty
// handle gives null.
detail::SequenceCore* TweenSequence::Seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }

namespace {
void RequireSequence(const detail::SequenceCore* seq, const char* operation) {
  if (seq == nullptr) {
    throw std::logic_error(std::string("[TweenSequence] ") + operation + "() - the sequence handle is empty");
  }
}
}  // namespace

TweenSequence& TweenSequence::Append(const Tween& tween) {
  auto* seq = Seq();
  RequireSequence(seq, "Append");
  // Read before Add, which may lengthen the sequence: appended to 2 s of content, a 1 s tween
  // starts at 2, and a following Join must use 2, not 3.
  const float at = seq->duration;
  seq->Add(at, tween.core_, "Append");
  seq->lastTweenAt = at;
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
  auto* seq = Seq();
  RequireSequence(seq, "Join");
  // lastTweenAt is left alone here, so several joins in a row share one start time.
  seq->Add(seq->lastTweenAt, tween.core_, "Join");
  return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, const Tween& tween) {
  auto* seq = Seq();
  RequireSequence(seq, "Insert");
  seq->Add(atTime, tween.core_, "Insert");
  // Negative and NaN times count as 0 for a later Join.
  seq->lastTweenAt = atTime > 0.0f ? atTime : 0.0f;
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  auto* seq = Seq();
  RequireSequence(seq, "AppendInterval");
  seq->AddInterval(seconds, "AppendInterval");
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
  auto* seq = Seq();
  RequireSequence(seq, "PrependInterval");
  seq->Prepend(seconds, "PrependInterval");
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  auto* seq = Seq();
  RequireSequence(seq, "AppendCallback");
  // Uses the end as it stands now: with 2 s built so far, the callback sits at 2, and later
  // appends do not move it.
  seq->AddCallback(seq->duration, std::move(callback), "AppendCallback");
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> callback) {
  auto* seq = Seq();
  RequireSequence(seq, "InsertCallback");
  seq->AddCallback(atTime, std::move(callback), "InsertCallback");
  return *this;
}

}  // namespace engine
