// Drags: the order of their events, the pointer data they carry, and how they cancel clicks.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

// Takes presses and clicks but not drags (like a button).
class PressRecorder : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
 public:
  // The log belongs to the test and must outlive this component.
  PressRecorder(std::string label, Log* log) : label(std::move(label)), log(log) {}
  void OnPointerDown(PointerEventData&) override { log->push_back(label + ":down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back(label + ":up"); }
  void OnPointerClick(PointerEventData&) override { log->push_back(label + ":click"); }
  std::string label;
  Log* log;
};

// Asks for the drag to start at the first movement.
class EagerDrag : public DragRecorder {
 public:
  using DragRecorder::DragRecorder;
  void OnInitializePotentialDrag(PointerEventData& d) override {
    // The base class runs first so that the init event is still recorded.
    DragRecorder::OnInitializePotentialDrag(d);
    d.useDragThreshold = false;
  }
};

// Sets up a canvas, an event system and a 500 by 500 area with its corner at (100,100), whose
// recorder writes to log. Events are queued through Input and delivered when Frame runs.
class DragTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    events = MakeEventSystem();
    area = MakeImage("Area", Under(canvas), {100, 100}, {500, 500});
    recorder = area->GetGameObject()->AddComponent<PointerRecorder>("A", &log);
  }

  bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  Image* area = nullptr;
  PointerRecorder* recorder = nullptr;
  Log log;
};

TEST_F(DragTest, ADragDeliversItsEventsInOrderAndNeverClicks) {
  // The init event comes with the press. The move that passes the threshold brings both begin and
  // the first drag, and on release up comes before end.
  const Log expected = {"A:enter", "A:down", "A:init", "A:begin", "A:drag", "A:drag", "A:up", "A:end", "A:exit"};
  // Both runs must give the same log, so moves that queue up within one frame may not be merged
  // into one.
  for (bool frameByFrame : {false, true}) {
    SCOPED_TRACE(frameByFrame ? "a frame per step" : "all in one frame");
    log.clear();
    recorder->received.clear();
    Input::PointerDown({200, 200});
    if (frameByFrame) Frame();
    // This is 5 px from the press, below the default threshold. The next move is 30 px away and
    // starts the drag.
    Input::PointerMove({205, 200});  // within the threshold: no drag yet
    if (frameByFrame) Frame();
    Input::PointerMove({230, 200});
    if (frameByFrame) Frame();
    Input::PointerMove({260, 210});
    if (frameByFrame) Frame();
    Input::PointerUp({260, 210});
    Frame();
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(Has("A:click"));
  }
}

TEST_F(DragTest, TheDragEventsCarryWhereThePressBeganAndHowFarEachMoveWent) {
  Input::PointerDown({200, 200});
  Input::PointerMove({205, 200});
  Input::PointerMove({230, 200});
  Input::PointerMove({260, 210});
  Input::PointerUp({260, 210});
  Frame();
  // The indices below follow the order of events: enter, down, init, begin, drag, drag, up, end,
  // exit.
  ASSERT_EQ(recorder->received.size(), 9u);
  const PointerEventData& begin = recorder->received[3];
  EXPECT_FALSE(begin.dragging) << "dragging is set once the begin handlers have run";
  EXPECT_EQ(begin.pressPosition, glm::vec2(200, 200));
  EXPECT_EQ(begin.position, glm::vec2(230, 200));
  // The delta is counted from the previous move at (205,200), not from the press, although that
  // move started no drag.
  EXPECT_EQ(begin.delta, glm::vec2(25, 0));
  const PointerEventData& secondDrag = recorder->received[5];
  EXPECT_TRUE(secondDrag.dragging);
  EXPECT_EQ(secondDrag.pressPosition, glm::vec2(200, 200));
  // From (230,200) to (260,210).
  EXPECT_EQ(secondDrag.delta, glm::vec2(30, 10));
  EXPECT_FALSE(secondDrag.eligibleForClick);
  const PointerEventData& end = recorder->received[7];
  EXPECT_EQ(end.position, glm::vec2(260, 210));
  EXPECT_EQ(end.pointerDrag.Get(), area->GetGameObject());
  EXPECT_EQ(end.pointerCurrentRaycast.gameObject.Get(), area->GetGameObject());
}

TEST_F(DragTest, AMoveWithinTheThresholdIsStillAClick) {
  Input::PointerDown({200, 200});
  // The distance is sqrt(7 * 7 + 5 * 5), about 8.6 px, which stays below the threshold even though
  // the two axes add up to 12.
  Input::PointerMove({207, 205});
  Input::PointerUp({207, 205});
  Frame();
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:init", "A:up", "A:click", "A:exit"}));
}

// One press, move and release: move is the offset from the press, eager picks the handler that
// switches the threshold off, and drags says whether a drag should begin.
struct ThresholdCase {
  std::string name;
  int threshold;
  bool eager;
  glm::vec2 move;
  bool drags;
};

// Distance is measured in a straight line, and reaching the threshold is enough: (6,8) is exactly
// 10 px long and starts a drag, while 9 px does not.
TEST_F(DragTest, TheThresholdDecidesWhenADragBegins) {
  const std::vector<ThresholdCase> cases = {
      {"default threshold, 9 px", EventSystem::kDefaultDragThreshold, false, {9, 0}, false},
      {"default threshold, 10 px", EventSystem::kDefaultDragThreshold, false, {6, 8}, true},
      {"no threshold, 1 px", 0, false, {1, 0}, true},
      {"50 px threshold, 30 px", 50, false, {30, 0}, false},
      {"the handler drops the threshold", 50, true, {1, 0}, true},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    Log dragLog;
    auto* zone = MakeImage("Zone", Under(canvas), {700, 700}, {300, 300});
    if (c.eager) {
      zone->GetGameObject()->AddComponent<EagerDrag>("Z", &dragLog);
    } else {
      zone->GetGameObject()->AddComponent<DragRecorder>("Z", &dragLog);
    }
    events->SetPixelDragThreshold(c.threshold);
    Input::PointerDown({800, 800});
    Input::PointerMove(glm::vec2(800, 800) + c.move);
    Input::PointerUp(glm::vec2(800, 800) + c.move);
    Frame();
    const bool began = std::find(dragLog.begin(), dragLog.end(), "Z:begin") != dragLog.end();
    EXPECT_EQ(began, c.drags);
    // End must be paired with begin, so a press that never became a drag gets no end event.
    EXPECT_EQ(std::find(dragLog.begin(), dragLog.end(), "Z:end") != dragLog.end(), c.drags);
    // Each case builds its zone at the same place, so the old one has to go at once or two would
    // overlap under the pointer.
    engine::DestroyImmediate(zone->GetGameObject());
  }
}

TEST_F(DragTest, ADragStartedOnAButtonGoesToTheAreaAroundItAndCancelsTheClick) {
  Log drags;
  auto* aim = MakeImage("Aim", Under(canvas), {0, 700}, {1080, 800});
  aim->GetGameObject()->AddComponent<DragRecorder>("Aim", &drags);
  // The position is relative to Aim, so the button covers (100,800) to (300,900) and the press at
  // (150,850) lands on it.
  Button* button = MakeButton("Button", aim->GetTransform(), {100, 100}, {200, 100});
  int clicks = 0;
  CountClicks(button, &clicks);
  Log presses;
  button->GetGameObject()->AddComponent<PressRecorder>("Button", &presses);

  Input::PointerDown({150, 850});
  Frame();
  EXPECT_EQ(drags, (Log{"Aim:init"})) << "the drag handler is the area above the button";
  EXPECT_EQ(presses, (Log{"Button:down"}));

  // 50 px is past the threshold, but the pointer is still over the button, so it is the drag and
  // not leaving the button that causes the early release.
  Input::PointerMove({200, 850});
  Frame();
  EXPECT_EQ(drags, (Log{"Aim:init", "Aim:begin", "Aim:drag"}));
  EXPECT_EQ(presses, (Log{"Button:down", "Button:up"})) << "the button lets go as soon as the drag begins";

  // The release is at a new position with no move before it, which adds one more drag event ahead
  // of the end. The pointer is over the button again, yet the click stays cancelled.
  Input::PointerUp({160, 850});
  Frame();
  EXPECT_EQ(drags, (Log{"Aim:init", "Aim:begin", "Aim:drag", "Aim:drag", "Aim:end"}));
  EXPECT_EQ(presses, (Log{"Button:down", "Button:up"}));
  EXPECT_EQ(clicks, 0);
}

// A cancel area drawn over part of the aim area, as the game has it.
class CancelArea : public engine::Behaviour {};

TEST_F(DragTest, TheDragGoesOnOverWhateverIsUnderThePointerAndTheDataSaysWhatItIs) {
  Log drags;
  auto* aim = MakeImage("Aim", Under(canvas), {0, 700}, {1080, 800});
  auto* dragger = aim->GetGameObject()->AddComponent<DragRecorder>("Aim", &drags);
  // Created after Aim under the same canvas, so it lies on top. It covers (800,1300) to
  // (1000,1500), which takes in the release point (900,1400).
  auto* cancel = MakeImage("Cancel", Under(canvas), {800, 1300}, {200, 200});
  cancel->GetGameObject()->AddComponent<CancelArea>();

  // Looks through all hovered objects, not just the topmost. The references are tested before use
  // because a hovered object may have been destroyed.
  auto overCancel = [&](const PointerEventData& d) {
    return std::any_of(d.hovered.begin(), d.hovered.end(),
                       [](const engine::Ref<GameObject>& h) { return h && h->GetComponent<CancelArea>() != nullptr; });
  };

  Input::PointerDown({500, 900});
  Input::PointerMove({600, 1000});
  Input::PointerMove({900, 1400});
  Input::PointerUp({900, 1400});
  Frame();
  EXPECT_EQ(drags, (Log{"Aim:init", "Aim:begin", "Aim:drag", "Aim:drag", "Aim:end"}));
  ASSERT_EQ(dragger->received.size(), 5u);
  // Index 2 is the drag at (600,1000), 3 is the drag at (900,1400), and 4 is the end.
  EXPECT_FALSE(overCancel(dragger->received[2]));
  EXPECT_TRUE(overCancel(dragger->received[3])) << "the finger moved onto the cancel area";
  EXPECT_EQ(dragger->received[3].pointerCurrentRaycast.gameObject.Get(), cancel->GetGameObject());
  EXPECT_TRUE(overCancel(dragger->received[4])) << "and was lifted there";
}

TEST_F(DragTest, DestroyingTheDraggedObjectMidDragEndsTheGestureQuietly) {
  Input::PointerDown({200, 200});
  Input::PointerMove({300, 200});
  Frame();
  ASSERT_TRUE(Has("A:begin"));
  // The recorder dies with the object, so from here on only log may be read, which belongs to the
  // fixture.
  engine::DestroyImmediate(area->GetGameObject());
  Input::PointerMove({350, 200});
  Input::PointerUp({350, 200});
  Frame();
  // No up, end or exit follows, because the object that would receive them is gone.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:init", "A:begin", "A:drag"}));
  ASSERT_NE(events->GetPointerEventData(0), nullptr);
  EXPECT_FALSE(events->GetPointerEventData(0)->dragging);
}

// Disables the event system from inside its own delivery and counts the drag events that still
// arrive.
class SwitchOffOnDrag : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  explicit SwitchOffOnDrag(EventSystem* events) : events(events) {}
  void OnBeginDrag(PointerEventData&) override { events->SetEnabled(false); }
  void OnDrag(PointerEventData&) override { ++drags; }
  EventSystem* events;
  int drags = 0;
};

TEST_F(DragTest, AnEventSystemSwitchedOffByAHandlerFinishesTheEventAndStops) {
  auto* zone = MakeImage("Zone", Under(canvas), {700, 700}, {300, 300});
  auto* switcher = zone->GetGameObject()->AddComponent<SwitchOffOnDrag>(events);
  Input::PointerDown({800, 800});
  Input::PointerMove({850, 800});
  Input::PointerMove({900, 800});
  Frame();
  // The move to (850,800) brings begin and its drag even though the begin handler disabled the
  // system. The move to (900,800), already queued for the same frame, is not delivered.
  EXPECT_EQ(switcher->drags, 1) << "the move that began the drag is finished";
  EXPECT_EQ(events->GetPointerEventData(0), nullptr) << "the pointers are dropped once delivery ends";
}

}  // namespace
}  // namespace uitest
