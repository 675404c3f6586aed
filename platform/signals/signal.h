#pragma once
// A typed signal whose handlers belong to an owner: each connection is an owner plus a slot (a
// member function of the owner, or a callable under a slot number the owner picks), and is removed
// by that identity. Dispatch follows the rules of Event: connection order, a snapshot at the start
// of an emit, removed connections skipped, nested emits allowed, exceptions reach the emitter.
//
// Connecting the same owner and slot twice calls it twice; Disconnect removes the latest of them.

#include "platform/signals/event.h"

namespace engine {

template <class... Args>
class Signal {
 public:
  using Handler = Delegate<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // A member function of the owner.
  template <class Owner, class C, class M>
    requires std::is_member_function_pointer_v<M C::*>
  void Connect(Owner* owner, M C::*slot) {
    event_.Add(Handler(owner, slot));
  }

  // A callable filed under the owner and a slot number.
  template <class Owner, class F>
  void Connect(const Owner* owner, SlotId slot, F&& callable) {
    event_.Add(Handler(owner, slot, std::forward<F>(callable)));
  }

  // A callable filed under the owner alone (slot 0); DisconnectAll(owner) removes it.
  template <class Owner, class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> && !std::is_integral_v<std::decay_t<F>>)
  void Connect(const Owner* owner, F&& callable) {
    event_.Add(Handler(owner, SlotId{0}, std::forward<F>(callable)));
  }

  template <class Owner, class C, class M>
    requires std::is_member_function_pointer_v<M C::*>
  bool Disconnect(Owner* owner, M C::*slot) {
    return event_.Remove(Handler(owner, slot));
  }

  template <class Owner>
  bool Disconnect(const Owner* owner, SlotId slot) {
    return event_.Remove(Handler::Key(owner, slot));
  }

  // Removes every connection of the owner, member slots and callables alike; gives how many.
  template <class Owner>
  int DisconnectAll(const Owner* owner) {
    const void* target = detail::IdentityOf(owner);
    if (target == nullptr) return 0;
    return event_.RemoveIf([target](const Handler& h) { return h.Target() == target; });
  }

  template <class Owner, class C, class M>
    requires std::is_member_function_pointer_v<M C::*>
  bool IsConnected(Owner* owner, M C::*slot) const {
    return event_.Contains(Handler(owner, slot));
  }

  void Emit(Args... args) { event_.Invoke(args...); }

  void Clear() { event_.Clear(); }
  int Count() const { return event_.Count(); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
