#pragma once
// An event node of the view tree. Events raised by a node are offered to the node itself and then
// carried up to every parent node subscribed to it, until one of them stops the event.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/signals/event.h"

namespace zindle {

// What travels with a game event; class-typed values go in as pointers or shared pointers.
using GameEventParam = std::any;

class EventBehaviour : public engine::Behaviour {
 public:
  // Raised with every event that leaves this node upwards; the subscribers are the parent nodes.
  using GameEventAction = engine::Event<const std::string&, const GameEventParam&>;

  // Asks every parent node to drop the sender (the sender itself is the parameter).
  static inline const std::string UNLINK_REQUEST_EVENT = "__UNLINK__";

  ~EventBehaviour() override;

  // With skipSelfHandle false this node's own HandleGameEvent sees the event first; with true only
  // the parents get it.
  void SendGameEvent(const std::string& eventID, const GameEventParam& param = {}, bool skipSelfHandle = false);
  void SendGameEventSkipSelf_Internal(const std::string& eventID, const GameEventParam& param);
  virtual void SendGameEvent_Internal(const std::string& eventID, const GameEventParam& param);
  // The base never stops an event.
  virtual void HandleGameEvent(const std::string& eventID, bool& stopPropagation, const GameEventParam& param);

  // False when it is a child already (or null).
  bool AddChildBehaviour(EventBehaviour* eventBehaviour);
  void RemoveChildBehaviour(EventBehaviour* eventBehaviour);
  void RemoveFromParent();

  // Children in the order they were added; absent until the first one. Destroyed children read
  // as empty handles.
  const std::optional<std::vector<engine::Ref<EventBehaviour>>>& ChildEventBehaviors() const {
    return ChildEventBehaviors_;
  }

  template <class T>
  T* GetLastChildBehaviourOfType() const {
    if (!ChildEventBehaviors_) return nullptr;
    for (auto it = ChildEventBehaviors_->rbegin(); it != ChildEventBehaviors_->rend(); ++it) {
      if (T* found = dynamic_cast<T*>(it->Get())) return found;
    }
    return nullptr;
  }
  template <class T>
  static T* GetLastChildBehaviourOfType(const EventBehaviour* eventBehaviour) {
    return eventBehaviour != nullptr ? eventBehaviour->GetLastChildBehaviourOfType<T>() : nullptr;
  }

  GameEventAction OnGameEvent;

  void OnDestroy() override;

 private:
  GameEventAction::Handler RelayOf();
  // Drops every subscription this node holds on its children.
  void DetachFromChildren();

  std::optional<std::vector<engine::Ref<EventBehaviour>>> ChildEventBehaviors_;
};

}  // namespace zindle
