/*
 * Carries events up a tree of nodes. A parent subscribes a relay to its child's OnGameEvent, so an
 * event the child lets through lands in the parent's SendGameEvent_Internal, which handles it and
 * raises the parent's own OnGameEvent in turn. Unlinking travels the same way, as a reserved event
 * that the receiving parent consumes. The child list and the subscriptions change together, so
 * removing a live child also removes the relay.
 */
#include "view/tree/event_behaviour.h"

#include <algorithm>

namespace zindle {

EventBehaviour::~EventBehaviour() {
  // A node that never woke gets no destroy handler; its children must not keep calling it.
  DetachFromChildren();
}

// Handlers built here by the same node name the same object and method, which is how Remove finds
// what Add registered. The method is virtual, so a subclass override receives the children's
// events.
EventBehaviour::GameEventAction::Handler EventBehaviour::RelayOf() {
  return GameEventAction::Handler(static_cast<EventBehaviour*>(this), &EventBehaviour::SendGameEvent_Internal);
}

void EventBehaviour::SendGameEvent(const std::string& eventID, const GameEventParam& param, bool skipSelfHandle) {
  if (skipSelfHandle) {
    OnGameEvent.Invoke(eventID, param);
  } else {
    SendGameEvent_Internal(eventID, param);
  }
}

void EventBehaviour::SendGameEventSkipSelf_Internal(const std::string& eventID, const GameEventParam& param) {
  if (OnGameEvent.Count() > 0) OnGameEvent.Invoke(eventID, param);
}

void EventBehaviour::SendGameEvent_Internal(const std::string& eventID, const GameEventParam& param) {
  if (eventID == UNLINK_REQUEST_EVENT) {
    // The pointer form of any_cast gives null unless the parameter holds exactly an
    // EventBehaviour*; a derived pointer type does not match, and the request then ends here
    // without effect.
    if (auto* const* child = std::any_cast<EventBehaviour*>(&param)) RemoveChildBehaviour(*child);
    return;
  }
  bool stop = false;
  HandleGameEvent(eventID, stop, param);
  if (stop) return;
  SendGameEventSkipSelf_Internal(eventID, param);
}

void EventBehaviour::HandleGameEvent(const std::string& eventID, bool& stopPropagation, const GameEventParam& param) {
  (void)eventID;
  (void)param;
  stopPropagation = false;
}

bool EventBehaviour::AddChildBehaviour(EventBehaviour* eventBehaviour) {
  if (eventBehaviour == nullptr) return false;
  if (!ChildEventBehaviors_) {
    ChildEventBehaviors_.emplace();
    ChildEventBehaviors_->reserve(3);
  }
  for (const auto& c : *ChildEventBehaviors_) {
    // A duplicate entry would outlive its removal, as RemoveChildBehaviour erases a single match.
    if (c.Raw() == eventBehaviour) return false;
  }
  eventBehaviour->OnGameEvent.Add(RelayOf());
  ChildEventBehaviors_->emplace_back(eventBehaviour);
  return true;
}

void EventBehaviour::RemoveChildBehaviour(EventBehaviour* eventBehaviour) {
  if (eventBehaviour == nullptr || !ChildEventBehaviors_) return;
  auto& list = *ChildEventBehaviors_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.Raw() == eventBehaviour; });
  if (it == list.end()) return;
  // Read before the erase invalidates the iterator. A destroyed child only leaves the list; its
  // event is not touched.
  const bool alive = static_cast<bool>(*it);
  list.erase(it);
  if (alive) eventBehaviour->OnGameEvent.Remove(RelayOf());
}

void EventBehaviour::RemoveFromParent() {
  if (OnGameEvent.Count() > 0) OnGameEvent.Invoke(UNLINK_REQUEST_EVENT, GameEventParam(this));
}

void EventBehaviour::DetachFromChildren() {
  if (!ChildEventBehaviors_) return;
  const auto relay = RelayOf();
  for (const auto& c : *ChildEventBehaviors_) {
    if (EventBehaviour* child = c.Get()) child->OnGameEvent.Remove(relay);
  }
  ChildEventBehaviors_.reset();
}

// The unlink request goes out through OnGameEvent, so clearing the subscribers has to come last.
void EventBehaviour::OnDestroy() {
  RemoveFromParent();
  DetachFromChildren();
  OnGameEvent.Clear();
}

}  // namespace zindle
