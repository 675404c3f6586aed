// The list of live top-level tweens, the per-frame driver and the global look-ups.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/frame_drivers.h"
#include "platform/tween/tween_core.h"

namespace engine {

namespace detail {
namespace {

struct ManagerState {
  std::vector<std::shared_ptr<TweenCore>> live;     // stepped, in the order they were made
  std::vector<std::shared_ptr<TweenCore>> pending;  // made during an update; join after it
  bool updating = false;
  int depth = 0;       // open EntryGuards
  bool dirty = false;  // something was killed or nested since the last sweep
};

// Reset() puts this back to empty; nothing else is kept between runs.
ManagerState& State() {
  static ManagerState state;
  return state;
}

void Sweep() {
  ManagerState& st = State();
  if (st.depth > 0 || st.updating) return;
  if (!st.dirty && st.pending.empty()) return;
  // Freeing callbacks runs the destructors of whatever they captured; keep that from sweeping again.
  ++st.depth;
  std::vector<std::shared_ptr<TweenCore>> dead;
  if (st.dirty) {
    st.dirty = false;
    std::erase_if(st.live, [&](const std::shared_ptr<TweenCore>& c) {
      if (!c->active) {
        if (!c->nested) dead.push_back(c);
        return true;
      }
      return c->nested;
    });
  }
  std::vector<std::shared_ptr<TweenCore>> joining;
  joining.swap(st.pending);
  for (auto& c : joining) {
    if (!c->active) {
      if (!c->nested) dead.push_back(c);
    } else if (!c->nested) {
      st.live.push_back(std::move(c));
    }
  }
  for (auto& c : dead) c->Release();
  dead.clear();
  joining.clear();
  --st.depth;
}

template <class Pred>
std::vector<std::shared_ptr<TweenCore>> Matching(Pred pred) {
  ManagerState& st = State();
  std::vector<std::shared_ptr<TweenCore>> out;
  for (const auto* list : {&st.live, &st.pending}) {
    for (const auto& c : *list) {
      if (c->active && !c->nested && pred(*c)) out.push_back(c);
    }
  }
  return out;
}

int KillMatching(const std::vector<std::shared_ptr<TweenCore>>& found, bool complete) {
  int n = 0;
  for (const auto& c : found) {
    if (!c->active) continue;
    if (!c->LinksAlive()) {
      c->Drop();
      continue;
    }
    c->DoKill(complete);
    ++n;
  }
  return n;
}

int CompleteMatching(const std::vector<std::shared_ptr<TweenCore>>& found, bool withCallbacks) {
  int n = 0;
  for (const auto& c : found) {
    if (!c->active) continue;
    if (!c->LinksAlive()) {
      c->Drop();
      continue;
    }
    c->DoComplete(withCallbacks);
    ++n;
  }
  return n;
}

bool AnyAlive(const std::vector<std::shared_ptr<TweenCore>>& found) {
  return std::any_of(found.begin(), found.end(), [](const auto& c) { return c->LinksAlive(); });
}

auto ByTarget(const void* identity) {
  return [identity](const TweenCore& c) { return identity != nullptr && c.targetIdentity == identity; };
}

auto ByKey(TweenId id) {
  return [id = std::move(id)](const TweenCore& c) { return id.kind != TweenId::Kind::None && c.id == id; };
}

auto ById(int id) { return ByKey(TweenId::Of(id)); }
auto ById(const std::string& id) { return ByKey(TweenId::Of(id)); }

}  // namespace

EntryGuard::EntryGuard() { ++State().depth; }

EntryGuard::~EntryGuard() {
  if (--State().depth == 0) Sweep();
}

void Register(const std::shared_ptr<TweenCore>& core) {
  ManagerState& st = State();
  if (st.updating) {
    st.pending.push_back(core);
  } else {
    st.live.push_back(core);
  }
}

void MarkDirty() { State().dirty = true; }

}  // namespace detail

// ---- the driver

void TweenManager::Update(UpdateType type, float deltaTime) {
  detail::ManagerState& st = detail::State();
  if (st.updating) return;  // a callback cannot run a frame inside a frame
  detail::EntryGuard guard;
  st.updating = true;
  struct Updating {
    ~Updating() { detail::State().updating = false; }
  } updating;
  // Nothing is added to or removed from `live` during the pass (new tweens wait in `pending`, dead
  // ones stay until the sweep), so plain indexing is safe whatever the callbacks do.
  const std::size_t n = st.live.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::TweenCore* c = st.live[i].get();
    if (c->active && c->playing && !c->nested && c->updateType == type) c->Step(deltaTime);
  }
}

void TweenManager::Reset() {
  detail::ManagerState& st = detail::State();
  detail::EntryGuard guard;
  for (const auto* list : {&st.live, &st.pending}) {
    for (const auto& c : *list) c->Drop();
  }
  st.dirty = true;
}

int TweenManager::ActiveCount() { return static_cast<int>(detail::Matching([](const auto&) { return true; }).size()); }

// ---- look-ups

int Tweens::KillTarget(const void* identity, bool complete) {
  detail::EntryGuard guard;
  return detail::KillMatching(detail::Matching(detail::ByTarget(identity)), complete);
}

int Tweens::Kill(int id, bool complete) {
  detail::EntryGuard guard;
  return detail::KillMatching(detail::Matching(detail::ById(id)), complete);
}

int Tweens::Kill(const std::string& id, bool complete) {
  detail::EntryGuard guard;
  return detail::KillMatching(detail::Matching(detail::ById(id)), complete);
}

int Tweens::Kill(const char* id, bool complete) {
  if (id == nullptr) return 0;
  return Kill(std::string(id), complete);
}

int Tweens::KillAll(bool complete) {
  detail::EntryGuard guard;
  return detail::KillMatching(detail::Matching([](const auto&) { return true; }), complete);
}

int Tweens::CompleteTarget(const void* identity, bool withCallbacks) {
  detail::EntryGuard guard;
  return detail::CompleteMatching(detail::Matching(detail::ByTarget(identity)), withCallbacks);
}

int Tweens::Complete(int id, bool withCallbacks) {
  detail::EntryGuard guard;
  return detail::CompleteMatching(detail::Matching(detail::ById(id)), withCallbacks);
}

int Tweens::Complete(const std::string& id, bool withCallbacks) {
  detail::EntryGuard guard;
  return detail::CompleteMatching(detail::Matching(detail::ById(id)), withCallbacks);
}

int Tweens::Complete(const char* id, bool withCallbacks) {
  if (id == nullptr) return 0;
  return Complete(std::string(id), withCallbacks);
}

bool Tweens::IsTweeningTarget(const void* identity) {
  return detail::AnyAlive(detail::Matching(detail::ByTarget(identity)));
}

bool Tweens::IsTweening(int id) { return detail::AnyAlive(detail::Matching(detail::ById(id))); }

bool Tweens::IsTweening(const std::string& id) { return detail::AnyAlive(detail::Matching(detail::ById(id))); }

bool Tweens::IsTweening(const char* id) { return id != nullptr && IsTweening(std::string(id)); }

int Tweens::TotalPlaying() {
  return static_cast<int>(detail::Matching([](const detail::TweenCore& c) { return c.playing; }).size());
}

int Tweens::TotalActive() { return TweenManager::ActiveCount(); }

}  // namespace engine

namespace engine {
namespace {
// The engine's frame loop drives the tweens: fixed-step ones in each fixed step, the others after
// the behaviours' Update; a torn-down player takes every tween with it.
const bool kDriven = FrameDrivers::Add(FrameDriver{
    [](float dt) { TweenManager::Update(UpdateType::Fixed, dt); },
    [](float scaled, float unscaled) {
      TweenManager::Update(UpdateType::Normal, scaled);
      TweenManager::Update(UpdateType::Unscaled, unscaled);
    },
    [] { TweenManager::Reset(); },
});
}  // namespace
}  // namespace engine
