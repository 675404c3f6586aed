#include "core/event_bus/event_aggregator.h"

namespace zindle {

EventAggregator::EventAggregator() = default;

EventAggregator::~EventAggregator() = default;

void EventAggregator::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ForgetLookups();
  bool walking = false;
  for (const auto& [type, entry] : _handlersDictionary) {
    for (const auto& [priority, list] : entry.Lists) walking = walking || list->IsTriggering();
  }
  if (walking) {
    // Walks in progress still hold these lists and their records; moving the map hands its nodes
    // over without moving them, so they stay valid.
    _released = std::move(_handlersDictionary);
  }
  _handlersDictionary.clear();
}

bool EventAggregator::IsStoppedImmediately(const IEvent& evt) const {
  const TypeEntry* entry = FindConst(typeid(evt));
  return entry != nullptr && entry->HasPropagation && entry->Propagation.StoppedImmediately;
}

void EventAggregator::Trigger(IEvent& evt, const std::type_info& asType) {
  if (_disposed) throw std::logic_error("[EventAggregator] Trigger<>() - The event aggregator is disposed");
  TypeEntry* entry = Find(asType);
  if (entry == nullptr) return;
  if (!entry->HasPropagation) {
    entry->HasPropagation = true;
    // Now the remembered list may be walked straight away.
    if (&asType == _lastType && entry->Lists.size() == 1) _lastOnlyList = entry->Lists[0].second.get();
  }

  const std::type_info& runtimeType = typeid(evt);
  const bool exact = &runtimeType == &asType || runtimeType == asType;
  const EventPropagation* immediate = exact ? &entry->Propagation : PropagationRecord(runtimeType);

  WalkFrom(*entry, 0, evt, exact, immediate);
}

void EventAggregator::AfterOnlyList(TypeEntry& entry, int priority, IEvent& evt) {
  if (entry.Lists.size() == 1 || entry.Propagation.Stopped) return;
  WalkAfter(entry, priority, evt, true, &entry.Propagation);
}

void EventAggregator::WalkAfter(TypeEntry& entry, int priority, IEvent& evt, bool exact,
                                const EventPropagation* immediate) {
  std::size_t next = 0;
  while (next < entry.Lists.size() && entry.Lists[next].first <= priority) ++next;
  WalkFrom(entry, next, evt, exact, immediate);
}

void EventAggregator::WalkFrom(TypeEntry& entryRef, std::size_t index, IEvent& evt, bool exact,
                               const EventPropagation* immediate) {
  TypeEntry* entry = &entryRef;
  while (index < entry->Lists.size()) {
    const int priority = entry->Lists[index].first;
    entry->Walk(*entry->Lists[index].second, evt, *this, exact, immediate);
    if (entry->Propagation.Stopped) break;
    // A handler may have added a priority list meanwhile, shifting the positions: go on with the
    // first priority after the one just walked, so a list that sorts later still runs.
    if (index + 1 < entry->Lists.size() && entry->Lists[index].first == priority) {
      ++index;
    } else {
      WalkAfter(*entry, priority, evt, exact, immediate);
      return;
    }
  }
}

EventAggregator::EventPropagation* EventAggregator::PropagationRecord(const std::type_info& type) {
  TypeEntry* entry = Find(type);
  if (entry == nullptr || !entry->HasPropagation) return nullptr;
  return &entry->Propagation;
}

void EventAggregator::RegisterHandler(const std::type_info& /*type*/, const void* handler, HandlerPriority priority,
                                      bool registerOnce, TypedRegister typed) {
  if (_disposed) throw std::logic_error("[EventAggregator] Register<>() - The event aggregator is disposed");
  typed(*this, handler, priority, registerOnce);
}

void EventAggregator::UnregisterHandler(const std::type_info& /*type*/, const void* handler,
                                        TypedUnregister typed) {
  if (_disposed) return;
  typed(*this, handler);
}

EventAggregator::TypeEntry* EventAggregator::Find(const std::type_info& type) {
  if (&type == _lastType) return _lastEntry;
  auto it = _handlersDictionary.find(std::type_index(type));
  TypeEntry* entry = it == _handlersDictionary.end() ? nullptr : &it->second;
  // Map nodes stay where they are until Dispose, which forgets this; a new type forgets it too, so
  // a remembered miss never hides a later registration.
  _lastType = &type;
  _lastEntry = entry;
  // Only a type already triggered has its record, which the fast path then need not make.
  _lastOnlyList = entry != nullptr && entry->HasPropagation && entry->Lists.size() == 1
                      ? entry->Lists[0].second.get()
                      : nullptr;
  return entry;
}

const EventAggregator::TypeEntry* EventAggregator::FindConst(const std::type_info& type) const {
  if (&type == _lastType) return _lastEntry;
  auto it = _handlersDictionary.find(std::type_index(type));
  return it == _handlersDictionary.end() ? nullptr : &it->second;
}

}  // namespace zindle
