// Listener components on the game's event bus: registered exactly while enabled, matched by
// (object, operation), called in the bus's order.

#include "gameplay/listeners/a_event_listener_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/events/event_coin_collected.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_level_will_change.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_shot_triggered.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using namespace zindle;

// Points at the running test's heard_. AddComponent takes no constructor arguments here, so the
// listeners reach the log through this global. Note dereferences it unchecked, so events may reach
// a listener only between SetUp and TearDown.
std::vector<std::string>* g_heard = nullptr;

void Note(const engine::Component* who, const std::string& what) { g_heard->push_back(who->Name() + ":" + what); }

// Three types, as the coin collector listens.
class CoinListener : public AEventListenerBehaviour<EventCoinCollected, EventLevelRestarted, EventResetStage> {
 public:
  void OnEventTriggered(EventCoinCollected&) override { Note(this, "coin"); }
  void OnEventTriggered(EventLevelRestarted&) override { Note(this, "restart"); }
  void OnEventTriggered(EventResetStage&) override { Note(this, "reset"); }
};

// Four types, as the player character listens; its own enable and disable work calls the base.
class FourListener
    : public AEventListenerBehaviour<EventShotTriggered, EventResetStage, EventGoalScored, EventLevelWillChange> {
 public:
  int enables = 0;
  int disables = 0;
  void OnEventTriggered(EventShotTriggered&) override { Note(this, "shot"); }
  void OnEventTriggered(EventResetStage&) override { Note(this, "reset"); }
  void OnEventTriggered(EventGoalScored& evt) override { Note(this, "goal" + std::to_string(evt.StageIndex)); }
  void OnEventTriggered(EventLevelWillChange& evt) override { Note(this, "will" + std::to_string(evt.NewLevelIndex)); }

 protected:
  // This override replaces the base's OnEnable, which does the registering. Without the call to
  // the base the component would count its enables but hear nothing; OnDisable needs its call
  // likewise, to leave the bus.
  void OnEnable() override {
    ++enables;
    AEventListenerBehaviour::OnEnable();
  }
  void OnDisable() override {
    ++disables;
    AEventListenerBehaviour::OnDisable();
  }
};

class EventListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    player_ = std::make_unique<engine::Player>();
    g_heard = &heard_;
  }
  void TearDown() override {
    // The player goes first, while g_heard still points at the log and before the reload resets
    // the shared state, so a listener called during its destruction could still write its note.
    player_.reset();
    g_heard = nullptr;
    DomainReloadHandler::OnRuntimeLoad();
  }

  template <class T>
  T* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }

  // Asks the game for the bus on each call instead of keeping a reference, so a test never holds
  // one from before the reload in SetUp.
  static EventAggregator& Bus() { return *ZindleGame::EventAggregator(); }

  // Counts Normal priority only, the one the listeners register with. A null list means there is
  // none for that type and counts as 0.
  template <class T>
  static std::size_t Registered() {
    const auto* list = Bus().GetHandlers<T>(HandlerPriority::Normal);
    return list == nullptr ? 0 : list->Items.size();
  }

  void TriggerCoinTypes() {
    EventCoinCollected coin;
    EventLevelRestarted restart;
    EventResetStage reset(nullptr);
    Bus().Trigger(coin);
    Bus().Trigger(restart);
    Bus().Trigger(reset);
  }

  std::vector<std::string> heard_;
  std::unique_ptr<engine::Player> player_;
};

using Heard = std::vector<std::string>;

TEST_F(EventListenerTest, EachTypeReachesItsOwnHandlerOnlyWhileEnabledAndOnceAfterReEnabling) {
  CoinListener* listener = Make<CoinListener>("a");
  TriggerCoinTypes();
  EXPECT_EQ(heard_, (Heard{"a:coin", "a:restart", "a:reset"}));

  heard_.clear();
  listener->SetEnabled(false);
  TriggerCoinTypes();
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(Registered<EventCoinCollected>(), 0u);
  EXPECT_EQ(Registered<EventResetStage>(), 0u);

  // Going on, off and on again must leave one registration. A leftover from the first enable would
  // show up twice below: as a repeated entry in the log and as a count of 2.
  listener->SetEnabled(true);
  listener->SetEnabled(false);
  listener->SetEnabled(true);
  TriggerCoinTypes();
  EXPECT_EQ(heard_, (Heard{"a:coin", "a:restart", "a:reset"}));
  EXPECT_EQ(Registered<EventLevelRestarted>(), 1u);
}

TEST_F(EventListenerTest, FourTypesAreHeardAndAnOverriddenEnableThatCallsTheBaseStillRegisters) {
  FourListener* listener = Make<FourListener>("p");
  EventShotTriggered shot;
  EventResetStage reset(nullptr);
  EventGoalScored goal(2, nullptr);
  EventLevelWillChange will(5, nullptr);
  EventCoinCollected coin;  // not one of its types
  Bus().Trigger(will);
  Bus().Trigger(goal);
  Bus().Trigger(coin);
  Bus().Trigger(reset);
  Bus().Trigger(shot);
  // The log follows the order of the triggers, not that of the template arguments, and the coin
  // leaves no entry. The numbers 5 and 2 show that the handlers get the event's own data.
  EXPECT_EQ(heard_, (Heard{"p:will5", "p:goal2", "p:reset", "p:shot"}));

  heard_.clear();
  // Deactivating the object, not the component, also has to end in OnDisable; the counters confirm
  // one call of each override.
  listener->GetGameObject()->SetActive(false);
  Bus().Trigger(shot);
  Bus().Trigger(goal);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(listener->enables, 1);
  EXPECT_EQ(listener->disables, 1);
}

TEST_F(EventListenerTest, ListenersRunAfterHighHandlersAndNewestFirstAndLeaveOnlyTheirOwnRegistration) {
  CoinListener* first = Make<CoinListener>("first");
  CoinListener* second = Make<CoinListener>("second");
  // Registered last but heard first: priority is settled before the newest-first order, which
  // holds among handlers of equal priority.
  EventHandler<EventLevelRestarted> high(&Bus(), 1, [](EventLevelRestarted&) { g_heard->push_back("high"); });
  Bus().Register(high, HandlerPriority::High);

  EventLevelRestarted restart;
  Bus().Trigger(restart);
  EXPECT_EQ(heard_, (Heard{"high", "second:restart", "first:restart"}));

  // Re-enabling makes a listener the newest; disabling one leaves the other of the same class.
  heard_.clear();
  // Disabling removes the older registration and enabling adds a new one, so first moves ahead of
  // second, while the High handler keeps its place in front.
  first->SetEnabled(false);
  first->SetEnabled(true);
  Bus().Trigger(restart);
  EXPECT_EQ(heard_, (Heard{"high", "first:restart", "second:restart"}));

  heard_.clear();
  second->SetEnabled(false);
  Bus().Trigger(restart);
  EXPECT_EQ(heard_, (Heard{"high", "first:restart"}));
}

TEST_F(EventListenerTest, ADestroyedListenerIsNoLongerCalled) {
  CoinListener* gone = Make<CoinListener>("gone");
  Make<CoinListener>("kept");
  engine::Destroy(gone->GetGameObject());
  // A frame runs between Destroy and the triggers, so silence is required only once that frame has
  // passed.
  player_->Step();
  TriggerCoinTypes();
  EXPECT_EQ(heard_, (Heard{"kept:coin", "kept:restart", "kept:reset"}));
}

TEST_F(EventListenerTest, DisablingAfterTheBusWasDisposedIsQuiet) {
  CoinListener* listener = Make<CoinListener>("a");
  // The listener is still enabled when the bus is disposed, so the next disable tries to leave a
  // bus that has already been torn down, and the enable after it tries to join again. Only the
  // absence of exceptions is checked, not whether events are heard afterwards.
  Bus().Dispose();
  EXPECT_NO_THROW(listener->SetEnabled(false));
  EXPECT_NO_THROW(listener->SetEnabled(true));
}

}  // namespace
