// The head-up display and the currency overlay as the game's scenes build them: the booted game,
// its real level road, and the built-in player pressing and dragging through the event system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "content/play/saved_balance.h"
#include "core/event_bus/event_aggregator.h"
#include "core/variables/variables.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/events/event_after_level_result.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_revive_offer_result.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level.h"
#include "gameplay/root/zindle_game.h"
#include "interface/buttons/skip_level_button.h"
#include "interface/hud/gameplay_messages_manager.h"
#include "interface/hud/hint_message_controller.h"
#include "interface/hud/hint_messages_manager.h"
#include "interface/hud/level_progress_display.h"
#include "interface/overlay/dynamic_currency_overlay.h"
#include "interface/panels/auto_slide_in.h"
#include "interface/panels/slide_in.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rect.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/event_system.h"
#include "view/windows/window_manager.h"

namespace {

using zindle::content::BuiltInPlayer;
using zindle::content::GameSession;
using Item = zindle::DynamicCurrencyOverlayItem;

// Scaled seconds of the message clip.
constexpr double kMessageSeconds = 1.2;

// Null stands for none and for duplicates alike, so a null check after the call also proves that
// the scene holds exactly one T.
template <class T>
T* Find() {
  std::vector<T*> found = engine::FindObjectsOfType<T>();
  return found.size() == 1 ? found.front() : nullptr;
}

// Null entries and dots switched off in the list do not count. A list of five with two dots on
// gives 2, which the tests compare with StageCount.
int ActiveDots(const zindle::LevelProgressDisplay* progress) {
  return static_cast<int>(std::count_if(progress->StageDisplays.begin(), progress->StageDisplays.end(),
                                        [](const auto& dot) { return dot && dot->GetGameObject()->activeSelf(); }));
}

// Neither the manager nor its level is checked for null, so this may only be called once the game
// has reached its main screen.
int StageCount() { return static_cast<int>(zindle::LevelManager::Instance()->CurrentLevel()->Stages.size()); }

// The objects the event system would send a press at the screen point to, topmost first.
std::vector<std::string> HitsAt(glm::vec2 point) {
  // The ray goes through the event system's own RaycastAll, so the answer includes whatever would
  // cover the aim area for a real finger. The callers look at the first name only.
  engine::PointerEventData pointer;
  pointer.position = point;
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::current()->RaycastAll(pointer, hits);
  std::vector<std::string> names;
  // A hit without an object keeps its place as "?". Dropping it would move the next name to the
  // front and could hide something lying over the aim area.
  for (const auto& hit : hits) names.push_back(hit.gameObject ? hit.gameObject->Name() : "?");
  return names;
}

// Counts raises of one event on the game's bus while it lives.
template <class E>
class Counter {
 public:
  // The bus comes from the running game, so a counter is made after the boot. Raises before that
  // are not counted.
  Counter() {
    zindle::ZindleGame::EventAggregator()->Register(
        zindle::EventHandler<E>(this, engine::SlotId{1}, [this](E&) { ++count; }));
  }
  // The handler built here has an empty body: owner and slot are what it shares with the
  // registered one. The bus can be gone or disposed by now, hence the check. In the tests the
  // counter is declared after the session and so is destroyed before it.
  ~Counter() {
    zindle::EventAggregator* bus = zindle::ZindleGame::EventAggregator();
    if (bus != nullptr && !bus->IsDisposed()) bus->Unregister(zindle::EventHandler<E>(this, engine::SlotId{1}, [](E&) {}));
  }
  // The registered handler holds this object's address, so a copy would never count anything.
  Counter(const Counter&) = delete;
  Counter& operator=(const Counter&) = delete;
  int count = 0;
};

// Each test boots its own session over the data directory. The session is local to the test body,
// so it has ended before TearDown removes its files.
class HudContentTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Clearing the directory first
  // matters as well: a save left by a killed run would start the game on a later level, while the
  // tests expect a new player on level 1.
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("zindle-hud-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }

  // Joins what the built-in player reported, for the failure message of a wait that ran out of
  // frames.
  std::string Lines() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }

  std::filesystem::path data;
  std::vector<std::string> lines;
};

TEST_F(HudContentTest, TheBootedPlayScreenShowsTheLevelLineAndLeavesTheAimAreaFree) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  // A new player is greeted by the daily rewards window (and, once it closes, its reminder
  // question); the play screen under them is what counts here.
  zindle::WindowManager* windows = zindle::ZindleGame::WindowMgr();
  ASSERT_NE(windows, nullptr);
  // The close call runs on every frame of the wait, because closing the rewards window brings up
  // the reminder question, which then has to be closed too.
  ASSERT_TRUE(game.RunUntil([&] { return windows->OpenedWindows.empty(); }, 10, [&] { windows->CloseAllWindowsImmediately(); }));
  auto* progress = Find<zindle::LevelProgressDisplay>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->CurrentLevelNumber->text(), "01");
  EXPECT_EQ(progress->NextLevelNumber->text(), "02");
  EXPECT_EQ(ActiveDots(progress), StageCount());
  EXPECT_EQ(progress->StageDisplays.front()->Animator->GetInteger("State"), 1) << "the first stage is being played";
  // The end marker must be the last child, so the stage dots come before it however many there
  // are.
  EXPECT_EQ(progress->End->GetSiblingIndex(), static_cast<int>(progress->GetTransform()->children().size()) - 1);

  // The level line comes into view for the level on screen.
  auto* line = Find<zindle::AutoSlideOutWhileAiming>();
  ASSERT_NE(line, nullptr);
  engine::Transform* panel = line->SlideIn->GetTransform();
  // The comparison is exact: the slide has to finish at a scale of precisely 1, within 120 frames.
  EXPECT_TRUE(game.RunUntil([&] { return panel->localScale() == glm::vec3(1.0f); }, 120));

  // The skip offer waits off the right edge until a restart answer.
  auto* skip = Find<zindle::SkipLevelButton>();
  ASSERT_NE(skip, nullptr);
  // The handle is typed more generally than the slide needed here; the cast gives null if the
  // panel slides in some other way.
  auto* slide = dynamic_cast<zindle::SlideInHorizontal*>(skip->SlideIn.Get());
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->CurrentTargetState, zindle::SlideState::Out);
  EXPECT_EQ(slide->RectTransform()->anchoredPosition(), slide->OutPosition());
  // x is the left edge of the panel, so at or past the screen's width no part of it shows.
  EXPECT_GE(slide->RectTransform()->GetScreenRect().x, static_cast<float>(engine::Screen::width()));

  // Wherever a finger lands in the lower middle of the screen, the aim area takes the press.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The points are fractions of the screen, with y counted from the bottom, so the 25 presses keep
  // their meaning at any resolution. On a screen 1000 wide, 0.35 lands at x = 350.
  for (float fx : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}) {
    for (float fy : {0.05f, 0.2f, 0.3f, 0.4f, 0.5f}) {
      const std::vector<std::string> hits = HitsAt({fx * w, fy * h});
      // This has to stop the test, as front() on an empty list is undefined.
      ASSERT_FALSE(hits.empty()) << fx << ", " << fy;
      EXPECT_EQ(hits.front(), "AimArea") << "at " << fx << ", " << fy;
    }
  }
  // Texts and pictures of the display never catch the pointer, wherever they are.
  for (float fy : {0.6f, 0.7f, 0.8f, 0.85f, 0.9f}) {
    const std::vector<std::string> hits = HitsAt({0.5f * w, fy * h});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), "AimArea") << "at 0.5, " << fy;
  }
}

TEST_F(HudContentTest, AGoalShowsItsMessageUntilTheClipEndsAndTheNextLevelGetsItsDots) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  auto* messages = Find<zindle::GameplayMessagesManager>();
  ASSERT_NE(messages, nullptr);
  // With 0 as the last argument the player is expected to score; the miss test passes 1 instead.
  BuiltInPlayer bot(3, [&](const std::string& l) { lines.push_back(l); }, 0.0f);
  const auto step = [&] { bot.Frame(); };
  auto* line = Find<zindle::AutoSlideOutWhileAiming>();
  ASSERT_NE(line, nullptr);
  bool lineLeftWhileAiming = false;
  // Aiming is over by the time the goal message appears, so the line's retreat is sampled on each
  // frame and remembered once seen.
  const auto watch = [&] {
    bot.Frame();
    const auto* aiming = engine::Resources::Load<zindle::BoolVariable>("Variables/IsAiming");
    if (aiming->Value() && line->SlideIn->CurrentTargetState == zindle::SlideState::Out) lineLeftWhileAiming = true;
  };
  // The wait ends on the first frame with a running message, which makes the time read next the
  // start of its clip. The limit is 3600 frames.
  ASSERT_TRUE(game.RunUntil([&] { return !messages->RunningMessages().empty(); }, 60 * 60, watch)) << Lines();
  const double shownAt = game.Player().ScaledTimeExact();
  EXPECT_TRUE(lineLeftWhileAiming);
  EXPECT_EQ(line->SlideIn->CurrentTargetState, zindle::SlideState::Out) << "away while the ball is in play";

  // The pointer is kept past the end of the message: the controller goes back to a pool instead of
  // being destroyed, and the checks below compare it again.
  zindle::GameplayMessageController* message = messages->RunningMessages().front().Get();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->IsInProgress);
  EXPECT_EQ(message->TitleLocalize->Term(), "Messages/GoalTitle");
  // The text is one of several terms, so any term from the list will do.
  const std::vector<std::string>& goals = messages->GoalMessage.Messages->Terms;
  EXPECT_NE(std::find(goals.begin(), goals.end(), message->MessageLocalize->Term()), goals.end())
      << message->MessageLocalize->Term();
  EXPECT_EQ(message->MessageText->color(), messages->GoalMessage.MessageColor);
  game.Player().Step();
  EXPECT_EQ(message->GetTransform()->localScale(), glm::vec3(1.0f)) << "on screen while its clip plays";

  ASSERT_TRUE(game.RunUntil([&] { return messages->RunningMessages().empty(); }, 60 * 10, step));
  // The wait looks once per frame, so the end cannot be hit exactly. With the tolerance, 1.15 to
  // 1.25 scaled seconds pass.
  EXPECT_NEAR(game.Player().ScaledTimeExact() - shownAt, kMessageSeconds, 0.05);
  EXPECT_FALSE(message->IsInProgress);
  ASSERT_FALSE(messages->PooledMessages().empty());
  EXPECT_EQ(messages->PooledMessages().back().Get(), message) << "back in the pool for the next message";
  EXPECT_EQ(message->GetTransform()->localScale(), glm::vec3(0.0f));

  // The first level has one stage; the second has two, and the line follows.
  ASSERT_TRUE(game.RunUntil([&] { return bot.FinishedLevels(1); }, 60 * 120, step)) << Lines();
  auto* progress = Find<zindle::LevelProgressDisplay>();
  EXPECT_EQ(progress->CurrentLevelNumber->text(), "02");
  EXPECT_EQ(progress->NextLevelNumber->text(), "03");
  EXPECT_EQ(StageCount(), 2);
  EXPECT_EQ(ActiveDots(progress), 2);
  EXPECT_EQ(line->SlideIn->CurrentTargetState, zindle::SlideState::In) << "back for the new level";
}

TEST_F(HudContentTest, ClaimedCoinsFlyIntoTheOverlaysCoinsItemWhichHidesOnceTheyHaveLanded) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  auto* overlay = Find<zindle::DynamicCurrencyOverlay>();
  ASSERT_NE(overlay, nullptr);
  auto* chunks = dynamic_cast<zindle::MultiCurrencyChunksManager*>(overlay->MultiCurrencyChunksManager.Get());
  ASSERT_NE(chunks, nullptr);
  auto* currencies = zindle::ZindleGame::CurrencyMgr<zindle::ICurrencyManager>();
  ASSERT_NE(currencies, nullptr);
  zindle::CurrencyPocketDouble* pocket = currencies->GetDoubleCurrencyPocket("coins");
  ASSERT_NE(pocket, nullptr);
  EXPECT_TRUE(overlay->ActiveItems.empty()) << "nothing asks for coins on the play screen";

  Counter<zindle::EventAfterLevelResult> claims;
  BuiltInPlayer bot(3, [&](const std::string& l) { lines.push_back(l); }, 0.0f);
  // Stopping as soon as the first claim is raised catches the coins while they are still waiting
  // or flying. A later stop could find the overlay already settled.
  ASSERT_TRUE(game.RunUntil([&] { return claims.count == 1; }, 60 * 120, [&] { bot.Frame(); })) << Lines();
  ASSERT_EQ(overlay->ActiveItems.size(), 1u);
  // The same item is followed from the active list to the idle list, which is why its address is
  // kept.
  Item* item = overlay->ActiveItems.front().Get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->CurrencyController->CurrencyDefinition(), pocket->BaseDefinition());
  EXPECT_NE(item->CurrentState(), Item::State::Hidden) << "shown for the window, and kept for the chunks";
  EXPECT_GT(item->CanvasGroup->alpha(), 0.0f);
  EXPECT_GT(item->CurrentAnimations(), 0);
  // A chunk may be waiting or already in the air, so only the sum is sure to be above zero.
  EXPECT_GT(chunks->PendingAdditionCount() + chunks->ChunksInFlight(), 0);
  EXPECT_LT(pocket->DisplayValue(), pocket->Value()) << "the counter climbs as the chunks land";

  // From here the game runs on its own: no more coins come in.
  ASSERT_TRUE(game.RunUntil([&] { return chunks->PendingAdditionCount() == 0 && chunks->ChunksInFlight() == 0; }, 60 * 10));
  const double landedAt = game.Player().RealtimeExact();
  EXPECT_EQ(pocket->DisplayValue(), pocket->Value());
  EXPECT_EQ(item->CurrencyController->DoubleAmount(), pocket->Value());
  EXPECT_EQ(pocket->Value(), zindle::content::CoinsHeld());
  EXPECT_NE(item->CurrentState(), Item::State::Hidden);

  ASSERT_TRUE(game.RunUntil([&] { return item->CurrentState() == Item::State::Hidden; }, 60 * 10));
  // The wait after the last chunk, then the fade.
  EXPECT_GE(game.Player().RealtimeExact() - landedAt, item->DelayAfterChunks + item->FadeOutDuration - 0.05);
  EXPECT_TRUE(overlay->ActiveItems.empty());
  ASSERT_EQ(overlay->IdleItems().size(), 1u);
  EXPECT_EQ(overlay->IdleItems().front().Get(), item);
  EXPECT_EQ(item->CanvasGroup->alpha(), 0.0f);
}

TEST_F(HudContentTest, AMissBringsTheSkipOfferInAfterTheRestartAnswerAndAPressDuringAShotOnlyToasts) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  auto* skip = Find<zindle::SkipLevelButton>();
  ASSERT_NE(skip, nullptr);
  auto* slide = dynamic_cast<zindle::SlideInHorizontal*>(skip->SlideIn.Get());
  ASSERT_NE(slide, nullptr);

  Counter<zindle::EventReviveOfferResult> answers;
  Counter<zindle::EventMissedGoal> misses;
  BuiltInPlayer bot(5, [&](const std::string& l) { lines.push_back(l); }, 1.0f);
  // The wait ends with the first answer, so exactly one miss lies behind it and the bot has not
  // started another shot.
  ASSERT_TRUE(game.RunUntil([&] { return answers.count == 1; }, 60 * 60, [&] { bot.Frame(); })) << Lines();
  EXPECT_EQ(misses.count, 1);
  EXPECT_TRUE(skip->HasLevelBeenRestarted());
  // Only the target has changed at this point; the panel still has to travel, which the next wait
  // covers.
  EXPECT_EQ(slide->CurrentTargetState, zindle::SlideState::In);

  // Left alone, the panel arrives at its place at the right edge.
  ASSERT_TRUE(game.RunUntil([&] { return glm::distance(slide->RectTransform()->anchoredPosition(), slide->InPosition()) < 0.01f; },
                            60 * 3));
  const engine::Rect onScreen = slide->RectTransform()->GetScreenRect();
  EXPECT_LE(onScreen.x + onScreen.width, static_cast<float>(engine::Screen::width()));
  EXPECT_GT(onScreen.y, 0.5f * static_cast<float>(engine::Screen::height())) << "clear of the aim area's lower half";

  // While a shot is in flight a press asks for no video: it only says to try again later.
  auto* shot = engine::Resources::Load<zindle::BoolVariable>("Variables/IsShotInProgress");
  ASSERT_NE(shot, nullptr);
  const int answersBefore = answers.count;
  // The flag is set by hand instead of firing a shot, so the press meets a known state. It is
  // cleared again below, before the wait for the toast.
  shot->SetValue(true);
  zindle::content::TapButton(skip->Button());
  game.Player().Step();
  std::vector<zindle::HintMessageController*> toasts;
  for (auto* toast : engine::FindObjectsOfType<zindle::HintMessageController>()) toasts.push_back(toast);
  // Exactly one toast proves that the press was noticed and that it was answered once.
  ASSERT_EQ(toasts.size(), 1u);
  zindle::HintMessageController* toast = toasts.front();
  EXPECT_EQ(toast->MessageLocalize->Term(), "Hints/TryAgainLater");
  EXPECT_EQ(toast->MessageText->color(), zindle::HintMessagesManager::ColorNegative());
  EXPECT_FALSE(skip->IsAwaitingResult());
  shot->SetValue(false);

  // The toast goes back to its pool at the end of its clip.
  ASSERT_TRUE(game.RunUntil([&] { return !toast->GetGameObject()->activeSelf(); }, 60 * 3));
  EXPECT_EQ(answers.count, answersBefore);
  EXPECT_EQ(zindle::LevelManager::Instance()->CurrentLevelIndex()->Value(), 0) << "nothing was skipped";
}

}  // namespace
