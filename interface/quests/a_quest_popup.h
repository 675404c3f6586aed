#pragma once
// A banner on the head-up display that announces a quest; tapping it opens the quests window on
// that quest (closing at once a quests window already open), once the board is ready. All quest
// banners share one clock: no banner shows sooner than kInterval seconds of game time after the
// last one.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
}

namespace zindle {

class Localize;
class Quest;

class AQuestPopUp : public engine::Behaviour {
 public:
  static constexpr float kInterval = 4.0f;

  // ---- editor data; each may be missing ----
  engine::Ref<engine::Button> Button;
  engine::Ref<Localize> QuestNameLocalize;

  void Start() override;
  void OnDestroy() override;
  void OnButtonClicked();

  const std::shared_ptr<Quest>& CurrentlyShownQuest() const { return _currentlyShownQuest; }

  // ---- class-level ----
  static float NextShowTime() { return _nextShowTime; }
  // Back to program start. Run by the reload reset.
  static void ResetClassState() { _nextShowTime = 0.0f; }

 protected:
  // The quest's description with its required count as "PARAM1".
  void ShowQuestName(const std::shared_ptr<Quest>& quest);

  std::shared_ptr<Quest> _currentlyShownQuest;
  static inline float _nextShowTime = 0.0f;

 private:
  engine::Ref<engine::Button> _subscribedButton;
};

}  // namespace zindle
