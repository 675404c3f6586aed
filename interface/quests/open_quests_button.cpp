/*
 * Shows the quests button once quests can be unlocked, keeps its badge at the number of claimable
 * quests and opens the quests window on a click. It keeps two groups of listeners: level and board
 * changes last as long as the parent view is shown, quest completion and clicks as long as the
 * button itself is. Each group is stopped before it is started again, so repeated shows do not
 * double it.
 */
#include "interface/quests/open_quests_button.h"

#include <memory>
#include <string>

#include "core/game/a_game.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/root/zindle_game.h"
#include "interface/quests/quests_window_context.h"
#include "meta/quests/quest_events.h"
#include "meta/quests/quests_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {
// One slot per listener, since owner and slot together tell this button's subscriptions apart.
enum OpenQuestsSlot : int { kLevel = 1, kCompleted, kBoard, kClick };

engine::Event<>::Handler OpenQuestsClick(OpenQuestsButton* button) {
  return engine::Event<>::Handler(button, engine::SlotId{kClick}, [button] { button->OnClick(); });
}
}  // namespace

QuestsManager* OpenQuestsButton::Manager() {
  // Looked up again while the reference is empty, so a service that appears later is still found.
  if (!_manager) _manager = AGame::Service<QuestsManager>();
  return _manager.Get();
}

// These listeners are tied to the parent view because UpdateState can switch this object off, and
// a later level or board change must still reach it to switch it back on.
void OpenQuestsButton::OnShowView(BaseParentViewBehaviour* parentView) {
  StopParentListeners();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register(EventHandler<EventLevelChanged>(this, engine::SlotId{kLevel}, [this](EventLevelChanged&) { UpdateState(); }),
                  HandlerPriority::Normal);
    _levelListener = true;
  }
  if (QuestsManager* manager = Manager()) {
    manager->SignalOnQuestboardChanged.Connect(this, engine::SlotId{kBoard}, [this] { OnBoardChanged(); });
    // Kept apart from the cached manager, so that disconnecting reaches the one that was
    // connected.
    _listenedManager = manager;
  }
  AViewBehaviour::OnShowView(parentView);
  // Sets the state at once, as changes made while the view was hidden were not heard.
  UpdateState();
}

void OpenQuestsButton::OnHideView(BaseParentViewBehaviour* parentView) {
  StopParentListeners();
  AViewBehaviour::OnHideView(parentView);
}

// The badge is refreshed at the end for the same reason: completions during the hidden time went
// unheard.
void OpenQuestsButton::OnShow() {
  AViewBehaviour::OnShow();
  StopOwnListeners();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register(EventHandler<EventQuestCompleted>(this, engine::SlotId{kCompleted}, [this](EventQuestCompleted&) { UpdateBadge(); }),
                  HandlerPriority::Normal);
    _completedListener = true;
  }
  if (engine::Button* button = Button.Get()) {
    button->onClick().Add(OpenQuestsClick(this));
    _subscribedButton = button;
  }
  UpdateBadge();
}

void OpenQuestsButton::OnHide() {
  StopOwnListeners();
  AViewBehaviour::OnHide();
}

void OpenQuestsButton::OnDestroy() {
  // Both groups are stopped here too, since the handlers capture this object and must not outlive
  // it.
  StopParentListeners();
  StopOwnListeners();
  AViewBehaviour::OnDestroy();
}

void OpenQuestsButton::StopParentListeners() {
  if (_levelListener) {
    if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
      // The empty body is enough, because the handler is matched by owner and slot and is not run.
      bus->Unregister(EventHandler<EventLevelChanged>(this, engine::SlotId{kLevel}, [](EventLevelChanged&) {}));
    }
    // Cleared even when there is no live aggregator, so the next show starts from a clean state.
    _levelListener = false;
  }
  if (QuestsManager* manager = _listenedManager.Get()) manager->SignalOnQuestboardChanged.DisconnectAll(this);
  _listenedManager.Reset();
}

void OpenQuestsButton::StopOwnListeners() {
  if (_completedListener) {
    if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
      bus->Unregister(EventHandler<EventQuestCompleted>(this, engine::SlotId{kCompleted}, [](EventQuestCompleted&) {}));
    }
    _completedListener = false;
  }
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove(OpenQuestsClick(this));
  _subscribedButton.Reset();
}

void OpenQuestsButton::OnBoardChanged() {
  UpdateState();
  UpdateBadge();
}

void OpenQuestsButton::UpdateState() {
  const QuestsManager* manager = Manager();
  // Without a manager the button is hidden.
  GetGameObject()->SetActive(manager != nullptr && manager->IsQuestsReadyToUnlock());
}

// With 3 claimable quests the badge appears and reads "3"; with 0, or without a manager, it is
// hidden and its old number stays unseen.
void OpenQuestsButton::UpdateBadge() {
  const QuestsManager* manager = Manager();
  const int claimable = manager != nullptr ? manager->GetNumClaimableQuests() : 0;
  if (engine::GameObject* badge = HintGO.Get()) badge->SetActive(claimable > 0);
  if (engine::Text* text = HintNumber.Get(); text != nullptr && claimable > 0) text->SetText(std::to_string(claimable));
}

void OpenQuestsButton::OnClick() {
  WindowManager* windows = ZindleGame::WindowMgr();
  if (windows == nullptr) return;
  auto context = std::make_shared<QuestsWindowContext>();
  // Tells the window it was opened from the button; unlike a banner, no particular quest is
  // passed.
  context->Source = QuestsWindowSource::QuestsButton;
  if (!windows->OpenWindowOnRoot(QuestsWindowContext::kWindowID, std::any(context))) {
    engine::Log::Warning("[OpenQuestsButton] OnClick() - The window \"Quests\" did not open");
  }
}

}  // namespace zindle
