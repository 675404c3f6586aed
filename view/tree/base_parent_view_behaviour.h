#pragma once
// A view that other views link to and that shows and hides them with itself.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/i_parent_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace zindle {

// A view with linked children.
class BaseParentViewBehaviour : public ABaseViewBehaviour, public virtual IParentViewBehaviour {
 public:
  using ViewList = std::vector<engine::Ref<ABaseViewBehaviour>>;

  BaseParentViewBehaviour();
  ~BaseParentViewBehaviour() override;

  bool LinkViewBehavior(ABaseViewBehaviour* viewBehaviour) override;
  bool IsViewBehaviorLinked(const ABaseViewBehaviour* viewBehaviour) const override;
  // False when the view is not linked. Does not hide it.
  virtual bool UnlinkViewBehavior(ABaseViewBehaviour* viewBehaviour);

  // Children listed by hand (empty handles are skipped); consumed by Init, absent afterwards.
  const std::optional<ViewList>& ManualChildViewBehaviours() const { return _manualChildViewBehaviours; }
  void SetManualChildViewBehaviours(std::optional<ViewList> value) { _manualChildViewBehaviours = std::move(value); }

  // Linked children in link order (destroyed ones read as empty handles).
  const ViewList& LinkedViewBehaviors() const { return _linkedViewBehaviors; }

  void Awake() override;
  void OnDestroy() override;
  void SendGameEvent_Internal(const std::string& eventID, const GameEventParam& param) override;
  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;
  void OnShowInternal() override;
  void OnHideInternal() override;

 protected:
  // Runs once, at wake or at the first link, whichever comes first.
  void Init();
  bool LinkViewBehaviorInternal(ABaseViewBehaviour* view);

  bool _initialized = false;

 private:
  void OnLinkedBehaviorDestroyed(ABaseViewBehaviour* view);
  engine::Event<ABaseViewBehaviour*>::Handler WatchOf();
  void Pass(ShowState state, bool visible);

  std::optional<ViewList> _manualChildViewBehaviours;
  ViewList _linkedViewBehaviors;
  int _currentIndex = 0;
  bool _stateChangeInProgress = false;
};

}  // namespace zindle
