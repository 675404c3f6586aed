#pragma once
// One quest's row in the quests window: its progress, reward, new ribbon and buttons. Claim pays
// the quest (its reward flies from the row); fake claim, shown while the quest cannot be claimed
// by video, explains that the quest is not finished; cancel asks the "Confirmation" window first
// and cancels the quest only on a yes. The ribbon shows the first time a new quest is displayed,
// and displaying it clears the quest's new flag.
//
// The row follows its linked quest's state changes; the buttons other than claim are listened to
// while the row is out of its pool.

#include <memory>

#include "interface/quests/base_task_entry_display.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zindle {

class ConfirmationWindowSetup;
class Quest;

class QuestEntryDisplay : public BaseTaskEntryDisplay {
 public:
  static constexpr const char* kConfirmationWindow = "Confirmation";

  // ---- editor data; each may be missing ----
  engine::Ref<engine::GameObject> InactiveState;
  engine::Ref<engine::Button> RedirectButton;
  engine::Ref<engine::Button> WatchAdButton;
  engine::Ref<engine::Button> FakeClaimButton;
  engine::Ref<engine::Button> CancelButton;
  engine::Ref<ConfirmationWindowSetup> CancelConfirmation;
  engine::Ref<engine::GameObject> NewRibbon;

  ~QuestEntryDisplay() override;

  const std::shared_ptr<Quest>& LinkedQuest() const { return _linkedQuest; }
  engine::Signal<const std::shared_ptr<Quest>&> OnLinkedQuestChanged;

  void DisplayQuest(const std::shared_ptr<Quest>& quest);
  void LinkQuest(const std::shared_ptr<Quest>& quest);
  void RefreshProgress();

  void OnTakenOut() override;
  void OnWillRecycle() override;
  void OnDestroy() override;
  void OnClaimClicked() override;
  void OnFakeClaimClicked();
  void OnRedirectClicked();
  void OnCancelClicked();

 private:
  void ListenToButtons(bool listen);
  void Unlink();

  std::shared_ptr<Quest> _linkedQuest;
  // The quest whose new flag this row cleared while showing it; identity only.
  const Quest* _ribbonShownFor = nullptr;
  bool _listeningToButtons = false;
};

}  // namespace zindle
