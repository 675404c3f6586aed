#pragma once
// A multicast event: subscribers are called in the order they subscribed, a delegate subscribed
// twice is called twice, and Remove takes away its latest subscription.
//
// Dispatch rules, which hold however subscribers change the event while it runs:
//   - an invocation calls the subscriptions present when it starts; one added meanwhile waits for
//     the next invocation;
//   - a subscription removed meanwhile (by Remove, RemoveIf or Clear) is skipped if it has not been
//     called yet;
//   - an invocation may start another one (nested); removed entries are dropped from the list once
//     the outermost invocation ends, also when a subscriber throws;
//   - an exception from a subscriber reaches the caller of Invoke and the later subscribers are
//     not called.
// The event must outlive its own invocations (do not destroy it from inside a subscriber).

#include <cstddef>
#include <deque>
#include <utility>

#include "platform/signals/delegate.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // Moving is only allowed while no invocation runs.
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  // An empty delegate is ignored.
  void Add(Handler handler) {
    if (!handler) return;
    entries_.push_back(Entry{std::move(handler), false});
  }

  // Removes the latest subscription equal to the handler; false when there is none.
  bool Remove(const Handler& handler) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (!e.removed && e.handler == handler) {
        Drop(i);
        return true;
      }
    }
    return false;
  }

  // Removes every subscription the predicate accepts; gives how many.
  template <class Pred>
  int RemoveIf(Pred pred) {
    int count = 0;
    for (std::size_t i = entries_.size(); i-- > 0;) {
      if (!entries_[i].removed && pred(static_cast<const Handler&>(entries_[i].handler))) {
        Drop(i);
        ++count;
      }
    }
    return count;
  }

  bool Contains(const Handler& handler) const {
    for (const Entry& e : entries_) {
      if (!e.removed && e.handler == handler) return true;
    }
    return false;
  }

  void Clear() {
    if (depth_ == 0) {
      entries_.clear();
      removed_ = 0;
      return;
    }
    for (Entry& e : entries_) {
      if (!e.removed) {
        e.removed = true;
        ++removed_;
      }
    }
  }

  // Subscriptions in force (removed ones awaiting the end of an invocation are not counted).
  int Count() const { return static_cast<int>(entries_.size()) - removed_; }
  bool IsInvoking() const { return depth_ > 0; }

  void Invoke(Args... args) {
    Guard guard(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      // A deque keeps its elements in place when subscribers are added during the call, so the
      // running delegate is never moved from under itself.
      const Entry& e = entries_[i];
      if (e.removed) continue;
      e.handler(args...);
    }
  }

 private:
  struct Entry {
    Handler handler;
    bool removed;
  };

  struct Guard {
    explicit Guard(Event& ev) : event(ev) { ++event.depth_; }
    ~Guard() {
      if (--event.depth_ == 0 && event.removed_ > 0) event.Purge();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Event& event;
  };

  void Drop(std::size_t i) {
    if (depth_ > 0) {
      entries_[i].removed = true;
      ++removed_;
    } else {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  void Purge() noexcept {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    removed_ = 0;
  }

  std::deque<Entry> entries_;
  int depth_ = 0;
  int removed_ = 0;
};

}  // namespace engine
