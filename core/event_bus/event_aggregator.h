#pragma once
// The game's typed publish-and-subscribe bus. An event is an object of a class derived from IEvent;
// its runtime type is its identity on the bus. Handlers subscribe for one event type with a
// priority (High runs before Normal) and optionally for a single call; within a priority the newest
// subscription runs first.
//
// How a handler receives the event: as T&. A class event is one object shared by every handler
// (a change made by one handler is seen by the next). A value event, one that declares
//   static constexpr bool IsValueEvent = true;
// is copied for each handler, so no handler sees another's changes. The copy lives on the stack:
// a trigger allocates nothing.
//
// Walk rules (one list = one event type and priority):
//   - a walk calls the entries present when it starts, newest first; an entry registered meanwhile
//     runs from the next walk on;
//   - an entry unregistered during a walk is marked and still called by the walks already running
//     when it was marked (it is older than the one that unregistered it); a walk that starts after
//     the mark skips it;
//   - marked entries are dropped when the outermost walk of the list ends, however it ends: a
//     handler that throws leaves the list idle and purged, and the exception reaches the caller of
//     Trigger with the later handlers not called;
//   - a trigger of the same event type from inside a handler (a nested walk) is allowed;
//   - a single-call entry leaves its list just before it is called: it runs once even when it
//     raises its own event or throws, and an equal entry registered without the flag stays.

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/signals/delegate.h"

namespace zindle {

// The marker of everything that can travel on the bus. Polymorphic, so the bus can read the
// runtime type of an event handed over through a base reference.
class IEvent {
 public:
  virtual ~IEvent() = default;

 protected:
  IEvent() = default;
  IEvent(const IEvent&) = default;
  IEvent& operator=(const IEvent&) = default;
};

// An event type that is handed to each handler as its own copy.
template <class T>
concept ValueEvent = requires {
  requires T::IsValueEvent;
};

// Equal when it calls the same member on the same object (or the same function, or the same
// owner and slot); Unregister matches on that.
template <class T>
using EventHandler = engine::Delegate<void(T&)>;

enum class HandlerPriority : int { High = 0, Normal = 1 };

class EventAggregator;

// The subscription side of the bus, for components that only listen.
class IEventAggregator {
 public:
  virtual ~IEventAggregator() = default;

  // Appends the handler to the list of T at the priority; no search is made, so a handler
  // registered twice is called twice. An empty handler is refused (std::invalid_argument).
  template <class T>
  void Register(EventHandler<T> handler, HandlerPriority priority = HandlerPriority::Normal,
                bool registerOnce = false);

  // Undoes one subscription of the handler per priority: the oldest equal entry in each.
  template <class T>
  void Unregister(const EventHandler<T>& handler);

 protected:
  // The typed half of an operation; the bus that owns the lists calls it with itself.
  using TypedRegister = void (*)(EventAggregator& bus, const void* handler, HandlerPriority priority,
                                 bool registerOnce);
  using TypedUnregister = void (*)(EventAggregator& bus, const void* handler);

  virtual void RegisterHandler(const std::type_info& type, const void* handler, HandlerPriority priority,
                               bool registerOnce, TypedRegister typed) = 0;
  virtual void UnregisterHandler(const std::type_info& type, const void* handler, TypedUnregister typed) = 0;
};

class EventAggregator : public IEventAggregator {
 public:
  // Both flags are false when a record is made and the bus itself never sets them; a subclass can
  // through PropagationRecord.
  struct EventPropagation {
    bool Stopped = false;             // end the trigger after the current priority
    bool StoppedImmediately = false;  // end the current priority's walk after the current handler
  };

  template <class T>
  struct HandlerSettings {
    bool Disposed = false;    // unregistered during a walk; dropped when the walk ends
    bool InvokeOnce = false;  // unsubscribe after the first call
    EventHandler<T> Handler;
    std::uint64_t DisposedInWalk = 0;  // the newest walk that had started when it was marked
  };

  // A handler list walked without knowing its event type.
  class IHandlers {
   public:
    virtual ~IHandlers() = default;
    virtual void Trigger(IEvent& evt, EventAggregator& eventAggregator) = 0;
    virtual bool IsTriggering() const = 0;

   private:
    friend class EventAggregator;
    virtual void Walk(IEvent& evt, EventAggregator& bus, bool exactType, const EventPropagation* immediate) = 0;
  };

  template <class T>
  class Handlers final : public IHandlers {
   public:
    // Oldest first, side by side, so a walk reads the handlers without a pointer per entry. The
    // vector neither grows nor shrinks while the list is walked: entries registered meanwhile wait
    // in a list of their own (each in its own place in memory, so a handler that registers never
    // moves one a walk is calling) and join the end when the outermost walk ends.
    std::vector<HandlerSettings<T>> Items;

    bool IsTriggering() const override { return _walkDepth > 0; }
    void Trigger(IEvent& evt, EventAggregator& eventAggregator) override;

   private:
    friend class EventAggregator;

    // Walks nest strictly, so a walk puts back the depth it found instead of counting down: one
    // trigger after another then does not wait on the count the last one wrote.
    struct WalkGuard {
      explicit WalkGuard(Handlers& h) : list(h), outer(h._walkDepth) {
        list._walkDepth = outer + 1;
        // An outermost walk finds no marked entry, so it may share the last walk's number; a nested
        // walk needs a newer one than the marks made before it began.
        serial = outer == 0 ? list._walkSerial : ++list._walkSerial;
      }
      ~WalkGuard() {
        list._walkDepth = outer;
        if (outer == 0 && (list._changes > 0)) list.Settle();
      }
      WalkGuard(const WalkGuard&) = delete;
      WalkGuard& operator=(const WalkGuard&) = delete;
      Handlers& list;
      const int outer;
      std::uint64_t serial = 0;
    };

    void Walk(IEvent& evt, EventAggregator& bus, bool exactType, const EventPropagation* immediate) override;
    // Inlined into a trigger's fast path: a trigger with one handler then costs little more than
    // the handler's own call.
    void WalkAs(T& evt, const EventPropagation* immediate);
    // WalkAs for a list of one entry that no walk is running over.
    void CallOnly(T& evt);
    // Calls one entry that is due.
    void Run(HandlerSettings<T>& s, T& evt);
    // True when the walk ends here.
    bool Call(HandlerSettings<T>& s, T& evt, std::uint64_t walk, const EventPropagation* immediate);
    void Add(const EventHandler<T>& handler, bool invokeOnce) {
      if (IsTriggering()) {
        _added.push_back(std::make_unique<HandlerSettings<T>>(HandlerSettings<T>{false, invokeOnce, handler, 0}));
        ++_changes;
      } else {
        Items.push_back(HandlerSettings<T>{false, invokeOnce, handler, 0});
      }
    }
    void RemoveOldest(const EventHandler<T>& handler);
    void Mark(HandlerSettings<T>& s) {
      if (s.Disposed) return;
      s.Disposed = true;
      s.DisposedInWalk = _walkSerial;
      ++_changes;
    }
    // Drops the marked entries and lets the waiting ones join; only when no walk runs. Out of the
    // walk's way, so the walk's own code stays small.
    [[gnu::noinline, gnu::cold]] void Settle() noexcept {
      std::erase_if(Items, [](const HandlerSettings<T>& s) { return s.Disposed; });
      for (auto& s : _added) {
        if (!s->Disposed) Items.push_back(std::move(*s));
      }
      _added.clear();
      _changes = 0;
    }

    std::vector<std::unique_ptr<HandlerSettings<T>>> _added;  // registered during a walk, oldest first
    int _priority = 0;
    int _walkDepth = 0;
    int _changes = 0;  // entries marked or waiting to join, for the end of the outermost walk
    std::uint64_t _walkSerial = 0;
  };

  EventAggregator();
  ~EventAggregator() override;
  EventAggregator(const EventAggregator&) = delete;
  EventAggregator& operator=(const EventAggregator&) = delete;

  // Empties and drops every list and record. Unregister does nothing afterwards; Register and
  // Trigger throw std::logic_error. Called from inside a handler, the walks already running finish
  // over their lists, which are then kept until the bus is destroyed.
  virtual void Dispose();
  bool IsDisposed() const { return _disposed; }

  // Raises the event to the handlers of its own runtime type. A handler of a base type is not
  // called for a derived event.
  template <class T>
    requires std::derived_from<std::remove_cvref_t<T>, IEvent>
  void Trigger(T&& evt) {
    static_assert(!std::is_const_v<std::remove_reference_t<T>>, "handlers take the event as T&: pass a non-const event");
    using E = std::remove_cvref_t<T>;
    IEvent& e = evt;
    const std::type_info& type = typeid(e);
    // The usual case, a run of triggers of one type with one priority list, walks that list
    // straight away: the bus remembers it, and the static type names its handlers' type.
    if (&type == _lastType && _lastOnlyList != nullptr && &type == &typeid(E)) [[likely]] {
      TriggerOnlyList(static_cast<E&>(e));
      return;
    }
    Trigger(e, type);
  }

  // True when the runtime type of the event has a propagation record with StoppedImmediately set.
  virtual bool IsStoppedImmediately(const IEvent& evt) const;

  // The list of T at a priority, or null; for inspection.
  template <class T>
  const Handlers<T>* GetHandlers(HandlerPriority priority) const;

 protected:
  // Raises the event to the handlers registered for asType; each list takes the event as its own
  // type (std::bad_cast when the event is not one).
  void Trigger(IEvent& evt, const std::type_info& asType);

  // The propagation record of a type, or null when none has been made.
  EventPropagation* PropagationRecord(const std::type_info& type);

  void RegisterHandler(const std::type_info& type, const void* handler, HandlerPriority priority, bool registerOnce,
                       TypedRegister typed) override;
  void UnregisterHandler(const std::type_info& type, const void* handler, TypedUnregister typed) override;

 private:
  friend class IEventAggregator;

  // One event type: its lists by priority value, kept sorted ascending, and its propagation record.
  // The record lives beside the lists because it is made only for a type that has lists.
  // Walks one list, knowing its event type: no virtual call, and nothing to load but the list.
  using WalkFn = void (*)(IHandlers& list, IEvent& evt, EventAggregator& bus, bool exactType,
                          const EventPropagation* immediate);
  template <class T>
  static void WalkTyped(IHandlers& list, IEvent& evt, EventAggregator& bus, bool exactType,
                        const EventPropagation* immediate) {
    static_cast<Handlers<T>&>(list).Handlers<T>::Walk(evt, bus, exactType, immediate);
  }

  struct TypeEntry {
    std::vector<std::pair<int, std::unique_ptr<IHandlers>>> Lists;
    WalkFn Walk = nullptr;  // every list of an entry holds the same event type
    IHandlers* ListFor(int priority) const {
      for (const auto& [p, list] : Lists) {
        if (p == priority) return list.get();
      }
      return nullptr;
    }
    bool HasPropagation = false;
    EventPropagation Propagation;
  };
  using Dictionary = std::unordered_map<std::type_index, TypeEntry>;

  template <class T>
  static void RegisterTyped(EventAggregator& bus, const void* handler, HandlerPriority priority, bool registerOnce);
  template <class T>
  static void UnregisterTyped(EventAggregator& bus, const void* handler);

  TypeEntry* Find(const std::type_info& type);
  template <class T>
  void TriggerOnlyList(T& evt);
  // The rest of a trigger whose handler made the bus forget the remembered list.
  void AfterOnlyList(TypeEntry& entry, int priority, IEvent& evt);
  // Goes on with the lists after a priority, once a handler has added one.
  void WalkAfter(TypeEntry& entry, int priority, IEvent& evt, bool exact, const EventPropagation* immediate);
  // Walks the type's lists from a position on, in priority order, as handlers change them.
  void WalkFrom(TypeEntry& entry, std::size_t index, IEvent& evt, bool exact, const EventPropagation* immediate);
  const TypeEntry* FindConst(const std::type_info& type) const;
  void ForgetLookups() {
    _lastType = nullptr;
    _lastEntry = nullptr;
    _lastOnlyList = nullptr;
  }

  Dictionary _handlersDictionary;
  Dictionary _released;  // lists dropped by a Dispose inside a trigger, kept for the walks that hold them
  bool _disposed = false;
  // The last type looked up, so a run of triggers of one type skips hashing its name.
  const std::type_info* _lastType = nullptr;
  TypeEntry* _lastEntry = nullptr;
  // The remembered type's list when it has exactly one: a trigger of it then reads nothing but the
  // bus before it walks.
  IHandlers* _lastOnlyList = nullptr;
};

// ---- templates ----

template <class T>
void IEventAggregator::Register(EventHandler<T> handler, HandlerPriority priority, bool registerOnce) {
  static_assert(std::derived_from<T, IEvent>, "events derive from IEvent");
  RegisterHandler(typeid(T), &handler, priority, registerOnce, &EventAggregator::RegisterTyped<T>);
}

template <class T>
void IEventAggregator::Unregister(const EventHandler<T>& handler) {
  static_assert(std::derived_from<T, IEvent>, "events derive from IEvent");
  UnregisterHandler(typeid(T), &handler, &EventAggregator::UnregisterTyped<T>);
}

template <class T>
void EventAggregator::RegisterTyped(EventAggregator& bus, const void* handler, HandlerPriority priority,
                                    bool registerOnce) {
  const auto& h = *static_cast<const EventHandler<T>*>(handler);
  if (!h) throw std::invalid_argument("[EventAggregator] Register<>() - Handler is null");
  auto [it, inserted] = bus._handlersDictionary.try_emplace(std::type_index(typeid(T)));
  if (inserted) {
    bus.ForgetLookups();
    it->second.Walk = &WalkTyped<T>;
  }
  auto& lists = it->second.Lists;
  const int value = static_cast<int>(priority);
  auto pos = lists.begin();
  while (pos != lists.end() && pos->first < value) ++pos;
  if (pos == lists.end() || pos->first != value) {
    pos = lists.emplace(pos, value, std::make_unique<Handlers<T>>());
    static_cast<Handlers<T>&>(*pos->second)._priority = value;
    // The remembered lookup may name a single list that is no longer the only one.
    bus.ForgetLookups();
  }
  static_cast<Handlers<T>&>(*pos->second).Add(h, registerOnce);
}

template <class T>
void EventAggregator::UnregisterTyped(EventAggregator& bus, const void* handler) {
  auto it = bus._handlersDictionary.find(std::type_index(typeid(T)));
  if (it == bus._handlersDictionary.end()) return;
  const auto& h = *static_cast<const EventHandler<T>*>(handler);
  for (auto& [priority, list] : it->second.Lists) {
    static_cast<Handlers<T>&>(*list).RemoveOldest(h);
  }
}

template <class T>
const EventAggregator::Handlers<T>* EventAggregator::GetHandlers(HandlerPriority priority) const {
  const TypeEntry* entry = FindConst(typeid(T));
  if (entry == nullptr) return nullptr;
  return static_cast<const Handlers<T>*>(entry->ListFor(static_cast<int>(priority)));
}

template <class T>
[[gnu::always_inline]] inline void EventAggregator::TriggerOnlyList(T& evt) {
  // The remembered list is only set once the type's record exists (see Find).
  TypeEntry* entry = _lastEntry;
  auto& list = static_cast<Handlers<T>&>(*_lastOnlyList);
  if (list.Items.size() == 1 && !list.IsTriggering()) [[likely]] {
    list.CallOnly(evt);
  } else {
    list.WalkAs(evt, &entry->Propagation);
  }
  // A list added by a handler, or a Dispose, forgets the remembered one.
  if (_lastOnlyList == &list) [[likely]] return;
  AfterOnlyList(*entry, list._priority, evt);
}

template <class T>
[[gnu::always_inline]] inline void EventAggregator::Handlers<T>::CallOnly(T& evt) {
  // The walk of a single entry: with no walk running it is unmarked, and nothing follows it, so
  // only the depth needs keeping (for what the call registers or unregisters).
  struct Outermost {
    Handlers& list;
    ~Outermost() {
      list._walkDepth = 0;
      if (list._changes > 0) list.Settle();
    }
  } walk{*this};
  _walkDepth = 1;
  Run(Items[0], evt);
}

template <class T>
void EventAggregator::Handlers<T>::Run(HandlerSettings<T>& s, T& evt) {
  // A single-call entry leaves before it is called, so a trigger from inside its own call does
  // not call it again, and it is gone even if it throws.
  if (s.InvokeOnce) Mark(s);
  if constexpr (ValueEvent<T>) {
    T copy(evt);
    s.Handler(copy);
  } else {
    s.Handler(evt);
  }
}

template <class T>
void EventAggregator::Handlers<T>::RemoveOldest(const EventHandler<T>& handler) {
  // An entry already marked still matches: unregistering twice during a walk marks it twice.
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (Items[i].Handler == handler) {
      if (IsTriggering()) {
        Mark(Items[i]);
      } else {
        Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }
  // Entries wait here only while the list is walked.
  for (auto& s : _added) {
    if (s->Handler == handler) {
      Mark(*s);
      return;
    }
  }
}

template <class T>
void EventAggregator::Handlers<T>::Trigger(IEvent& evt, EventAggregator& eventAggregator) {
  Walk(evt, eventAggregator, typeid(evt) == typeid(T), eventAggregator.PropagationRecord(typeid(evt)));
}

template <class T>
void EventAggregator::Handlers<T>::Walk(IEvent& evt, EventAggregator& /*bus*/, bool exactType,
                                        const EventPropagation* immediate) {
  T* e = nullptr;
  if constexpr (requires(IEvent* p) { static_cast<T*>(p); }) {
    e = exactType ? static_cast<T*>(&evt) : dynamic_cast<T*>(&evt);
  } else {
    e = dynamic_cast<T*>(&evt);
  }
  if (e == nullptr) throw std::bad_cast();
  WalkAs(*e, immediate);
}

template <class T>
bool EventAggregator::Handlers<T>::Call(HandlerSettings<T>& s, T& evt, std::uint64_t walk,
                                        const EventPropagation* immediate) {
  if (s.Disposed && s.DisposedInWalk < walk) return false;  // gone before this walk began
  Run(s, evt);
  return immediate != nullptr && immediate->StoppedImmediately;
}

template <class T>
void EventAggregator::Handlers<T>::WalkAs(T& evt, const EventPropagation* immediate) {
  WalkGuard guard(*this);
  // Newest first: those waiting to join, then the list. Neither loses an entry while a walk runs
  // and the list does not grow, so the counts taken here stay valid.
  for (std::size_t i = _added.size(); i-- > 0;) {
    if (Call(*_added[i], evt, guard.serial, immediate)) return;
  }
  for (std::size_t i = Items.size(); i-- > 0;) {
    if (Call(Items[i], evt, guard.serial, immediate)) return;
  }
}

}  // namespace zindle
