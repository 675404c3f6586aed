/*
 * Runs the engine's main loop and holds the objects, scenes, routines and assets it drives. Step
 * advances the clock, then takes one frame through a fixed order: queued completions, input, scene
 * operations, Start, fixed steps, Update, routines, LateUpdate, deferred destruction and
 * synchronous loads. Behaviour hooks go through Invoke, which logs an exception and lets the walk
 * continue. Since a hook may create or destroy objects, walks use Ref handles or indices, and
 * freed list slots become null until Compact closes the gaps while no walk or hook is under way.
 */
#include "platform/engine/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/frame_drivers.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/preferences.h"

namespace engine {

// Cleared only after TearDown has finished, so hooks that run during teardown can still reach the
// player through Current.
Player* Player::current_ = nullptr;

// One queued load or unload. The scene is held by a Ref, so an operation whose scene is already
// gone simply completes. Unloads leave mode, steps and sync at their defaults.
struct Player::SceneOperation {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  std::shared_ptr<AsyncOperation> op;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  Ref<Scene> scene;
  std::uint64_t requestFrame = 0;
  int steps = 0;
  bool sync = false;
};

namespace {

constexpr int kLoadFrames = 3;
constexpr float kLoadedProgress = 0.9f;
// Absorbs rounding in summed times, so that a deadline or fixed step falling exactly on this frame
// is not missed by a hair.
constexpr double kTimeEpsilon = 1e-9;

// __cxa_demangle allocates its result with malloc, hence the free, which accepts null as well.
// When demangling fails the raw name is used.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return out;
}

// An exception_ptr gives no direct access to its message, so it is thrown again and caught here.
// The pointer must not be null.
std::string Describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

// Keeps a counter raised while a walk or a hook is under way, whatever leaves the scope.
struct DepthGuard {
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  int& depth;
};

}  // namespace

// ---- construction and teardown ----

Player::Player(Clock clock) : clock_(clock) {
  // Thrown before current_ is assigned. The destructor does not run for a constructor that throws,
  // so the player already in place is left alone.
  if (current_ != nullptr) throw std::logic_error("[Player] another engine player is current");
  current_ = this;
  // Pointer and key input belongs to one run.
  Input::Reset();
  mainThread_ = std::this_thread::get_id();
  startedAt_ = std::chrono::steady_clock::now();
  lastFrameAt_ = startedAt_;
  Scene* first = NewScene("Untitled");
  first->loaded_ = true;
  activeScene_ = first;
  // The game asks the application to quit; the request may come from any thread, and the quit
  // fan-out belongs to the main thread.
  Application::SetQuitHandler([thread = mainThread_] {
    if (std::this_thread::get_id() == thread) {
      if (Player* p = Player::Current()) p->Quit();
    } else {
      MainThreadQueue::Main().Post([] {
        // Looked up when the posted call runs instead of being captured, because the player that
        // was current at the time of the request may be gone by then.
        if (Player* p = Player::Current()) p->Quit();
      });
    }
  });
}

Player::~Player() {
  TearDown();
  current_ = nullptr;
}

Player* Player::Current() { return current_; }

Player& Player::RequireCurrent(const char* owner, const char* what) {
  if (current_ == nullptr) {
    throw std::logic_error(std::string("[") + owner + "] " + what + " - there is no engine player");
  }
  return *current_;
}

void Player::TearDown() {
  // Raised first: from here on Step, Quit, Refresh, StartRoutine and the destroy calls return
  // without acting, so the hooks below cannot set ordinary lifecycle work going again.
  tearingDown_ = true;
  Application::SetQuitHandler(nullptr);
  // Tweens and the like stop before the objects they write to go.
  FrameDrivers::Reset();
  Input::Reset();
  // Objects made by teardown hooks are torn down in a further round.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    // Releasing a routine runs the destructors of its locals, so it happens while the objects
    // those locals may point at still exist.
    for (auto& s : routines_) {
      if (s->Running()) {
        s->stopped = true;
        if (s->owner != nullptr) --s->owner->runningRoutines_;
      }
      s->routine = Routine();
    }
    routines_.clear();
    // A snapshot, because a hook may create objects and so append to behaviours_. Refresh does
    // nothing during teardown, so such newcomers are not woken and need no closing hooks.
    std::vector<Ref<Behaviour>> all;
    for (Behaviour* b : behaviours_) {
      if (b != nullptr) all.emplace_back(b);
    }
    for (auto& r : all) {
      Behaviour* b = r.Get();
      if (b == nullptr || !b->on_) continue;
      SetOn(b, false);
      Invoke(b, "OnDisable", [b] { b->OnDisable(); });
    }
    // A separate pass, so that OnDisable has been delivered throughout before the first OnDestroy
    // runs.
    for (auto& r : all) {
      Behaviour* b = r.Get();
      if (b == nullptr || !b->awoken_ || b->dying_) continue;
      b->dying_ = true;
      Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    for (auto& s : routines_) s->routine = Routine();
    routines_.clear();
    // The lists are emptied before the first destructor runs, so one that reaches back to the
    // player does not find half-destroyed objects. Whatever it creates lands in the fresh objects_
    // and causes another round.
    auto objects = std::move(objects_);
    objects_.clear();
    behaviours_.clear();
    hookFlags_.clear();
    ++hookFlagsVersion_;
    pendingStart_.clear();
    pendingDestroy_.clear();
    // Newest first; no destructor walks the hierarchy, so the order only keeps things tidy.
    while (!objects.empty()) objects.pop_back();
  }
  operations_.clear();
  syncLoads_.clear();
  requests_.clear();
  scenes_.clear();
  persistent_.reset();
  activeScene_ = nullptr;
  // Assets go after the scene objects, whose closing hooks may still use them. A std::exception
  // from one unload is logged and the others still follow.
  for (auto& entry : assets_) {
    try {
      entry.asset->Unload();
    } catch (const std::exception& e) {
      Log::Error("[Resources] unloading '" + entry.name + "' failed: " + e.what());
    }
  }
  assets_.clear();
  templates_.clear();
  MainThreadQueue::Main().Clear();
}

// ---- clock ----

void Player::SetClock(Clock clock) {
  if (clock == clock_) return;
  // Keeps the reading of RealtimeExact continuous across a switch. Leaving the real clock stores
  // its reading; returning to it moves the start back by that amount. With 12.5 s stored,
  // startedAt_ becomes 12.5 s before now, so the clock goes on from 12.5.
  if (clock_ == Clock::Real) realtime_ = RealtimeExact();
  clock_ = clock;
  lastFrameAt_ = std::chrono::steady_clock::now();
  if (clock_ == Clock::Real) {
    startedAt_ = lastFrameAt_ - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(realtime_));
  }
}

void Player::SetManualDelta(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    throw std::invalid_argument("[Player] SetManualDelta() - a frame must last a finite time above 0");
  }
  manualDelta_ = seconds;
}

double Player::RealtimeExact() const {
  if (clock_ == Clock::Manual) return realtime_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

// One accessor serves both kinds of hook: code reached from FixedStep gets the fixed length, other
// code gets the scaled length of the frame.
float Player::DeltaTime() const { return inFixed_ ? kFixedDeltaTime : static_cast<float>(delta_); }

void Player::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Error("[Time] timeScale must be a finite number of 0 or more; " + std::to_string(scale) + " is ignored");
    return;
  }
  timeScale_ = scale;
}

// ---- frames ----

void Player::Step() {
  if (tearingDown_) return;
  // Thrown before frameEnd exists, so the refused inner call does not lower the flag of the frame
  // that is still running.
  if (inFrame_) throw std::logic_error("[Player] Step() - a frame is already under way");
  inFrame_ = true;
  // Lowers both flags even when something below throws; otherwise the next Step would be refused
  // as nested.
  struct FrameEnd {
    Player& p;
    ~FrameEnd() {
      p.inFrame_ = false;
      p.inFixed_ = false;
    }
  } frameEnd{*this};

  double dt;
  const auto now = std::chrono::steady_clock::now();
  if (clock_ == Clock::Manual) {
    dt = manualDelta_;
    realtime_ += dt;
  } else {
    // A long stall counts as at most kMaximumDeltaTime, which limits how many fixed steps are run
    // to catch up. The frame times then fall behind the wall clock for good.
    dt = std::min<double>(std::chrono::duration<double>(now - lastFrameAt_).count(), kMaximumDeltaTime);
  }
  lastFrameAt_ = now;
  unscaledDelta_ = dt;
  // Only this side follows the time scale. At scale 0 time_ stands still and no further fixed step
  // comes due, while unscaledTime_ keeps growing.
  delta_ = dt * static_cast<double>(timeScale_);
  time_ += delta_;
  unscaledTime_ += dt;
  ++frameCount_;

  DrainMainThreadQueue();
  if (inputHook_) {
    try {
      DepthGuard hook(hookDepth_);
      inputHook_();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Player] the input hook failed: ") + e.what());
    }
  }
  // Done ahead of StartPending, so behaviours woken by a scene that activates here get Start and
  // their first Update in this same frame.
  AdvanceOperations();
  StartPending();
  // Fixed time catches up in whole steps and the remainder carries over. If a step were 0.02 s and
  // frames took 0.05 s, the first frame would run two steps and leave 0.01 s, and the second would
  // run three.
  while (fixedTime_ + kFixedDeltaTime <= time_ + kTimeEpsilon) {
    fixedTime_ += kFixedDeltaTime;
    FixedStep();
  }
  // A second pass, for behaviours enabled during the fixed steps: they must have started before
  // Update will call them.
  StartPending();
  CallFramePhase(&Behaviour::Update, "Update", kQuietUpdate);
  RunDrivers("update", [this] { FrameDrivers::Update(DeltaTime(), UnscaledDeltaTime()); });
  RunRoutines(detail::WaitKind::NextFrame);
  CallFramePhase(&Behaviour::LateUpdate, "LateUpdate", kQuietLateUpdate);
  RunRoutines(detail::WaitKind::EndOfFrame);
  // Placed after the frame's hooks and routines, so an object whose destruction was requested
  // earlier in the frame can still be used by code holding it until now.
  ProcessDeferredDestruction();
  RunPendingSyncLoads();
  inFrame_ = false;
  Compact();
}

// A quit is noticed between frames, so the frame that asks for it is finished and counted.
int Player::RunFrames(int frames) {
  int ran = 0;
  for (; ran < frames && !quitRequested_; ++ran) {
    Pace();
    Step();
  }
  return ran;
}

int Player::RunFor(double seconds) {
  int ran = 0;
  double elapsed = 0.0;
  // Counts unscaled time, so the time scale does not change how many frames run. With manual
  // frames of 0.25 s, one second takes four. The epsilon prevents an extra frame when the sum ends
  // just short of the target.
  while (elapsed + kTimeEpsilon < seconds && !quitRequested_) {
    Pace();
    Step();
    elapsed += unscaledDelta_;
    ++ran;
  }
  return ran;
}

// Tested before each frame and once more at the end: a condition that already holds costs no
// frame, and one met by the last permitted frame still counts.
bool Player::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames && !quitRequested_; ++i) {
    if (condition()) return true;
    Pace();
    Step();
  }
  return condition();
}

void Player::Run() {
  while (!quitRequested_) {
    Pace();
    Step();
  }
}

void Player::Pace() {
  // The manual clock does not wait, and neither does the first frame. Otherwise the wait is
  // measured from the start of the previous frame, so its work counts: at 50 frames a second, a
  // frame that worked for 8 ms is followed by 12 ms of sleep, and one that overran by none.
  if (clock_ != Clock::Real || frameCount_ == 0) return;
  const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : kDefaultFrameRate;
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / fps));
  std::this_thread::sleep_until(lastFrameAt_ + frame);
}

void Player::DrainMainThreadQueue() {
  // On the manual clock a frame lasts what it says however long a worker takes, so the frame waits
  // for what the workers announced: their completions land in the same frame on every run.
  if (clock_ == Clock::Manual && !MainThreadQueue::Main().WaitForExpected(kWorkerWaitLimitSeconds)) {
    Log::Error("[Player] a worker thread has not handed its completion over within " +
               std::to_string(static_cast<int>(kWorkerWaitLimitSeconds)) + " s; the frame goes on without it");
  }
  // A failing completion is logged; the ones behind it still run this frame.
  const std::size_t pending = MainThreadQueue::Main().Pending();
  // An exception ends the Drain call, so it is made again for what is left. The number of attempts
  // is fixed beforehand, or completions that keep posting failing ones could hold the frame
  // forever: with 3 pending, at most 4 attempts are made.
  for (std::size_t failures = 0; failures <= pending; ++failures) {
    try {
      DepthGuard hook(hookDepth_);
      MainThreadQueue::Main().Drain();
      return;
    } catch (const std::exception& e) {
      Log::Error(std::string("[Player] a main-thread completion failed: ") + e.what());
    } catch (...) {
      Log::Error("[Player] a main-thread completion failed");
    }
  }
}

// Runs one hook and logs what it throws, so the caller's walk goes on. The type is read before the
// call because the hook may destroy b, after which typeid could no longer be applied to it; watch
// tells the report whether the name can still be read.
template <class F>
void Player::Invoke(Behaviour* b, const char* hook, F&& call) {
  const std::type_info& type = typeid(*b);
  const detail::HookCall watch(b);
  DepthGuard depth(hookDepth_);
  try {
    call();
  } catch (const std::exception& e) {
    ReportHookFailure(watch, b, type, hook, e.what());
  } catch (...) {
    ReportHookFailure(watch, b, type, hook, "an exception that is not a std::exception");
  }
}

void Player::ReportHookFailure(const detail::HookCall& call, const Behaviour* b, const std::type_info& type,
                               const char* hook, const char* what) {
  const std::string who = !call.destroyed() ? "'" + b->Name() + "'" : "a destroyed object";
  Log::Error("[Player] " + std::string(hook) + " of " + TypeName(type) + " on " + who + " threw: " + what);
}

void Player::StartPending() {
  DepthGuard walk(walkDepth_);
  // The size is read on each turn because a Start hook may enable further behaviours. These are
  // appended and get their Start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i].Get();
    if (b == nullptr || b->started_) continue;
    b->startQueued_ = false;
    // One that was disabled before its turn is queued again when it is enabled.
    if (!b->on_ || b->destroyRequested_ || b->gameObject_->DestroyPendingInHierarchy()) continue;
    // Set ahead of the hook, so a Start that throws is not called a second time, and one that
    // disables its own behaviour finds the state already consistent.
    b->started_ = true;
    NoteRunning(b);
    Invoke(b, "Start", [b] { b->Start(); });
  }
  pendingStart_.clear();
}

// Calls one frame hook on the behaviours that need it. In hookFlags_, kRunning means on and
// started, and a quiet bit means NoteQuietHook has marked that hook as not worth calling. The
// masked byte equals kRunning just when the behaviour is running and the quiet bit is clear.
void Player::CallFramePhase(void (Behaviour::*hook)(), const char* name, std::uint8_t quiet) {
  DepthGuard walk(walkDepth_);
  auto call = [&](std::size_t i) {
    // Read beside the list: most behaviours are asleep or leave the hook empty.
    if ((hookFlags_[i] & (quiet | kRunning)) != kRunning) return;
    Behaviour* b = behaviours_[i];
    if (b == nullptr || !b->started_ || !b->on_) return;
    // The ancestor walk is only needed while some destruction is pending.
    if (!pendingDestroy_.empty() && (b->destroyRequested_ || b->gameObject_->DestroyPendingInHierarchy())) return;
    Invoke(b, name, [b, hook] { (b->*hook)(); });
  };
  // The slots that run the hook, kept from one frame to the next while no flag changes; a change
  // during the walk hands the rest of it to the flags themselves, so the walk sees what it would
  // have seen reading every flag.
  const std::size_t phase = quiet == kQuietFixedUpdate ? 0 : quiet == kQuietUpdate ? 1 : 2;
  std::vector<std::uint32_t>& slots = phaseSlots_[phase];
  if (phaseSlotsVersion_[phase] != hookFlagsVersion_) {
    slots.clear();
    for (std::size_t i = 0; i < hookFlags_.size(); ++i) {
      if ((hookFlags_[i] & (quiet | kRunning)) == kRunning) slots.push_back(static_cast<std::uint32_t>(i));
    }
    phaseSlotsVersion_[phase] = hookFlagsVersion_;
  }
  const std::uint64_t version = hookFlagsVersion_;
  std::size_t next = 0;
  // Suppose the slots are 2, 5 and 9, and the call for 5 sets kRunning on slot 7. The version
  // moves, this loop ends with next at 6, and the loop below tests 6, 7, 8 and 9. Slot 7 is
  // reached in this walk and nothing is called twice.
  for (std::size_t k = 0; hookFlagsVersion_ == version && k < slots.size(); ++k) {
    const std::size_t i = slots[k];
    next = i + 1;
    call(i);
  }
  if (hookFlagsVersion_ == version) return;
  for (std::size_t i = next; i < behaviours_.size(); ++i) call(i);
}

void Player::FixedStep() {
  inFixed_ = true;
  // Run in each fixed step, so a behaviour enabled during the previous one starts in time for this
  // FixedUpdate.
  StartPending();
  CallFramePhase(&Behaviour::FixedUpdate, "FixedUpdate", kQuietFixedUpdate);
  RunDrivers("fixed step", [] { FrameDrivers::FixedStep(kFixedDeltaTime); });
  if (physicsHook_) {
    try {
      DepthGuard hook(hookDepth_);
      physicsHook_(kFixedDeltaTime);
    } catch (const std::exception& e) {
      Log::Error(std::string("[Player] the physics step failed: ") + e.what());
    }
  }
  RunRoutines(detail::WaitKind::FixedUpdate);
  inFixed_ = false;
}

void Player::RunDrivers(const char* what, const std::function<void()>& run) {
  try {
    DepthGuard hook(hookDepth_);
    run();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Player] a frame driver's ") + what + " failed: " + e.what());
  }
}

// Unlike the frame phases, this also reaches disabled behaviours, provided they are awake and
// their object is active. Ones appended by a hook are visited too.
void Player::FanOut(const char* name, const std::function<void(Behaviour*)>& call) {
  DepthGuard walk(walkDepth_);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b == nullptr || !b->awoken_ || b->dying_ || !b->gameObject_->activeInHierarchy()) continue;
    Invoke(b, name, [b, &call] { call(b); });
  }
}

void Player::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  FanOut("OnApplicationPause", [paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Player::Quit() {
  if (quitting_ || quitRequested_ || tearingDown_) return;
  // Stops a quit hook that calls Quit from starting the fan-out again. Preferences are saved after
  // the hooks so that what they write is included, and quitRequested_ comes last, which ends the
  // run loops at their next check.
  quitting_ = true;
  FanOut("OnApplicationQuit", [](Behaviour* b) { b->OnApplicationQuit(); });
  if (savePreferencesOnQuit_) PlayerPrefs::Save();
  quitRequested_ = true;
}

int Player::ObjectCount() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

int Player::RunningRoutineCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->Running(); }));
}

void Player::Compact() {
  // Walks keep indices into these lists, so nothing may move while one is under way, nor while a
  // hook runs that might be called from one.
  if (walkDepth_ != 0 || hookDepth_ != 0) return;
  if (needsCompaction_) {
    needsCompaction_ = false;
    std::size_t n = 0;
    for (auto& o : objects_) {
      if (!o) continue;
      o->slot_ = n;
      // Until the first gap n is the object's own index, and a unique_ptr move-assigned to itself
      // keeps what it holds.
      objects_[n++] = std::move(o);
    }
    objects_.resize(n);
    n = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b == nullptr) continue;
      // The behaviour, its slot_ and its flags move together. For A, null, C the result is A, C,
      // with C's slot going from 2 to 1. The cached phase lists still hold the old indices, so the
      // version is raised below to have them rebuilt.
      b->slot_ = n;
      hookFlags_[n] = hookFlags_[i];
      behaviours_[n++] = b;
    }
    behaviours_.resize(n);
    hookFlags_.resize(n);
    ++hookFlagsVersion_;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->Running(); }),
                  routines_.end());
}

// ---- objects and lifecycle ----

GameObject* Player::NewObject(std::string name, Scene* scene) {
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  {
    detail::ConstructionScope scope(go.get());
    std::unique_ptr<Transform> t(new Transform());
    // Only a shortcut: the Transform is owned by components_, like the components added later.
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
  }
  go->scene_ = scene;
  if (scene != nullptr) scene->roots_.push_back(go->transform_);
  go->slot_ = objects_.size();
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  return raw;
}

Scene* Player::TargetSceneForNewObjects() {
  // A scene under construction comes before the active one, so that what a factory creates lands
  // in the scene it is building.
  if (!building_.empty()) return building_.back();
  if (activeScene_ != nullptr) return activeScene_;
  Scene* fresh = NewScene("Untitled");
  fresh->loaded_ = true;
  activeScene_ = fresh;
  return fresh;
}

// behaviours_ and hookFlags_ run in parallel and slot_ indexes both, so they must grow and shrink
// together. A new entry has no kRunning bit and therefore leaves the cached phase lists valid.
void Player::RegisterBehaviour(Behaviour* b) {
  b->slot_ = behaviours_.size();
  behaviours_.push_back(b);
  hookFlags_.push_back(0);
}

void Player::NoteQuietHook(const Behaviour* b, std::uint8_t hook) {
  // A behaviour that is not in the list, or no longer is, has a slot_ that does not lead back to
  // it. Without this test the flags of another behaviour could be changed.
  if (b->slot_ >= behaviours_.size() || behaviours_[b->slot_] != b) return;
  std::uint8_t& flags = hookFlags_[b->slot_];
  if ((flags & hook) != 0) return;
  flags |= hook;
  ++hookFlagsVersion_;
}

// Change on_ through here and not directly: the kRunning bit has to follow it, or the frame phases
// would pass over an enabled behaviour.
void Player::SetOn(Behaviour* b, bool on) {
  b->on_ = on;
  NoteRunning(b);
}

void Player::NoteRunning(const Behaviour* b) {
  if (b->slot_ >= behaviours_.size() || behaviours_[b->slot_] != b) return;
  std::uint8_t& flags = hookFlags_[b->slot_];
  const auto now = static_cast<std::uint8_t>(b->on_ && b->started_ ? flags | kRunning : flags & ~kRunning);
  // The version moves only on a real change, since each move makes the phases rebuild their slot
  // lists.
  if (now == flags) return;
  flags = now;
  ++hookFlagsVersion_;
}

// Compares what the behaviour should be, enabled on a live object, with on_, and runs the hooks
// that close the gap. Calling it again without a change does nothing. Start is only queued here;
// StartPending delivers it.
void Player::Refresh(Behaviour* b) {
  if (tearingDown_) return;
  auto live = [b] {
    const GameObject* go = b->gameObject_;
    return !b->dying_ && go->activeInHierarchy() && !go->DyingInHierarchy();
  };
  bool liveObject = live();
  if (!liveObject && !b->on_) return;
  // A copy of the shared token outlives b. After Awake, which may destroy the behaviour, it is the
  // only thing that can be asked before b is touched again.
  const std::shared_ptr<LifeToken> token = b->Token();
  if (liveObject && !b->awoken_) {
    b->awoken_ = true;
    Invoke(b, "Awake", [b] { b->Awake(); });
    if (!token->alive) return;
    // Awake may have deactivated the object or cleared enabled_, so both are read afresh; in
    // either case OnEnable does not follow.
    liveObject = live();
  }
  const bool want = liveObject && b->enabled_;
  if (want && !b->on_) {
    SetOn(b, true);
    // A behaviour switched off and on again before its turn is still in the queue; startQueued_
    // keeps it from being entered twice.
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      pendingStart_.emplace_back(b);
    }
    Invoke(b, "OnEnable", [b] { b->OnEnable(); });
  } else if (!want && b->on_) {
    SetOn(b, false);
    StopRoutinesOf(b);
    Invoke(b, "OnDisable", [b] { b->OnDisable(); });
  }
}

// Handles, so that a hook destroying part of the subtree is seen by the rest of the walk.
std::vector<Ref<Behaviour>> Player::BehavioursOf(GameObject* root) {
  std::vector<GameObject*> subtree;
  root->CollectSubtree(subtree);
  std::vector<Ref<Behaviour>> list;
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    }
  }
  return list;
}

void Player::RefreshSubtree(GameObject* root) {
  const auto list = BehavioursOf(root);
  for (const auto& r : list) {
    if (Behaviour* b = r.Get()) Refresh(b);
  }
}

void Player::NotifyParentChanged(GameObject* root) {
  if (tearingDown_) return;
  const auto list = BehavioursOf(root);
  for (const auto& r : list) {
    Behaviour* b = r.Get();
    // Being disabled does not matter here: a behaviour that is awake on an active object is told.
    if (b == nullptr || !b->awoken_ || b->dying_ || !b->gameObject_->activeInHierarchy()) continue;
    Invoke(b, "OnTransformParentChanged", [b] { b->OnTransformParentChanged(); });
  }
}

// Only marks and queues; the object lives on until ProcessDeferredDestruction. The mark turns a
// repeated request into nothing and makes the frame phases and routines pass over the object in
// the meantime.
void Player::RequestDestroy(Object* object) {
  if (tearingDown_) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyRequested_ || go->dying_) return;
    go->destroyRequested_ = true;
    pendingDestroy_.emplace_back(object);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    // A GameObject keeps a plain pointer to its Transform and relies on it until it is freed, so
    // the Transform cannot go first.
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Log::Error("[Object] Destroy() - the Transform of '" + c->Name() +
                 "' cannot be destroyed on its own; destroy its GameObject instead");
      return;
    }
    if (c->destroyRequested_ || c->dying_) return;
    c->destroyRequested_ = true;
    pendingDestroy_.emplace_back(object);
    return;
  }
  Log::Warning("[Object] Destroy() - '" + object->Name() + "' is not a scene object; the engine owns it until teardown");
}

void Player::DestroyNow(Object* object) {
  if (tearingDown_) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Log::Error("[Object] DestroyImmediate() - the Transform of '" + c->Name() +
                 "' cannot be destroyed on its own; destroy its GameObject instead");
      return;
    }
    DestroyComponentNow(c);
  } else {
    Log::Warning("[Object] DestroyImmediate() - '" + object->Name() +
                 "' is not a scene object; the engine owns it until teardown");
  }
}

void Player::DestroyObjectNow(GameObject* go) {
  // Works in three stages: mark the whole subtree as dying, run the closing hooks, then free. The
  // marks come first so that no hook can wake or enable part of the tree through Refresh, and so
  // that a nested destroy call on a marked object returns here.
  if (go == nullptr || go->dying_) return;
  std::vector<Ref<GameObject>> doomed;
  std::vector<Ref<Behaviour>> disabled;
  std::vector<Ref<Behaviour>> destroyed;
  // Hooks may add children or components to the dying tree; they are swept up in a further pass.
  for (bool more = true; more;) {
    // Repeats until a pass finds no unmarked behaviour. If an OnDestroy adds a child with one
    // behaviour, the second pass gives that one its closing hooks and the third finds nothing and
    // ends the loop.
    more = false;
    std::vector<GameObject*> subtree;
    go->CollectSubtree(subtree);
    std::vector<Ref<Behaviour>> fresh;
    for (GameObject* o : subtree) {
      if (!o->dying_) {
        o->dying_ = true;
        doomed.emplace_back(o);
      }
      for (const auto& c : o->components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b == nullptr || b->dying_) continue;
        b->dying_ = true;
        fresh.emplace_back(b);
        more = true;
      }
    }
    for (auto& r : fresh) {
      Behaviour* b = r.Get();
      if (b == nullptr || !b->on_) continue;
      SetOn(b, false);
      StopRoutinesOf(b);
      Invoke(b, "OnDisable", [b] { b->OnDisable(); });
    }
    for (auto& r : fresh) {
      Behaviour* b = r.Get();
      // A behaviour that was never woken is freed without hearing OnDestroy.
      if (b == nullptr || !b->awoken_) continue;
      Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
  }
  // Freeing waits until the tree's hooks have run, so a hook can still read its parents, children
  // and sibling components.
  for (auto& r : doomed) {
    if (GameObject* o = r.Get()) FreeObject(o);
  }
}

// Unlinks the object from its parent or scene, its children and the behaviour list, then deletes
// it through its slot. The pointer is dead once this returns.
void Player::FreeObject(GameObject* go) {
  detail::NoteHierarchyChange();
  Transform* t = go->transform_;
  if (t->parent_ != nullptr) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
    t->ForgetWorld();
  } else if (go->scene_ != nullptr) {
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
  }
  go->scene_ = nullptr;
  // Children still linked here are being freed with it (or were moved away while it died and
  // become roots nowhere); either way they no longer point at it.
  for (Transform* child : t->children_) {
    child->parent_ = nullptr;
    child->ForgetWorld();
  }
  t->children_.clear();
  for (const auto& c : go->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      // Nulled and not erased: a walk further up the stack may be holding an index into this list,
      // and it skips nulls.
      if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
      if (b->runningRoutines_ > 0) StopRoutinesOf(b);
    }
  }
  if (go->slot_ < objects_.size() && objects_[go->slot_].get() == go) {
    objects_[go->slot_].reset();
    needsCompaction_ = true;
  }
}

void Player::DestroyComponentNow(Component* c) {
  if (c->dying_) return;
  c->dying_ = true;
  GameObject* go = c->gameObject_;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    const std::shared_ptr<LifeToken> token = b->Token();
    if (b->on_) {
      SetOn(b, false);
      StopRoutinesOf(b);
      Invoke(b, "OnDisable", [b] { b->OnDisable(); });
    }
    if (b->awoken_) Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
    // OnDestroy may have destroyed the whole object and this component with it, in which case
    // neither b nor go may be touched.
    if (!token->alive) return;
    if (b->runningRoutines_ > 0) StopRoutinesOf(b);
    if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
      behaviours_[b->slot_] = nullptr;
      needsCompaction_ = true;
    }
  }
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  // Taken out of the list before it is deleted, so the destructor runs while the object's
  // component list is already in order.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  detail::NoteHierarchyChange();
  owned.reset();
}

void Player::ProcessDeferredDestruction() {
  // Hooks may request more destruction while this runs; those entries are appended and handled in
  // the same pass. An entry already freed along with its parent reads as null and is skipped.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    Object* o = pendingDestroy_[i].Get();
    if (o != nullptr) DestroyNow(o);
  }
  pendingDestroy_.clear();
}

// Expects a root object: it is entered among the roots of the persistent scene, and its parent
// link is not changed.
void Player::MakePersistent(GameObject* go) {
  Scene* target = PersistentScene();
  if (go->scene_ == target) return;
  const bool was = go->activeInHierarchy();
  if (go->scene_ != nullptr) {
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go->transform_), roots.end());
  }
  go->scene_ = target;
  target->roots_.push_back(go->transform_);
  // Hooks are needed only if the move between scenes changed whether the object counts as active.
  if (was != go->activeInHierarchy()) RefreshSubtree(go);
}

Scene* Player::PersistentScene() {
  // Created on first use and kept outside scenes_, so a Single load, which unloads the other
  // scenes in that list, leaves it alone.
  if (!persistent_) {
    persistent_.reset(new Scene("DontDestroyOnLoad"));
    persistent_->loaded_ = true;
    persistent_->persistent_ = true;
  }
  return persistent_.get();
}

// ---- routines ----

Coroutine Player::StartRoutine(Behaviour* owner, Routine routine) {
  if (tearingDown_) return Coroutine();
  if (!routine.Valid() || routine.Done()) {
    Log::Error("[Behaviour] StartCoroutine() - '" + owner->Name() + "' was given an empty routine");
    return Coroutine();
  }
  if (!owner->IsActiveAndEnabled() || owner->dying_) {
    Log::Error("[Behaviour] StartCoroutine() - coroutine couldn't be started because '" + owner->Name() +
               "' is not active and enabled");
    return Coroutine();
  }
  auto state = std::make_shared<detail::RoutineState>();
  state->routine = std::move(routine);
  state->owner = owner;
  // Each way of ending a routine must lower this exactly once. StopRoutinesOf trusts it to return
  // early when there is nothing to stop.
  ++owner->runningRoutines_;
  routines_.push_back(state);
  // The first step runs at once, up to the first wait, so the handle returned may already belong
  // to a finished routine. The state is listed beforehand so that the step can be stopped from
  // within.
  ResumeState(state);
  return Coroutine(state);
}

// Marks the state but leaves it in routines_, so walks by index are not disturbed; Compact drops
// it later. Destroying a coroutine while it executes is undefined, so in that case ResumeState
// releases it.
void Player::StopState(detail::RoutineState& s) {
  if (!s.Running()) return;
  s.stopped = true;
  if (s.owner != nullptr) --s.owner->runningRoutines_;
  // A routine stopped from inside its own step is freed once that step has suspended.
  if (!s.resuming) s.routine = Routine();
}

void Player::StopRoutinesOf(Behaviour* b) {
  if (b->runningRoutines_ <= 0) return;
  for (std::size_t i = 0; i < routines_.size() && b->runningRoutines_ > 0; ++i) {
    // A copy keeps the state alive and in reach, since releasing the routine runs destructors that
    // may change the list.
    auto s = routines_[i];
    if (s->owner == b && s->Running()) StopState(*s);
  }
}

void Player::ResumeState(const std::shared_ptr<detail::RoutineState>& s) {
  s->resuming = true;
  {
    DepthGuard hook(hookDepth_);
    detail::ResumeChain(s->routine.GetHandle());
  }
  s->resuming = false;
  // Stopped during its own step, possibly because its owner was destroyed. StopState has already
  // lowered the count, so only the routine is released and the owner is not touched.
  if (s->stopped) {
    s->routine = Routine();
    return;
  }
  Routine::Handle h = s->routine.GetHandle();
  if (!h.done()) return;
  if (h.promise().exception) {
    // The exception is stored in the coroutine's promise, so it has to be read before the routine
    // is released below.
    const std::string what = Describe(h.promise().exception);
    const auto& owner = *s->owner;
    Log::Error("[Coroutine] a routine of " + TypeName(typeid(owner)) + " on '" + s->owner->Name() +
               "' ended with an exception: " + what);
  }
  s->finished = true;
  if (s->owner != nullptr) --s->owner->runningRoutines_;
  s->routine = Routine();
}

bool Player::Ready(detail::RoutineState& s, detail::WaitKind phase, std::uint64_t phaseSerial) {
  using detail::WaitKind;
  // While a routine awaits a nested one, only the innermost is really waiting, so its promise
  // decides whether the chain can go on.
  Routine::Handle h = s.routine.GetHandle();
  while (h.promise().child) h = h.promise().child;
  auto& p = h.promise();
  // Several fixed steps can fall in one frame, so these two waits go by serial and not by frame.
  // Phase 8 resumes waits numbered up to 7; one numbered 8 stays for a later pass.
  if (phase == WaitKind::FixedUpdate) return p.wait == WaitKind::FixedUpdate && p.serial < phaseSerial;
  if (phase == WaitKind::EndOfFrame) return p.wait == WaitKind::EndOfFrame && p.serial < phaseSerial;
  // The other waits cannot end in the frame they carry, whatever their condition says: one with
  // frame 12 is looked at from frame 13 on.
  if (p.frame >= frameCount_) return false;
  switch (p.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      // Measured in scaled time, so this wait stands still at time scale 0, while the realtime one
      // below runs on.
      return time_ + kTimeEpsilon >= p.until;
    case WaitKind::SecondsRealtime:
      return RealtimeExact() + kTimeEpsilon >= p.until;
    case WaitKind::Until:
    case WaitKind::While:
      try {
        DepthGuard hook(hookDepth_);
        const bool value = p.predicate ? p.predicate() : true;
        return p.wait == WaitKind::Until ? value : !value;
      } catch (...) {
        // The routine hears of it at its co_await.
        p.pending = std::current_exception();
        return true;
      }
    case WaitKind::Coroutine: {
      auto target = p.target.lock();
      // A target whose state has been released counts as finished; otherwise the waiting routine
      // would never go on.
      return !target || !target->Running();
    }
    default:
      return false;
  }
}

void Player::RunRoutines(detail::WaitKind phase) {
  DepthGuard walk(walkDepth_);
  const std::uint64_t phaseSerial = ++serial_;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // Copied, because the resumed step may start routines, and growing the list would invalidate a
    // reference into it.
    std::shared_ptr<detail::RoutineState> s = routines_[i];
    if (!s->Running() || !s->routine.Valid() || s->resuming) continue;
    // Routines of an owner about to be destroyed are not resumed. The walk up its ancestors is
    // skipped while nothing is pending.
    if (!pendingDestroy_.empty() && s->owner != nullptr &&
        (s->owner->destroyRequested_ || s->owner->gameObject_->DestroyPendingInHierarchy())) {
      continue;
    }
    if (!Ready(*s, phase, phaseSerial)) continue;
    ResumeState(s);
  }
}

// ---- scenes ----

Scene* Player::NewScene(const std::string& name) {
  scenes_.emplace_back(new Scene(name));
  return scenes_.back().get();
}

// The argument is only compared, not read, so a pointer to a scene that is gone gets false.
bool Player::IsLoadedScene(const Scene* scene) const {
  if (scene == nullptr) return false;
  if (scene == persistent_.get()) return true;
  for (const auto& s : scenes_) {
    if (s.get() == scene) return s->loaded_;
  }
  return false;
}

void Player::BuildScene(Scene* scene, const std::function<void(Scene&)>& factory) {
  // Stays raised when the factory returns. ActivateLoad lowers it once the build has succeeded, so
  // the new objects do not wake one by one while others are still missing.
  scene->held_ = true;
  building_.push_back(scene);
  struct Pop {
    std::vector<Scene*>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{building_};
  DepthGuard hook(hookDepth_);
  factory(*scene);
}

void Player::ActivateLoad(SceneOperation& op) {
  Scene* s = op.scene.Get();
  if (s == nullptr) {
    // With the scene gone there is nothing to build, but the operation still completes so that
    // code waiting for it goes on.
    op.op->Complete();
    return;
  }
  // A copy, so the function being run survives even if the factory changes the registered ones.
  const auto factory = sceneFactories_[op.name];
  try {
    BuildScene(s, factory);
  } catch (const std::exception& e) {
    Log::Error("[SceneManager] building scene '" + op.name + "' failed, so it is not loaded: " + e.what());
    // The half-built scene is removed. The other scenes have not been touched yet, so a failed
    // Single load leaves them as they were.
    UnloadNow(s);
    op.op->Complete();
    return;
  }
  s->loaded_ = true;
  if (op.mode == LoadSceneMode::Single) {
    // Made active before the others go, so objects created by their closing hooks land in the new
    // scene. The others are gathered first because UnloadNow erases from scenes_. Scenes whose
    // load is still queued are not loaded yet and are spared.
    activeScene_ = s;
    std::vector<Ref<Scene>> others;
    for (const auto& other : scenes_) {
      if (other.get() != s && other->loaded_) others.emplace_back(other.get());
    }
    for (auto& r : others) {
      if (Scene* o = r.Get()) UnloadNow(o);
    }
  } else if (activeScene_ == nullptr) {
    activeScene_ = s;
  }
  // Everything is built; now it wakes.
  s->held_ = false;
  // Handles, because Awake and OnEnable may add, move or destroy roots during the walk.
  std::vector<Ref<GameObject>> roots;
  for (Transform* t : s->roots_) roots.emplace_back(t->GetGameObject());
  for (auto& r : roots) {
    if (GameObject* go = r.Get()) RefreshSubtree(go);
  }
  op.op->Complete();
}

void Player::UnloadNow(Scene* scene) {
  const Ref<Scene> keep(scene);
  scene->loaded_ = false;
  scene->unloading_ = true;
  if (activeScene_ == scene) {
    // The first other loaded scene in list order takes over; if there is none, the next object
    // made without a scene creates one.
    activeScene_ = nullptr;
    for (const auto& s : scenes_) {
      if (s.get() != scene && s->loaded_) {
        activeScene_ = s.get();
        break;
      }
    }
  }
  // Closing hooks may create new roots in this scene, so it is swept again, up to eight times. A
  // hook may also remove the scene itself, which is why keep is tested before scene is read.
  for (int round = 0; round < 8 && keep && !scene->roots_.empty(); ++round) {
    std::vector<Ref<GameObject>> roots;
    for (Transform* t : scene->roots_) roots.emplace_back(t->GetGameObject());
    for (auto& r : roots) {
      if (GameObject* go = r.Get()) DestroyObjectNow(go);
    }
  }
  if (keep) RemoveScene(scene);
}

void Player::RemoveScene(Scene* scene) {
  if (activeScene_ == scene) activeScene_ = nullptr;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  // Whatever is still rooted here (a stubborn hook) goes with it.
  for (Transform* t : scene->roots_) t->GetGameObject()->scene_ = nullptr;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
}

std::shared_ptr<AsyncOperation> Player::QueueLoad(const std::string& name, LoadSceneMode mode, bool sync) {
  if (sceneFactories_.find(name) == sceneFactories_.end()) {
    Log::Error("[SceneManager] scene '" + name + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  op->kind = SceneOperation::Kind::Load;
  op->op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
  op->name = name;
  op->mode = mode;
  op->requestFrame = frameCount_;
  op->sync = sync;
  Scene* s = NewScene(name);
  s->held_ = true;
  op->scene = Ref<Scene>(s);
  // A synchronous load runs at once only outside frames and hooks. Requested within a frame, it
  // waits for that frame's end; requested from a hook outside a frame, it joins the queue and is
  // activated by a later AdvanceOperations.
  if (!sync) {
    operations_.push_back(op);
  } else if (!inFrame_ && hookDepth_ == 0) {
    op->op->progress_ = kLoadedProgress;
    ActivateLoad(*op);
  } else if (inFrame_) {
    syncLoads_.push_back(op);
  } else {
    operations_.push_back(op);
  }
  return op->op;
}

std::shared_ptr<AsyncOperation> Player::QueueUnload(Scene* scene) {
  if (scene == nullptr || !IsLoadedScene(scene) || scene == persistent_.get()) {
    Log::Error("[SceneManager] UnloadSceneAsync() - the scene is not loaded");
    return nullptr;
  }
  if (scene->unloading_) {
    Log::Warning("[SceneManager] UnloadSceneAsync() - scene '" + scene->name() + "' is already being unloaded");
    return nullptr;
  }
  // Scenes already marked for unloading do not count. With A and B loaded, a request for A is
  // accepted; one for B made right after finds a single scene left and is refused.
  int loaded = 0;
  for (const auto& s : scenes_) {
    if (s->loaded_ && !s->unloading_) ++loaded;
  }
  if (loaded <= 1) {
    Log::Error("[SceneManager] UnloadSceneAsync() - unloading the last loaded scene '" + scene->name() +
               "' is not supported");
    return nullptr;
  }
  scene->unloading_ = true;
  auto op = std::make_shared<SceneOperation>();
  op->kind = SceneOperation::Kind::Unload;
  op->op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
  op->name = scene->name();
  op->scene = Ref<Scene>(scene);
  op->requestFrame = frameCount_;
  operations_.push_back(op);
  return op->op;
}

void Player::AdvanceOperations() {
  // Loads activate in the order they were requested: one held back by allowSceneActivation_ also
  // holds back the loads behind it. Unloads do not wait.
  bool earlierLoadWaiting = false;
  for (std::size_t i = 0; i < operations_.size(); ++i) {
    std::shared_ptr<SceneOperation> op = operations_[i];
    if (op->op->done_) continue;
    const bool isLoad = op->kind == SceneOperation::Kind::Load;
    // What was asked for in this frame starts in the next one.
    if (op->requestFrame >= frameCount_) {
      if (isLoad) earlierLoadWaiting = true;
      continue;
    }
    if (!isLoad) {
      if (Scene* s = op->scene.Get()) UnloadNow(s);
      op->op->Complete();
      continue;
    }
    // Requested in frame 10, a load shows 0.3, 0.6 and 0.9 in frames 11, 12 and 13, and activates
    // in frame 13 if that is allowed and no earlier load is waiting.
    if (!op->sync && op->steps < kLoadFrames) {
      ++op->steps;
      op->op->progress_ = kLoadedProgress * static_cast<float>(op->steps) / static_cast<float>(kLoadFrames);
    }
    const bool ready = op->sync || (op->steps >= kLoadFrames && op->op->allowSceneActivation_);
    if (ready && !earlierLoadWaiting) {
      ActivateLoad(*op);
    } else {
      earlierLoadWaiting = true;
    }
  }
  operations_.erase(
      std::remove_if(operations_.begin(), operations_.end(), [](const auto& op) { return op->op->done_; }),
      operations_.end());

  // Moved out before they are run, since a lookup or completion may add requests while the list is
  // being walked.
  std::vector<PendingRequest> due;
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (it->frame < frameCount_) {
      due.push_back(std::move(*it));
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& r : due) {
    try {
      r.request->asset_ = r.request->find_ ? r.request->find_() : nullptr;
    } catch (const std::exception& e) {
      Log::Error(std::string("[Resources] LoadAsync() failed: ") + e.what());
    }
    // Reached after a failed lookup too, so whoever waits for the request is not left hanging.
    r.request->Complete();
  }
}

void Player::RunPendingSyncLoads() {
  // Moved out first: a synchronous load requested while one of these activates is still inside the
  // frame, so it goes into the emptied list and runs at the end of the next frame.
  auto loads = std::move(syncLoads_);
  syncLoads_.clear();
  for (auto& op : loads) {
    op->op->progress_ = kLoadedProgress;
    ActivateLoad(*op);
  }
}

// ---- templates ----

GameObject* Player::InstantiateTemplate(const Template* t, Transform* parent, const glm::vec3* position,
                                        const glm::quat* rotation) {
  // When a position is given, rotation must be given too, as both are read together below.
  if (t == nullptr || !t->IsAlive()) throw std::invalid_argument("[Resources] Instantiate() - the template is null");
  Scene* scene = parent != nullptr ? parent->GetGameObject()->scene() : TargetSceneForNewObjects();
  GameObject* go = NewObject(t->Name() + "(Clone)", scene);
  const std::shared_ptr<LifeToken> token = go->Token();
  // Keeps the clone asleep until the template has built it and it has been placed, so Awake sees
  // the finished object in its final position.
  go->held_ = true;
  if (parent != nullptr) go->transform_->SetParent(parent, false);
  try {
    DepthGuard hook(hookDepth_);
    t->Build(*go);
  } catch (...) {
    // Code run by the template may already have destroyed the clone, so the token is asked before
    // it is destroyed here.
    if (token->alive) DestroyObjectNow(go);
    throw;
  }
  if (!token->alive) return nullptr;
  if (position != nullptr) go->transform_->SetPositionAndRotation(*position, *rotation);
  go->held_ = false;
  if (go->activeInHierarchy()) RefreshSubtree(go);
  // Awake or OnEnable may have destroyed the clone; the caller then gets null and not a dangling
  // pointer.
  return token->alive ? go : nullptr;
}

}  // namespace engine
