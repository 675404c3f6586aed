#pragma once
// A one-shot promise for the main thread: resolved once with a value; callbacks attached before
// run at the resolution, in the order they were attached, and callbacks attached after run at
// once. A default-made promise is none (no state): attaching to it does nothing.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zindle {

template <class T>
class Promise {
 public:
  Promise() = default;

  static Promise Create() {
    Promise p;
    p._state = std::make_shared<State>();
    return p;
  }
  static Promise Resolved(T value) {
    Promise p = Create();
    p.Resolve(std::move(value));
    return p;
  }

  explicit operator bool() const { return static_cast<bool>(_state); }
  bool IsResolved() const { return _state && _state->value.has_value(); }
  // The value once resolved.
  const std::optional<T>& Value() const {
    static const std::optional<T> kNone;
    return _state ? _state->value : kNone;
  }

  // The first resolution wins; later ones are ignored.
  void Resolve(T value) {
    if (!_state || _state->value) return;
    _state->value = std::move(value);
    // Callbacks may attach more callbacks or drop the last handle to this promise.
    std::shared_ptr<State> keep = _state;
    std::vector<std::function<void(const T&)>> callbacks = std::move(keep->callbacks);
    keep->callbacks.clear();
    for (auto& callback : callbacks) callback(*keep->value);
  }

  const Promise& Then(std::function<void(const T&)> callback) const {
    if (!_state || !callback) return *this;
    if (_state->value) {
      callback(*_state->value);
    } else {
      _state->callbacks.push_back(std::move(callback));
    }
    return *this;
  }
  // Runs when the promise settles, whatever it settled with.
  const Promise& Finally(std::function<void()> callback) const {
    if (!callback) return *this;
    return Then([cb = std::move(callback)](const T&) { cb(); });
  }

  friend bool operator==(const Promise& a, const Promise& b) { return a._state == b._state; }

 private:
  struct State {
    std::optional<T> value;
    std::vector<std::function<void(const T&)>> callbacks;
  };
  std::shared_ptr<State> _state;
};

}  // namespace zindle
