#pragma once
// Routines: C++20 coroutines that the engine's player advances, owned by a Behaviour.
//
//   engine::Routine Blink(Light* l) {
//     while (true) {
//       l->Toggle();
//       co_await engine::WaitForSeconds{0.5f};
//     }
//   }
//   engine::Coroutine c = behaviour->StartCoroutine(Blink(light));
//
// The first step runs inside StartCoroutine. Where a suspended routine resumes:
//   NextFrame{}               after Update of the next frame (never the frame it suspended in)
//   WaitForSeconds{s}         after Update of the first later frame whose scaled time reaches the
//                             time of suspension + s (a time scale of 0 holds it)
//   WaitForSecondsRealtime{s} the same on unscaled real time
//   WaitUntil{pred}           at once when pred already holds; else after Update of the first
//                             later frame in which pred() is true (WaitWhile: false)
//   WaitForEndOfFrame{}       at the end of the current frame (of the next one when awaited from
//                             outside a frame or from the end of frame itself)
//   WaitForFixedUpdate{}      after the physics of the next fixed step
//   co_await child            (a Routine) runs the child's first step at once; the parent goes on
//                             in the same step in which the child ends, so nesting costs no frame
//                             beyond the child's own waits; an exception leaving the child is
//                             thrown again in the parent at the co_await
//   co_await coroutine        (a started Coroutine handle) at once when it is no longer running;
//                             else after Update of the first later frame in which it is not
//
// A routine ends at co_return or at the end of its body. An exception that leaves a started
// routine is logged and ends that routine only. A routine can also be stepped by hand with
// Step(), which resumes it whatever it waits for.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
class Player;
class Coroutine;

namespace detail {

enum class WaitKind : std::uint8_t {
  None,
  NextFrame,
  Seconds,
  SecondsRealtime,
  Until,
  While,
  EndOfFrame,
  FixedUpdate,
  Coroutine,
  Child,
};

struct RoutineState;

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // What the suspended routine waits for, stamped when it suspends.
    detail::WaitKind wait = detail::WaitKind::None;
    double until = 0.0;
    std::uint64_t frame = 0;
    std::uint64_t serial = 0;
    std::function<bool()> predicate;
    std::weak_ptr<detail::RoutineState> target;
    // The nested routine awaited, and the routine awaiting this one.
    Handle child;
    Handle parent;
    // The exception that left the body, and one to throw at the next resumption (a wait
    // condition that failed).
    std::exception_ptr exception;
    std::exception_ptr pending;
    bool running = false;
  };

  Routine() noexcept = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // Frees the coroutine frame (and with it every nested routine it was awaiting).
  ~Routine();

  // False for an empty (default or moved-from) routine.
  bool Valid() const noexcept { return static_cast<bool>(handle_); }
  // True once the body has ended (or for an empty routine).
  bool Done() const noexcept { return !handle_ || handle_.done(); }

  // Resumes the routine by one step whatever it waits for (the deepest nested routine it awaits
  // is the one resumed) and answers whether it has more to do. An exception that leaves the body
  // is thrown to the caller. Stepping a routine from inside its own step throws std::logic_error.
  bool Step();

  // The wait of the innermost routine that would resume next (for tools and tests).
  detail::WaitKind CurrentWait() const noexcept;

  Handle GetHandle() const noexcept { return handle_; }

  struct ChildAwaiter;
  ChildAwaiter operator co_await() & noexcept;
  ChildAwaiter operator co_await() && noexcept;

 private:
  explicit Routine(Handle h) noexcept : handle_(h) {}
  Handle handle_;
};

namespace detail {

// Resumes the innermost routine of the chain below root, then every parent whose child has just
// ended. The engine's player and Routine::Step use it.
void ResumeChain(Routine::Handle root);

// Stamps the frame, phase and clock values onto a routine that is about to suspend.
void StampWait(Routine::promise_type& p, WaitKind kind);
double CurrentScaledTime();
double CurrentRealtime();

struct AwaitBase {
  Routine::Handle handle;
  void await_resume() const {
    if (handle && handle.promise().pending) {
      std::exception_ptr e = std::exchange(handle.promise().pending, nullptr);
      std::rethrow_exception(e);
    }
  }
};

// The state of a started routine, shared by the player and every Coroutine handle.
struct RoutineState {
  Routine routine;
  Behaviour* owner = nullptr;
  bool finished = false;
  bool stopped = false;
  bool resuming = false;
  bool Running() const { return !finished && !stopped; }
};

}  // namespace detail

struct Routine::ChildAwaiter {
  Routine owned;
  Routine* ref = nullptr;
  Routine& Target() noexcept { return ref ? *ref : owned; }

  bool await_ready() noexcept { return Target().Done(); }
  bool await_suspend(Handle parent);
  void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() & noexcept { return ChildAwaiter{Routine(), this}; }
inline Routine::ChildAwaiter Routine::operator co_await() && noexcept {
  return ChildAwaiter{std::move(*this), nullptr};
}

// The handle of a started routine. Empty when the start failed.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  // True for a handle of a routine that was started.
  explicit operator bool() const noexcept { return static_cast<bool>(state_); }
  // Started and neither ended nor stopped.
  bool IsRunning() const noexcept { return state_ && state_->Running(); }
  bool IsStopped() const noexcept { return state_ && state_->stopped; }
  bool IsFinished() const noexcept { return state_ && state_->finished; }
  Behaviour* Owner() const noexcept { return state_ && state_->Running() ? state_->owner : nullptr; }

  const std::shared_ptr<detail::RoutineState>& State() const noexcept { return state_; }

  friend bool operator==(const Coroutine& a, const Coroutine& b) noexcept { return a.state_ == b.state_; }

  struct Awaiter : detail::AwaitBase {
    std::shared_ptr<detail::RoutineState> state;
    bool await_ready() const noexcept { return !state || !state->Running(); }
    void await_suspend(Routine::Handle h);
  };
  Awaiter operator co_await() const noexcept { return Awaiter{{}, state_}; }

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

struct NextFrame : detail::AwaitBase {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
};

struct WaitForEndOfFrame : detail::AwaitBase {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
};

struct WaitForFixedUpdate : detail::AwaitBase {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
};

struct WaitForSeconds : detail::AwaitBase {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
};

struct WaitForSecondsRealtime : detail::AwaitBase {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
};

struct WaitUntil : detail::AwaitBase {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::Handle h);
};

struct WaitWhile : detail::AwaitBase {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(Routine::Handle h);
};

}  // namespace engine
