#pragma once
// The head-up display's quests button: it is there only once the board is ready to unlock (it
// comes back on the level change that unlocks it), carries a badge with the number of claimable
// quests, and opens the quests window.
//
// The level and board listeners live with the parent's show state, so a button switched off
// while quests are locked still hears the level change; the badge's listeners live with the
// button's own show state.

#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace zindle {

class EventLevelChanged;
class EventQuestCompleted;
class QuestsManager;

class OpenQuestsButton : public AViewBehaviour {
 public:
  // ---- editor data; each may be missing ----
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::GameObject> HintGO;
  engine::Ref<engine::Text> HintNumber;

  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

  void UpdateState();
  void UpdateBadge();
  void OnClick();

 private:
  QuestsManager* Manager();
  void StopParentListeners();
  void StopOwnListeners();
  void OnBoardChanged();

  engine::Ref<QuestsManager> _manager;
  engine::Ref<QuestsManager> _listenedManager;
  bool _levelListener = false;
  bool _completedListener = false;
  engine::Ref<engine::Button> _subscribedButton;
};

}  // namespace zindle
