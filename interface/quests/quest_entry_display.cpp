/*
 * Binds one pooled row to one quest at a time and turns the quest's state into widgets.
 * DisplayQuest sets what depends on the definition and the reward, while RefreshProgress sets what
 * changes during play and runs again on each state signal. Button listeners follow the row's time
 * out of the pool, and the quest connection follows _linkedQuest. Both must be dropped before the
 * row is recycled or destroyed, because their callbacks hold a raw pointer to it.
 */
#include "interface/quests/quest_entry_display.h"

#include <any>

#include "economy/currency_display/currency_display.h"
#include "gameplay/root/zindle_game.h"
#include "interface/hud/hint_messages_manager.h"
#include "interface/quests/quests_window_controller.h"
#include "meta/quests/quest.h"
#include "meta/rewards/currency_reward_instance.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "view/windows/confirmation_window_setup.h"
#include "view/windows/window_manager.h"
#include "view/windows/window_return_data.h"

namespace zindle {

namespace {

// The values run 11, 12, 13 and serve both as listener slots and as the choice of method in
// RowButtonHandler.
enum ButtonSlot : int { kFakeClaim = 11, kRedirect, kCancel };

// Builds an equal-keyed handler on every call. Removal passes a freshly built one, so it relies on
// the row and slot, not on the lambda, to find the listener that was added.
engine::Event<>::Handler RowButtonHandler(QuestEntryDisplay* row, int slot) {
  return engine::Event<>::Handler(row, static_cast<engine::SlotId>(slot), [row, slot] {
    if (slot == kFakeClaim) row->OnFakeClaimClicked();
    if (slot == kRedirect) row->OnRedirectClicked();
    if (slot == kCancel) row->OnCancelClicked();
  });
}

void ListenTo(engine::Button* button, QuestEntryDisplay* row, int slot, bool listen) {
  if (button == nullptr) return;
  if (listen) {
    button->onClick().Add(RowButtonHandler(row, slot));
  } else {
    button->onClick().Remove(RowButtonHandler(row, slot));
  }
}

void ShowIf(engine::Button* button, bool shown) {
  if (button != nullptr) button->GetGameObject()->SetActive(shown);
}

}  // namespace

// A quest is shared and can outlive the row, so its signal must not keep a callback into a dead
// object.
QuestEntryDisplay::~QuestEntryDisplay() { Unlink(); }

void QuestEntryDisplay::DisplayQuest(const std::shared_ptr<Quest>& quest) {
  LinkQuest(quest);
  if (quest && quest->Definition() != nullptr) {
    const AQuestDefinition* definition = quest->Definition();
    ShowIf(RedirectButton.Get(), definition->HasRedirect());
    // Exactly one of the video and fake claim buttons is switched on, decided by the definition
    // alone and not by progress.
    ShowIf(WatchAdButton.Get(), definition->HasWatchAdButton());
    ShowIf(FakeClaimButton.Get(), !definition->HasWatchAdButton());
    const auto reward = std::dynamic_pointer_cast<CurrencyRewardInstance>(quest->GetCompletionReward());
    // Other kinds of reward fail the cast and have no currency amount to show.
    if (CurrencyDisplay* display = RewardDisplay.Get(); display != nullptr && reward) display->SetAmount(reward->RewardCurrencyAmount());
  }
  RefreshProgress();
}

void QuestEntryDisplay::Unlink() {
  if (_linkedQuest) _linkedQuest->SignalStateChanged.DisconnectAll(this);
}

// Moves the state listener from the old quest to the new one, then tells followers such as the
// description. A null quest is allowed: the widgets keep their look, and followers still get the
// signal with null.
void QuestEntryDisplay::LinkQuest(const std::shared_ptr<Quest>& quest) {
  // Must come before _linkedQuest is replaced, as Unlink finds the signal through it.
  Unlink();
  // Linking the same quest again keeps its ribbon; another quest starts without one.
  if (quest != _linkedQuest) _ribbonShownFor = nullptr;
  _linkedQuest = quest;
  if (_linkedQuest) _linkedQuest->SignalStateChanged.Connect(this, engine::SlotId{1}, [this] { RefreshProgress(); });
  RefreshProgress();
  OnLinkedQuestChanged.Emit(_linkedQuest);
}

// Safe to repeat. For a new quest the first call clears the flag and remembers the quest; on the
// second call IsNew is false, but _ribbonShownFor still matches, so the ribbon stays on. A row
// with no ribbon object leaves the flag untouched.
void QuestEntryDisplay::RefreshProgress() {
  Quest* quest = _linkedQuest.get();
  if (quest == nullptr) return;
  UpdateProgressDisplay(quest->CurrentCount(), quest->RequiredCount(), quest->CurrentProgress());
  if (engine::GameObject* ribbon = NewRibbon.Get()) {
    // The flag is cleared by the first refresh; the ribbon stays for the rest of this display.
    if (quest->State() && quest->State()->IsNew()) {
      quest->State()->SetIsNew(false);
      _ribbonShownFor = quest;
    }
    ribbon->SetActive(_ribbonShownFor == quest);
  }
  const bool claimable = quest->IsClaimable();
  if (engine::GameObject* inactive = InactiveState.Get()) inactive->SetActive(!claimable);
  if (engine::GameObject* state = ClaimableState.Get()) state->SetActive(claimable);
  // A quest that is ready to be claimed can no longer be cancelled from the row.
  if (engine::Button* cancel = CancelButton.Get()) cancel->SetInteractable(!claimable);
}

void QuestEntryDisplay::ListenToButtons(bool listen) {
  // Makes repeated calls harmless, so OnDestroy after OnWillRecycle removes nothing twice and no
  // click is handled double.
  if (listen == _listeningToButtons) return;
  _listeningToButtons = listen;
  ListenTo(FakeClaimButton.Get(), this, kFakeClaim, listen);
  ListenTo(RedirectButton.Get(), this, kRedirect, listen);
  ListenTo(CancelButton.Get(), this, kCancel, listen);
}

void QuestEntryDisplay::OnTakenOut() {
  BaseTaskEntryDisplay::OnTakenOut();
  ListenToButtons(true);
}

// Unlink has to run before the reset, which drops the pointer it needs. The ribbon mark is cleared
// too, so that a later quest at the same address cannot match it.
void QuestEntryDisplay::OnWillRecycle() {
  ListenToButtons(false);
  Unlink();
  _linkedQuest.reset();
  _ribbonShownFor = nullptr;
  BaseTaskEntryDisplay::OnWillRecycle();
}

void QuestEntryDisplay::OnDestroy() {
  ListenToButtons(false);
  Unlink();
  BaseTaskEntryDisplay::OnDestroy();
}

void QuestEntryDisplay::OnClaimClicked() {
  if (!_linkedQuest) return;
  // The quest is held here: the board lets go of it while the claim is handled.
  const std::shared_ptr<Quest> quest = _linkedQuest;
  // The source is the one the window stored on opening, and the position is that of this row.
  quest->Claim(1, ToString(QuestsWindowController::LastOpenSource()), GetTransform()->position());
}

void QuestEntryDisplay::OnFakeClaimClicked() {
  engine::Button* button = FakeClaimButton.Get();
  if (button == nullptr) return;
  HintMessagesManager::SpawnMessage(HintMessagesManager::QuestNotFinishedTerm(), HintMessagesManager::ColorNegative(),
                                    button->GetTransform()->position(), GetComponentInParent<engine::Canvas>());
}

void QuestEntryDisplay::OnRedirectClicked() {
  if (_linkedQuest && _linkedQuest->Definition() != nullptr) _linkedQuest->Definition()->Redirect();
}

// Opens the confirmation and returns at once; the cancelling happens later in the callback. That
// callback captures only a weak reference to the quest, so it neither touches a recycled row nor
// keeps the quest alive.
void QuestEntryDisplay::OnCancelClicked() {
  WindowManager* windows = ZindleGame::WindowMgr();
  if (windows == nullptr || !_linkedQuest) return;
  // The quest, not the row: the row may show another quest by the time the answer comes.
  std::weak_ptr<Quest> asked = _linkedQuest;
  const WindowDetailPtr opened = windows->OpenWindowOnRoot(
      kConfirmationWindow, std::any(CancelConfirmation.Get()), [asked](const WindowReturnData& answer) {
        // The pointer form of any_cast gives null when the window closes without a bool, which
        // then counts as a no.
        const bool* yes = std::any_cast<bool>(&answer.Result);
        const std::shared_ptr<Quest> quest = asked.lock();
        // A quest claimed or cancelled meanwhile has left the board already.
        if (yes == nullptr || !*yes || !quest || quest->IsTerminated()) return;
        quest->Cancel(QuestCancelSourceType::User);
      });
  if (!opened) engine::Log::Warning("[QuestEntryDisplay] OnCancelClicked() - The window \"Confirmation\" did not open");
}

}  // namespace zindle
