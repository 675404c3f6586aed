// Pointer presses and releases at screen positions, as a player's finger makes them, reaching the
// widget drawn under them.

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/rect.h"
#include "tests/platform/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

using engine::CanvasGroup;
using engine::GraphicRaycaster;
using engine::RenderMode;

// The button covers 100 to 300 across and 100 to 200 up on the screen, and tests place their taps
// and covers by these bounds. The canvas and the event system are made first: the one to hold the
// button, the other to carry queued input to it.
class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    events = MakeEventSystem();
    button = MakeButton("Button", Under(canvas), {100, 100}, {200, 100});
    // The counter is handed over by address, so a test may set it back to zero and go on counting
    // with the same button.
    CountClicks(button, &clicks);
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

// One input at a screen position. There is a separate kind for pressing the right button but not
// for releasing it, since the release call used here names no button.
struct Step {
  enum Kind { Down, Move, Up, RightDown } kind;
  glm::vec2 at;
};

struct GestureCase {
  std::string name;
  std::vector<Step> steps;
  int clicks;
};

// What decides is the widget under the press and under the release. Leaving in between does no
// harm if the finger comes back, and a long slide within the button still clicks because nothing
// there takes drags. The lower and left edges belong to the button, the upper and right ones do
// not.
TEST_F(PointerTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  const std::vector<GestureCase> cases = {
      {"tap inside", {{Step::Down, {150, 150}}, {Step::Up, {150, 150}}}, 1},
      {"tap on the lower-left edge", {{Step::Down, {100, 100}}, {Step::Up, {100, 100}}}, 1},
      {"tap just past the upper-right edge", {{Step::Down, {300, 200}}, {Step::Up, {300, 200}}}, 0},
      {"tap beside it", {{Step::Down, {600, 600}}, {Step::Up, {600, 600}}}, 0},
      {"press, leave, release outside", {{Step::Down, {150, 150}}, {Step::Move, {600, 600}}, {Step::Up, {600, 600}}}, 0},
      {"press outside, release on it", {{Step::Down, {600, 600}}, {Step::Up, {150, 150}}}, 0},
      {"press, leave, come back, release", {{Step::Down, {150, 150}}, {Step::Move, {600, 600}}, {Step::Up, {160, 150}}}, 1},
      {"slide across it (nothing drags)", {{Step::Down, {110, 110}}, {Step::Move, {280, 180}}, {Step::Up, {280, 180}}}, 1},
      {"secondary button", {{Step::RightDown, {150, 150}}, {Step::Up, {150, 150}}}, 0},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same button serves all the cases, so the count starts afresh. Each gesture ends with a
    // release and leaves no finger down for the next one.
    clicks = 0;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Down:
          Input::PointerDown(s.at);
          break;
        case Step::RightDown:
          Input::PointerDown(s.at, engine::InputButton::Right);
          break;
        case Step::Move:
          Input::PointerMove(s.at);
          break;
        case Step::Up:
          Input::PointerUp(s.at);
          break;
      }
      // A frame after each step makes the system handle it before the next one is queued. The test
      // below does the same without frames in between.
      Frame();
    }
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(PointerTest, AGestureInsideOneFrameActsLikeOneSpreadOverFrames) {
  // Two gestures in one queue: the first is released outside and must not click, the second is a
  // plain tap. A count of exactly 1 shows the inputs are played in order, not merged into the last
  // position.
  Input::PointerDown({150, 150});
  Input::PointerMove({600, 600});
  Input::PointerUp({600, 600});
  Input::PointerDown({150, 150});
  Input::PointerUp({150, 150});
  EXPECT_EQ(clicks, 0) << "nothing happens before the frame";
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Input::PendingPointerInputCount(), 0);
}

// The change is made to a fresh cover image, with the button at hand for cases that need both. The
// count is 0 when the cover takes the tap and 1 when the button gets it.
struct CoverCase {
  std::string name;
  std::function<void(Image* cover, Button* button)> arrange;
  int clicks;
};

// What blocks is being drawn on top as a raycast target, not being visible: a colour or group
// alpha of zero still blocks. A cover made a child of the button is hit itself, but the click
// climbs to the button above it.
TEST_F(PointerTest, AWidgetDrawnOverAButtonTakesItsClick) {
  const std::vector<CoverCase> cases = {
      {"an image drawn later covers it", [](Image*, Button*) {}, 0},
      {"a transparent image still covers it", [](Image* cover, Button*) { cover->SetColor({1, 1, 1, 0}); }, 0},
      {"a group faded to nothing still blocks",
       [](Image* cover, Button*) { cover->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); }, 0},
      {"an image that is no raycast target lets it through",
       [](Image* cover, Button*) { cover->SetRaycastTarget(false); }, 1},
      {"a group that does not block lets it through",
       [](Image* cover, Button*) { cover->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 1},
      {"a disabled non-blocking group blocks again",
       [](Image* cover, Button*) {
         // The group's setting counts only while the group is enabled. Once it is disabled the
         // image blocks as if there were no group.
         auto* group = cover->GetGameObject()->AddComponent<CanvasGroup>();
         group->SetBlocksRaycasts(false);
         group->SetEnabled(false);
       },
       0},
      {"a disabled image is not drawn", [](Image* cover, Button*) { cover->SetEnabled(false); }, 1},
      {"an inactive image is not drawn", [](Image* cover, Button*) { cover->GetGameObject()->SetActive(false); }, 1},
      {"a culled image is not drawn", [](Image* cover, Button*) { cover->canvasRenderer()->SetCull(true); }, 1},
      {"an image drawn earlier lies under it",
       [](Image* cover, Button*) { cover->GetTransform()->SetAsFirstSibling(); }, 1},
      {"a label on the button passes the click on to it",
       [](Image* cover, Button* b) { cover->GetTransform()->SetParent(b->GetTransform(), true); }, 1},
      {"an image turned away from the viewer is not hit",
       [](Image* cover, Button*) {
         // Turned about its own centre, so that it still spans the button.
         cover->rectTransform()->SetPivot({0.5f, 0.5f});
         // The image spans 50 to 350 both ways, so its middle is at 200. With the pivot moved
         // there, this position puts it back on the same spot, and the half turn leaves it over
         // the button with its back to the viewer.
         cover->rectTransform()->SetAnchoredPosition({200, 200});
         cover->GetTransform()->SetLocalRotation(engine::Euler(0, 180, 0));
       },
       1},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // A new cover for each case comes last among its siblings and is therefore drawn over the
    // button. It spans 50 to 350, well around the tap at (150, 150).
    Image* cover = MakeImage("Cover", Under(canvas), {50, 50}, {300, 300});
    c.arrange(cover, button);
    Tap({150, 150});
    EXPECT_EQ(clicks, c.clicks);
    // Also works for the case that hung the cover under the button, as it takes the cover alone
    // and leaves the button for the next case.
    engine::DestroyImmediate(cover->GetGameObject());
  }
}

// The panel is the button's parent, so a case can put a group on the button, above it, or on both.
struct InteractableCase {
  std::string name;
  std::function<void(Button* button, GameObject* panel)> arrange;
  int clicks;
};

TEST_F(PointerTest, AButtonThatIsNotInteractableDoesNotClick) {
  const std::vector<InteractableCase> cases = {
      {"interactable", [](Button*, GameObject*) {}, 1},
      {"its own flag off", [](Button* b, GameObject*) { b->SetInteractable(false); }, 0},
      {"a group on it", [](Button* b, GameObject*) { b->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0},
      {"a group above it", [](Button*, GameObject* p) { p->AddComponent<CanvasGroup>()->SetInteractable(false); }, 0},
      {"a disabled group above it",
       [](Button*, GameObject* p) {
         // A disabled group no longer passes its flag down, so the button clicks as if the group
         // were not there.
         auto* group = p->AddComponent<CanvasGroup>();
         group->SetInteractable(false);
         group->SetEnabled(false);
       },
       1},
      {"a group on it that ignores the one above",
       [](Button* b, GameObject* p) {
         // The parent's group says no, but the button's own group stops the search upwards, and
         // its own flag was left on.
         p->AddComponent<CanvasGroup>()->SetInteractable(false);
         b->GetGameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       1},
      {"the button component disabled", [](Button* b, GameObject*) { b->SetEnabled(false); }, 0},
  };
  for (const InteractableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new panel per case, because the groups the cases add would otherwise pile up on it.
    auto* panel = RectTransform::Create("Panel", Under(canvas));
    Place(panel, {0, 0}, {1080, 1920});
    Button* b = MakeButton("Inner", panel->GetTransform(), {500, 500}, {100, 100});
    // The counter lives for one pass of the loop, so the button that writes to it is destroyed
    // with its panel before the pass ends.
    int inner = 0;
    CountClicks(b, &inner);
    c.arrange(b, panel->GetGameObject());
    Tap({550, 550});
    EXPECT_EQ(inner, c.clicks);
    engine::DestroyImmediate(panel->GetGameObject());
  }
}

TEST_F(PointerTest, AButtonThatIsNotInteractableStillCoversTheOneUnderIt) {
  // Same place and size as the fixture's button and made later, so it lies on top.
  Button* over = MakeButton("Over", Under(canvas), {100, 100}, {200, 100});
  int overClicks = 0;
  CountClicks(over, &overClicks);
  over->SetInteractable(false);
  Tap({150, 150});
  // Both counts matter: the upper button refuses the click, and it does not hand it to the one
  // below.
  EXPECT_EQ(overClicks, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, TheCanvasDrawnOnTopTakesThePress) {
  // Three root canvases with a button each on the same spot.
  struct Layer {
    Canvas* canvas;
    int clicks = 0;
  };
  // Sized once and not grown again, since the buttons hold addresses of the counters inside and a
  // reallocation would leave them pointing at freed memory.
  std::vector<Layer> layers(3);
  for (int i = 0; i < 3; ++i) {
    layers[i].canvas = MakeCanvas("Layer" + std::to_string(i));
    Button* b = MakeButton("B", Under(layers[i].canvas), {500, 500}, {100, 100});
    CountClicks(b, &layers[i].clicks);
  }
  // Clears the counters, taps the shared spot and returns the counts in the order the canvases
  // were made, so one comparison shows both who was hit and who was not.
  auto tapAndSee = [&]() {
    for (Layer& l : layers) l.clicks = 0;
    Tap({550, 550});
    std::vector<int> got;
    for (Layer& l : layers) got.push_back(l.clicks);
    return got;
  };
  EXPECT_EQ(tapAndSee(), (std::vector<int>{0, 0, 1})) << "equal sorting: the latest canvas is on top";
  // The changes from here on add up; none is undone. Each takes the current winner out or puts
  // another in its place, so the expected counts depend on the order of these steps.
  layers[0].canvas->SetSortingOrder(5);
  EXPECT_EQ(tapAndSee(), (std::vector<int>{1, 0, 0})) << "the greater sorting order is on top";
  layers[0].canvas->SetEnabled(false);
  EXPECT_EQ(tapAndSee(), (std::vector<int>{0, 0, 1})) << "a disabled canvas draws nothing";
  layers[2].canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(tapAndSee(), (std::vector<int>{0, 1, 0})) << "a canvas without an enabled raycaster is not hit";
  // Canvas 0 is disabled, canvas 1 is now inactive and canvas 2 has lost its raycaster, so nobody
  // is left to be hit.
  layers[1].canvas->GetGameObject()->SetActive(false);
  EXPECT_EQ(tapAndSee(), (std::vector<int>{0, 0, 0})) << "the last canvas draws but is never hit";
}

TEST_F(PointerTest, ANestedCanvasDrawsInHierarchyOrderUnlessItSortsByItself) {
  // The nested canvas is the canvas's first child, so the button drawn after it is on top.
  auto* nestedObject = RectTransform::Create("Nested", Under(canvas));
  // Moved before the fixture's button, which sits on the same spot as the inner one and so covers
  // it in hierarchy order.
  nestedObject->GetTransform()->SetAsFirstSibling();
  auto* nested = nestedObject->GetGameObject()->AddComponent<Canvas>();
  Place(nestedObject, {0, 0}, {1080, 1920});
  Button* inner = MakeButton("Inner", nestedObject->GetTransform(), {100, 100}, {200, 100});
  int innerClicks = 0;
  CountClicks(inner, &innerClicks);

  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(innerClicks, 0);

  // With its own sorting the nested canvas is drawn over its parent. It still has no raycaster, so
  // the tap passes it by and reaches the fixture's button. The counts run on through the whole
  // test.
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(1);
  Tap({150, 150});
  EXPECT_EQ(innerClicks, 0) << "a nested canvas without a raycaster of its own is never hit";
  EXPECT_EQ(clicks, 2) << "and does not cover what it draws over";

  // The raycaster is the one thing changed since the last tap, so it alone accounts for the inner
  // button now being hit.
  nestedObject->GetGameObject()->AddComponent<GraphicRaycaster>();
  Tap({150, 150});
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(clicks, 2);

  // The sorting order of 1 is still set but no longer counts, and the button later in the
  // hierarchy is on top again.
  nested->SetOverrideSorting(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 3) << "back to hierarchy order";
  EXPECT_EQ(innerClicks, 1);
}

TEST_F(PointerTest, ACameraCanvasIsHitWhereItsCameraShowsItAndOverlaysCoverIt) {
  auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->GetTransform()->SetPositionAndRotation({0, 0, -10}, engine::Euler(0, 15, 0));
  // The camera shows on the right half of the screen, from x = 540, so a mix-up of screen and
  // viewport positions would move the button's hit area.
  camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  Canvas* world = MakeCanvas("CameraCanvas", 50);
  world->SetRenderMode(RenderMode::ScreenSpaceCamera);
  world->SetWorldCamera(camera);
  world->SetPlaneDistance(20);
  Button* far = MakeButton("Far", Under(world), {100, 200}, {100, 100});
  int farClicks = 0;
  CountClicks(far, &farClicks);

  // The tap positions are taken from the measured rectangle, as the canvas is seen through a
  // turned camera and not laid out in screen pixels.
  const engine::Rect screen = far->GetComponent<RectTransform>()->GetScreenRect();
  EXPECT_NEAR(screen.x, 540 + 100, 0.05f) << "the canvas starts where the camera's viewport does";
  const glm::vec2 centre = engine::RectCenter(screen);
  Tap(centre);
  EXPECT_EQ(farClicks, 1);
  // Two pixels left of the button's edge, a point that must miss. The count stays at 1.
  Tap({screen.x - 2, centre.y});
  EXPECT_EQ(farClicks, 1);

  // An overlay draws over every camera canvas, whatever their sorting orders.
  MakeImage("OverlayCover", Under(canvas), centre - glm::vec2(5), {10, 10});
  // The overlay image is 10 x 10 around this very point, so it takes the tap although it belongs
  // to another canvas.
  Tap(centre);
  EXPECT_EQ(farClicks, 1);
}

TEST_F(PointerTest, AWorldCanvasIsHitThroughTheMainCamera) {
  auto* camera = GameObject::Create("Main")->AddComponent<engine::Camera>();
  // The world canvas is given no camera of its own. It finds this one by its tag, which is why
  // taking the tag away below ends the hits.
  camera->GetGameObject()->SetTag("MainCamera");
  Canvas* world = MakeCanvas("WorldCanvas");
  world->SetRenderMode(RenderMode::WorldSpace);
  world->GetTransform()->SetPosition({0, 0, 10});
  // At a hundredth of a unit per canvas unit the sign comes out 1 x 1 in the world, 10 units in
  // front of the camera.
  world->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  // The button needs something drawn to be hit, so the image goes on the same object, here the
  // canvas itself.
  auto* sign = world->GetGameObject()->AddComponent<Image>();
  auto* signButton = world->GetGameObject()->AddComponent<Button>();
  int signClicks = 0;
  CountClicks(signButton, &signClicks);
  (void)sign;

  EXPECT_EQ(world->eventCamera(), camera);
  Tap({540, 960});
  EXPECT_EQ(signClicks, 1) << "the 1 x 1 sign sits in the middle of the view";
  Tap({100, 100});
  EXPECT_EQ(signClicks, 1);

  camera->GetGameObject()->SetTag("Untagged");
  Tap({540, 960});
  EXPECT_EQ(signClicks, 1) << "without a camera to see it through, a world canvas is not hit";
}

// The child covers 400 to 500 both ways and its parent 400 to 800, so (450, 450) is in both and
// (700, 700) in the parent alone. The recorders write their name and the event into one shared
// log, which fixes the order between the two objects.
TEST_F(PointerTest, EnterAndExitFollowTheFingerFromChildToParent) {
  Log log;
  auto* parent = MakeImage("Parent", Under(canvas), {400, 400}, {400, 400});
  parent->GetGameObject()->AddComponent<PointerRecorder>("P", &log);
  auto* child = MakeImage("Child", parent->GetTransform(), {0, 0}, {100, 100});
  child->GetGameObject()->AddComponent<PointerRecorder>("C", &log);

  Input::PointerMove({450, 450});
  Frame();
  EXPECT_EQ(log, (Log{"C:enter", "P:enter"})) << "entered from the object under the finger upwards";
  EXPECT_TRUE(events->IsPointerOverGameObject());
  log.clear();

  Input::PointerMove({460, 460});
  Frame();
  EXPECT_TRUE(log.empty()) << "moving within the same object enters nothing new";

  Input::PointerMove({700, 700});
  Frame();
  EXPECT_EQ(log, (Log{"C:exit"})) << "still over the parent";
  log.clear();

  // No move comes first, so the press itself has to bring the enter. The parent gets none, as the
  // finger never left it. Press and click go to the child and stop there, while the exits at the
  // end go to both.
  Input::PointerDown({450, 450});
  Input::PointerUp({450, 450});
  Frame();
  EXPECT_EQ(log, (Log{"C:enter", "C:down", "C:init", "C:up", "C:click", "C:exit", "P:exit"}))
      << "a lifted finger is over nothing";
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

// The icon has no handlers and is what gets hit, so the events climb to the card. The event data
// must still name the icon, so that a handler can tell which part of it was touched.
TEST_F(PointerTest, PressesAndDragsReachTheNearestAncestorThatTakesThem) {
  Log log;
  auto* card = MakeImage("Card", Under(canvas), {400, 400}, {400, 400});
  card->GetGameObject()->AddComponent<PointerRecorder>("Card", &log);
  auto* icon = MakeImage("Icon", card->GetTransform(), {10, 10}, {50, 50});

  Tap({420, 420});
  EXPECT_EQ(log, (Log{"Card:enter", "Card:down", "Card:init", "Card:up", "Card:click", "Card:exit"}));
  const auto* recorder = card->GetGameObject()->GetComponent<PointerRecorder>();
  // The log shows enter first and down second, so index 1 is the press. ASSERT stops the test
  // before the access if too little was recorded.
  ASSERT_GE(recorder->received.size(), 2u);
  const PointerEventData& down = recorder->received[1];
  EXPECT_EQ(down.pointerCurrentRaycast.gameObject.Get(), icon->GetGameObject()) << "the hit is the icon itself";
  EXPECT_EQ(down.pointerPressRaycast.gameObject.Get(), icon->GetGameObject());
  EXPECT_EQ(down.pointerCurrentRaycast.module.Get(), canvas->GetComponent<GraphicRaycaster>());
}

// A click handler that throws, to show that one failing component does not keep the event from the
// others on its object.
class ThrowingClick : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(PointerTest, AHandlerThatThrowsIsLoggedAndTheOthersStillGetTheEvent) {
  // Handlers run in the order of their components: the button from the set-up, then this one, then
  // the recorder. The thrower stands in the middle so that both sides of it are checked.
  button->GetGameObject()->AddComponent<ThrowingClick>();
  Log log;
  button->GetGameObject()->AddComponent<PointerRecorder>("Next", &log);
  engine::ScopedLogCapture capture;
  Tap({150, 150});
  EXPECT_EQ(clicks, 1) << "the button comes before the thrower";
  // Searched for and not compared as a whole, because the recorder also logs the other events of
  // the tap.
  EXPECT_NE(std::find(log.begin(), log.end(), "Next:click"), log.end()) << "the one after it too";
  EXPECT_EQ(capture.Count(engine::LogType::Error, "boom"), 1);
}

TEST_F(PointerTest, AButtonDestroyedWhilePressedGetsNothingMore) {
  Log log;
  auto* doomed = MakeImage("Doomed", Under(canvas), {500, 500}, {100, 100});
  doomed->GetGameObject()->AddComponent<PointerRecorder>("D", &log);
  Input::PointerDown({550, 550});
  Frame();
  // Destroyed at once and not at the end of the frame, so the object is gone before the move and
  // the release below are handled. The log is a local of the test and outlives the recorder that
  // writes to it.
  engine::DestroyImmediate(doomed->GetGameObject());
  Input::PointerMove({560, 560});
  Input::PointerUp({560, 560});
  Frame();
  // Nothing follows the press: no up, no click and no exit.
  EXPECT_EQ(log, (Log{"D:enter", "D:down", "D:init"}));
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

// The current system is kept as systems enable and go, not searched for each frame.
TEST_F(PointerTest, TheCurrentEventSystemFollowsObjectsSwitchedOffAndDestroyed) {
  // A second system does not push out the first, which stays current until it is switched off.
  EventSystem* second = MakeEventSystem();
  ASSERT_EQ(EventSystem::current(), events);
  events->GetGameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::current(), second);
  engine::Destroy(second->GetGameObject());
  Frame();  // destruction is deferred to the end of the frame
  EXPECT_EQ(EventSystem::current(), nullptr);
  // Switching the object back on must make its system current again, although there was none in
  // between. The tap afterwards shows that it really handles input.
  events->GetGameObject()->SetActive(true);
  EXPECT_EQ(EventSystem::current(), events);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, OnlyTheCurrentEventSystemTakesTheInputAndItWaitsForOne) {
  // With no system enabled the two inputs stay in the queue through the frame. They are neither
  // dropped nor delivered.
  events->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  Input::PointerDown({150, 150});
  Input::PointerUp({150, 150});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Input::PendingPointerInputCount(), 2) << "nobody took it";

  // The new system finds the waiting press and release and plays both in its first frame.
  EventSystem* second = MakeEventSystem();
  EXPECT_EQ(EventSystem::current(), second);
  Frame();
  EXPECT_EQ(clicks, 1) << "late, but delivered";

  events->SetEnabled(true);
  EXPECT_EQ(EventSystem::current(), events) << "the earlier one comes first";
  // Two systems are enabled now. A count of 3 would mean both had handled the tap.
  Tap({150, 150});
  EXPECT_EQ(clicks, 2) << "delivered once, not by both";
  // The tap used the default finger, 0, and its data is held by the system that was current.
  EXPECT_NE(events->GetPointerEventData(0), nullptr);
}

// The count is read from the last event recorded, so it covers whatever the tap ends with. It
// rises with quick taps on one button and starts again at 1 after a pause.
TEST_F(PointerTest, QuickTapsOnTheSameButtonCountUp) {
  Log log;
  auto* recorder = button->GetGameObject()->AddComponent<PointerRecorder>("B", &log);
  Tap({150, 150});
  Tap({150, 150});
  ASSERT_FALSE(recorder->received.empty());
  EXPECT_EQ(recorder->received.back().clickCount, 2);
  // Two frames of 0.2 put 0.4 between the taps, which is enough to end the series.
  player.SetManualDelta(0.2f);
  Frame(2);
  Tap({150, 150});
  EXPECT_EQ(recorder->received.back().clickCount, 1) << "too long after the last one";
}

// Each finger has its own press, so lifting finger 1 clicks its button while finger 0 stays down
// on the other. Mixing the two up would click the wrong button or none.
TEST_F(PointerTest, FingersAreTrackedApart) {
  Button* other = MakeButton("Other", Under(canvas), {600, 600}, {100, 100});
  int otherClicks = 0;
  CountClicks(other, &otherClicks);
  Input::PointerDown({150, 150}, engine::InputButton::Left, 0);
  Input::PointerDown({650, 650}, engine::InputButton::Left, 1);
  Frame();
  Input::PointerUp({650, 650}, 1);
  Frame();
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks, 0);
  // The finger still held is over its button; the lifted one is over nothing, even though it was
  // released on a button.
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_FALSE(events->IsPointerOverGameObject(1));
  Input::PointerUp({150, 150}, 0);
  Frame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
