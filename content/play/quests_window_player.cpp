/*
 * Visits the quests window one tap per call. MaybeOpen starts a visit and taps the button; Answer
 * is then called for the open window again and again, and each call claims one quest, starts one
 * skip or closes. A skip passes through the confirmation window, tied to the visit by
 * _awaitingConfirmation, and returns to the quests window afterwards. The texts for claims and
 * skips grow during the visit until Finish prints and clears them.
 */
#include "content/play/quests_window_player.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "content/play/built_in_player.h"
#include "content/play/quests_player.h"
#include "content/play/saved_balance.h"
#include "core/game/a_game.h"
#include "interface/meta_windows/zindle_confirmation_window_controller.h"
#include "interface/quests/open_quests_button.h"
#include "interface/quests/quest_entry_display.h"
#include "interface/quests/quests_window_context.h"
#include "interface/quests/quests_window_controller.h"
#include "meta/quests/quest.h"
#include "meta/quests/quests_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "view/windows/window_detail.h"

namespace zindle::content {

namespace {

// A person skips about one unfinished quest in four visits.
constexpr float kSkipChance = 0.25f;
// Counts answers to the quests window, not single buttons: the first twelve proceed normally and
// the thirteenth is treated as stuck.
constexpr int kMaxTapsPerVisit = 12;

bool Visible(const engine::Component* c) { return c != nullptr && c->GetGameObject()->activeInHierarchy(); }

std::string QuestName(const Quest& quest) {
  return quest.Definition() != nullptr ? quest.Definition()->Name() : std::string("?");
}

QuestsManager* ReadyBoard() {
  QuestsManager* quests = AGame::Service<QuestsManager>();
  return quests != nullptr && quests->IsReady() ? quests : nullptr;
}

}  // namespace

// The constant sets this stream of draws apart from one started with the plain seed, while runs
// with equal seeds still skip alike.
QuestsWindowPlayer::QuestsWindowPlayer(std::uint32_t seed, Printer print) : _print(std::move(print)), _random(seed ^ 0x9e3779b9u) {}

std::string QuestsWindowPlayer::BoardText() {
  const QuestsManager* quests = ReadyBoard();
  return quests != nullptr ? "; quests: " + QuestsPlayer::DescribeBoard(*quests) : std::string();
}

bool QuestsWindowPlayer::MaybeOpen(int levelNumber) {
  // A visit in progress is not restarted, which would lose its claims text and its starting
  // balance.
  if (_visiting || ReadyBoard() == nullptr) return false;
  OpenQuestsButton* open = engine::FindObjectOfType<OpenQuestsButton>();
  // The order matters: each pointer is tested before it is used. The active hint is what shows
  // that something can be claimed.
  if (open == nullptr || !Visible(open) || !Visible(open->Button.Get()) || !open->HintGO || !open->HintGO->activeInHierarchy()) {
    return false;
  }
  _level = levelNumber;
  _visiting = true;
  _skipTried = false;
  _taps = 0;
  _tapped.clear();
  _claims.clear();
  _skips.clear();
  // Read before the tap so that the visit's line compares the balance from before any claim.
  _coinsAtOpen = CoinsHeld();
  TapButton(open->Button.Get());
  return true;
}

bool QuestsWindowPlayer::Answer(WindowDetail& window) {
  const std::string id = window.WindowDefinition ? window.WindowDefinition->ID : std::string();
  if (id == QuestsWindowContext::kWindowID) return AnswerQuests(window);
  // A confirmation that this player did not cause is left to others, because its yes might agree
  // to something else.
  if (id == QuestEntryDisplay::kConfirmationWindow && _awaitingConfirmation) return AnswerConfirmation(window);
  return false;
}

bool QuestsWindowPlayer::AnswerQuests(WindowDetail& window) {
  auto* controller = dynamic_cast<QuestsWindowController*>(window.WindowController());
  if (controller == nullptr) return false;
  // A window opened some other way is answered as well.
  if (!_visiting) {
    _visiting = true;
    _skipTried = false;
    _taps = 0;
    _tapped.clear();
    _coinsAtOpen = CoinsHeld();
  }
  // A visit that gets nowhere is closed rather than tapped at for ever.
  const bool stuck = ++_taps > kMaxTapsPerVisit;
  std::vector<QuestEntryDisplay*> rows = controller->QuestsTab.Entries();
  if (stuck) rows.clear();
  // Added after the ordinary rows, so the main quest is claimed last. It is added even when stuck;
  // the one-tap rule below still keeps it from being tapped for ever.
  if (QuestEntryDisplay* main = controller->QuestsTab.MainQuestEntry.Get()) rows.push_back(main);
  for (QuestEntryDisplay* row : rows) {
    const std::shared_ptr<Quest> quest = row->LinkedQuest();
    if (!quest || !quest->IsClaimable() || !Visible(row->ClaimButton.Get())) continue;
    // One tap per quest: a quest still claimable after it is left alone.
    if (std::find(_tapped.begin(), _tapped.end(), quest.get()) != _tapped.end()) continue;
    // Recorded before the tap, so a claim that does not take effect is not repeated or counted
    // twice. The pointer is only compared, never followed.
    _tapped.push_back(quest.get());
    const auto reward = quest->GetCompletionReward();
    _claims += fmt::format("{}\"{}\" {} coins", _claims.empty() ? "" : ", ", QuestName(*quest),
                           reward != nullptr ? reward->GetContainedCoins() : 0.0);
    ++_claimed;
    TapButton(row->ClaimButton.Get());
    // One claim per call: the tap may change the rows, so the next call fetches them afresh.
    return true;
  }
  // Reached only when no claim is left to tap. The flag is set before the draw, so a visit draws
  // once, whether or not it then skips.
  if (!_skipTried && !stuck) {
    _skipTried = true;
    if (std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < kSkipChance) {
      for (QuestEntryDisplay* row : controller->QuestsTab.Entries()) {
        engine::Button* cancel = row->CancelButton.Get();
        if (!row->LinkedQuest() || !Visible(cancel) || !cancel->interactable()) continue;
        // The name is kept because the confirmation is answered in a later call, where the quest's
        // row is no longer at hand.
        _skipping = QuestName(*row->LinkedQuest());
        _awaitingConfirmation = true;
        TapButton(cancel);
        return true;
      }
    }
  }
  for (engine::Button* button : controller->GetComponentsInChildren<engine::Button>()) {
    if (button->GetGameObject()->Name() == "CloseButton") {
      TapButton(button);
      // The visit ends with the tap on the close button. If no such button is found, the visit
      // stays open and the next call tries again.
      Finish();
      return true;
    }
  }
  return true;
}

bool QuestsWindowPlayer::AnswerConfirmation(WindowDetail& window) {
  auto* controller = dynamic_cast<ZindleConfirmationWindowController*>(window.WindowController());
  if (controller == nullptr) return false;
  // Cleared before the button is looked at, so one cancel accounts for one confirmation even when
  // its yes is not visible.
  _awaitingConfirmation = false;
  // The skip's confirmation has its yes on the right.
  if (engine::Button* yes = controller->RightButton.Get(); Visible(yes)) {
    _skips += (_skips.empty() ? "\"" : ", \"") + _skipping + "\"";
    ++_skipped;
    TapButton(yes);
  }
  return true;
}

void QuestsWindowPlayer::Finish() {
  _visiting = false;
  const QuestsManager* quests = ReadyBoard();
  // A visit without claims reads "claimed nothing", and the skip part is left out when empty. The
  // balance and the board are read here, after the visit's taps.
  _print(fmt::format("level {}: quests window from its button: claimed {}{}; coins {} -> {}; quest board: {}", _level,
                     _claims.empty() ? std::string("nothing") : _claims,
                     _skips.empty() ? std::string() : "; skipped " + _skips + " after the confirmation", _coinsAtOpen,
                     CoinsHeld(), quests != nullptr ? QuestsPlayer::DescribeBoard(*quests) : std::string("empty")));
  _claims.clear();
  _skips.clear();
}

}  // namespace zindle::content
