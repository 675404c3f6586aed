#pragma once
// Component bases that hear one to four gameplay event types on the game's event bus for as long
// as they are enabled:
//
//   class GoalParticles : public AEventListenerBehaviour<EventGoalScored> {
//     void OnEventTriggered(EventGoalScored& evt) override;
//   };
//
// Enabling registers one handler per type, in parameter order, at priority Normal; disabling
// unregisters them in the same order. The bus matches a handler by (object, operation), so the
// handler made at disable time removes the one made at enable time and a component that is
// enabled again is registered once, not twice. A derived component that overrides OnEnable or
// OnDisable calls the base.

#include <type_traits>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/component.h"

namespace zindle {

namespace detail {
// The handler of one event type; each listener base carries one per type.
template <class TEvent>
class EventListenerOf {
 public:
  virtual ~EventListenerOf() = default;
  virtual void OnEventTriggered(TEvent& evt) = 0;
};

template <class T, class... Ts>
inline constexpr bool kDistinctEventTypes = (!std::is_same_v<T, Ts> && ...) && kDistinctEventTypes<Ts...>;
template <class T>
inline constexpr bool kDistinctEventTypes<T> = true;
}  // namespace detail

template <class... TEvents>
class AEventListenerBehaviour : public engine::Behaviour, public detail::EventListenerOf<TEvents>... {
  static_assert(sizeof...(TEvents) >= 1 && sizeof...(TEvents) <= 4, "a listener hears one to four event types");
  static_assert(detail::kDistinctEventTypes<TEvents...>, "each event type is listened to once");
  static_assert((std::is_base_of_v<IEvent, TEvents> && ...), "events derive from IEvent");

 public:
  using detail::EventListenerOf<TEvents>::OnEventTriggered...;

  void OnEnable() override {
    zindle::EventAggregator* bus = ZindleGame::EventAggregator();
    if (bus == nullptr || bus->IsDisposed()) return;
    (bus->template Register<TEvents>(HandlerOf<TEvents>(), HandlerPriority::Normal, false), ...);
  }

  void OnDisable() override {
    // Nothing to undo once the bus is gone.
    zindle::EventAggregator* bus = ZindleGame::EventAggregator();
    if (bus == nullptr || bus->IsDisposed()) return;
    (bus->template Unregister<TEvents>(HandlerOf<TEvents>()), ...);
  }

 private:
  template <class TEvent>
  EventHandler<TEvent> HandlerOf() {
    using Listener = detail::EventListenerOf<TEvent>;
    return EventHandler<TEvent>::template Bind<&Listener::OnEventTriggered>(static_cast<Listener*>(this));
  }
};

}  // namespace zindle
