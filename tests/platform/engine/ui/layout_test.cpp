// Rectangles laid out in their parents, canvases fitted to the screen and to cameras.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/rect.h"
#include "tests/platform/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

using engine::Camera;
using engine::Rect;
using engine::RenderMode;

// Layout values come from short sums of floats, so a thousandth of a unit absorbs the rounding and
// still catches a wrong edge.
constexpr float kTolerance = 1e-3f;
// Camera projections go through float matrices; a hundredth of a pixel is plenty.
constexpr float kPixelTolerance = 1e-2f;

// The first argument picks the overload: callers cut a vec3 down to glm::vec2 when depth is of no
// interest. EXPECT_NEAR does not stop the test, so a failure in x still lets y be reported.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the corner and the size, not two corners, so a rectangle that is only shifted fails on
// x or y and not on its size.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A 400 x 300 panel centred on the screen (world centre 540, 960) in an overlay canvas.
class LayoutTest : public UiTest {
 protected:
  // The canvas comes first because the panel is created under its transform. The panel gets a size
  // but no anchors or pivot here, so tests that need others set them themselves.
  void SetUp() override {
    canvas = MakeCanvas();
    panel = RectTransform::Create("Panel", canvas->GetTransform());
    panel->SetSizeDelta(glm::vec2(400.0f, 300.0f));
  }

  // Makes a child of the panel from the five values that define its layout. The anchored position
  // is written last, so the final word on where the child stands is the caller's and not a side
  // effect of the setters before it.
  RectTransform* Child(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size,
                       glm::vec2 anchored) {
    auto* rt = RectTransform::Create("Child", panel->GetTransform());
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchored);
    return rt;
  }

  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
};

// The first five vectors are the input and the rest is what must come out. The world bounds follow
// from the panel's centre: in the first case the left edge is 540 + 10 - 50 = 500 and the lower
// edge 960 + 20 - 25 = 955.
struct LayoutCase {
  std::string name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect rect;                 // in the child's own space
  glm::vec2 localPosition;   // in the panel's space
  glm::vec2 worldMin, worldMax;  // screen pixels, as the overlay canvas is in pixels
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  // The size is the anchor box plus the size delta: the stretched case gives 400 - 20 = 380 by 300
  // - 40 = 260. The anchored position counts from the point of the anchor box that the pivot
  // picks. In the last case the box runs from -100 to 100 across the panel and the pivot's x is 0,
  // so the child's pivot lands at x = -100 and the width is 200.
  const std::vector<LayoutCase> cases = {
      {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
       {-50, -25, 100, 50}, {10, 20}, {500, 955}, {600, 1005}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
       {-190, -130, 380, 260}, {0, 0}, {350, 830}, {730, 1090}},
      {"bottom-left corner, pivot on its corner", {0, 0}, {0, 0}, {0, 0}, {60, 40}, {5, 7},
       {0, 0, 60, 40}, {-195, -143}, {345, 817}, {405, 857}},
      {"top-right corner, pivot on its corner", {1, 1}, {1, 1}, {1, 1}, {60, 40}, {-5, -7},
       {-60, -40, 60, 40}, {195, 143}, {675, 1063}, {735, 1103}},
      {"stretched along the bottom edge", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 10},
       {-200, 0, 400, 30}, {0, -140}, {340, 820}, {740, 850}},
      {"partly stretched, pivot at top-left", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {0, 20}, {0, 0},
       {0, -20, 200, 20}, {-100, 0}, {440, 940}, {640, 960}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = Child(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
    ExpectRect(rt->rect(), c.rect);
    // The local position is that of the pivot, measured from the panel's pivot, which is its
    // centre. For the bottom-left case that is -200 + 5 = -195 and -150 + 7 = -143.
    ExpectVec(glm::vec2(rt->GetTransform()->localPosition()), c.localPosition);
    ExpectVec(rt->anchoredPosition(), c.anchoredPosition);
    // The corners run bottom-left, top-left, top-right, bottom-right. The checks below fix this
    // order, which other code may index by.
    const std::array<glm::vec3, 4> corners = rt->GetWorldCorners();
    ExpectVec(glm::vec2(corners[0]), c.worldMin);
    ExpectVec(glm::vec2(corners[1]), glm::vec2(c.worldMin.x, c.worldMax.y));
    ExpectVec(glm::vec2(corners[2]), c.worldMax);
    ExpectVec(glm::vec2(corners[3]), glm::vec2(c.worldMax.x, c.worldMin.y));
    // In an overlay canvas with no scale factor set, world units are pixels, so the screen
    // rectangle must match the world corners.
    ExpectRect(rt->GetScreenRect(), Rect{c.worldMin.x, c.worldMin.y, c.worldMax.x - c.worldMin.x,
                                         c.worldMax.y - c.worldMin.y});
    // Removed at once, so the next case starts with a panel that has no children.
    engine::DestroyImmediate(rt->GetGameObject());
  }
}

// Covers three ways of hanging on a parent: stretched over it, tied to its far corner, and tied to
// a corner of a child that is itself resized. The grandchild shows that a resize travels down more
// than one level.
TEST_F(LayoutTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
  RectTransform* stretched = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0});
  RectTransform* corner = Child({1, 1}, {1, 1}, {1, 1}, {60, 40}, {-5, -7});
  RectTransform* grandchild = RectTransform::Create("Grandchild", stretched->GetTransform());
  grandchild->SetAnchorMin({0, 0});
  grandchild->SetAnchorMax({0, 0});
  grandchild->SetPivot({0, 0});
  grandchild->SetSizeDelta({10, 10});
  grandchild->SetAnchoredPosition({3, 4});

  // From here on nothing is set on the children, so what changes below comes from the parent
  // alone.
  panel->SetSizeDelta({800, 600});

  // 800 - 20 = 780 and 600 - 40 = 560, centred on the pivot.
  ExpectRect(stretched->rect(), Rect{-390, -280, 780, 560});
  ExpectVec(stretched->anchoredPosition(), {0, 0});
  // The panel's top-right corner is now at (400, 300) from its centre, and the anchored position
  // (-5, -7) still counts from there. The local position changes while the anchored position
  // stays.
  ExpectVec(glm::vec2(corner->GetTransform()->localPosition()), {395, 293});
  ExpectVec(corner->anchoredPosition(), {-5, -7});
  // The grandchild keeps to the bottom-left corner of a parent that grew on both sides.
  ExpectVec(glm::vec2(grandchild->GetWorldCorners()[0]), {540 - 390 + 3, 960 - 280 + 4});
}

TEST_F(LayoutTest, APivotChangeKeepsTheAnchoredPositionAndMovesTheChildrenWithTheRectangle) {
  RectTransform* corner = Child({0, 0}, {0, 0}, {0, 0}, {60, 40}, {5, 7});
  // The pivot point stays at the screen centre, so the panel's area moves up and right by half its
  // size: it now runs from (540, 960) to (940, 1260). The child sits 5 and 7 inside the new
  // bottom-left corner.
  panel->SetPivot({0, 0});
  ExpectVec(panel->anchoredPosition(), {0, 0});
  ExpectRect(panel->rect(), Rect{0, 0, 400, 300});
  ExpectVec(glm::vec2(corner->GetWorldCorners()[0]), {545, 967});
}

// Local position and anchored position are two views of one value, apart by the anchor's place in
// the panel. Writing either must show in the other. Here the anchor is the bottom-right corner,
// (200, -150) from the panel's centre.
TEST_F(LayoutTest, TheTransformAndTheAnchoredPositionAreOneAndTheSame) {
  RectTransform* rt = Child({1, 0}, {1, 0}, {0.5f, 0.5f}, {50, 50}, {0, 0});
  rt->GetTransform()->SetLocalPosition({150, -100, 7});
  ExpectVec(rt->anchoredPosition(), {150 - 200, -100 + 150});
  ExpectVec(rt->anchoredPosition3D(), {-50, 50, 7});

  // The two-component setter leaves the depth alone: the 7 written through the transform must
  // survive. The rest is 200 - 10 = 190 and -150 + 20 = -130.
  rt->SetAnchoredPosition({-10, 20});
  ExpectVec(rt->GetTransform()->localPosition(), {190, -130, 7});

  // A world position is first taken into the panel's space, (60, -60), and then measured from the
  // anchor, which gives (-140, 90).
  rt->GetTransform()->SetPosition({600, 900, 7});
  ExpectVec(rt->anchoredPosition(), {600 - 540 - 200, 900 - 960 + 150});
}

// An offset is the distance from an anchor corner to the matching corner of the rectangle. Size
// delta is their difference: -30 - 10 = -40 and -40 - 20 = -60. Setting the upper offset must not
// disturb the lower one, hence both are read back afterwards.
TEST_F(LayoutTest, OffsetsMoveTheEdgesOfAStretchedRectangle) {
  RectTransform* rt = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectVec(rt->offsetMin(), {10, 20});
  ExpectVec(rt->offsetMax(), {-30, -40});
  ExpectVec(rt->sizeDelta(), {-40, -60});
  const std::array<glm::vec3, 4> corners = rt->GetWorldCorners();
  ExpectVec(glm::vec2(corners[0]), {540 - 200 + 10, 960 - 150 + 20});
  ExpectVec(glm::vec2(corners[2]), {540 + 200 - 30, 960 + 150 - 40});

  // The anchors stay stretched over the 400 wide panel, so a width of 100 has to be reached by a
  // size delta of 100 - 400 = -300.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100, kTolerance);
  EXPECT_NEAR(rt->sizeDelta().x, -300, kTolerance);
}

TEST_F(LayoutTest, WorldCornersFollowTheParentsRotationAndScale) {
  panel->GetTransform()->SetLocalRotation(engine::Euler(0, 0, 90));
  panel->GetTransform()->SetLocalScale({2, 2, 1});
  RectTransform* rt = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20});
  // The child's bottom-left corner (-40, -5) in the panel, turned a quarter to the left and doubled.
  const std::array<glm::vec3, 4> corners = rt->GetWorldCorners();
  // A quarter turn to the left takes (x, y) to (-y, x): (-40, -5) becomes (5, -40), doubled (10,
  // -80). The opposite corner (60, 45) becomes (-45, 60), doubled (-90, 120).
  ExpectVec(corners[0], {540 + 10, 960 - 80, 0});
  ExpectVec(corners[2], {540 - 90, 960 + 120, 0});
}

TEST_F(LayoutTest, AnOverlayCanvasCoversTheScreenAtItsScaleFactor) {
  // With two pixels to a canvas unit, the 1080 x 1920 screen is 540 x 960 units. The rectangle is
  // in units and the screen rectangle in pixels, so the first halves and the second stays.
  canvas->SetScaleFactor(2.0f);
  ExpectRect(canvas->GetComponent<RectTransform>()->rect(), Rect{-270, -480, 540, 960});
  ExpectRect(canvas->GetComponent<RectTransform>()->GetScreenRect(), Rect{0, 0, 1080, 1920});

  auto* badge = RectTransform::Create("Badge", canvas->GetTransform());
  badge->SetAnchorMin({1, 1});
  badge->SetAnchorMax({1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({100, 50});
  // Tied to the top-right corner, the badge of 100 x 50 units reaches 200 pixels to the left and
  // 100 down.
  ExpectRect(badge->GetScreenRect(), Rect{1080 - 200, 1920 - 100, 200, 100});
  // The panel keeps its size in canvas units, so it doubles on the screen.
  ExpectRect(panel->GetScreenRect(), Rect{540 - 400, 960 - 300, 800, 600});

  // The capture has to exist before the bad call to count its warning. A scale factor of zero is
  // refused: the old value stays and one warning is logged.
  engine::ScopedLogCapture log;
  canvas->SetScaleFactor(0.0f);
  EXPECT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[Canvas]"), 1);
}

TEST_F(LayoutTest, AScreenChangeReachesTheLayoutByTheEndOfTheFrame) {
  // The child's insets are split evenly by the centred pivot, 10 on the left and right and 20 at
  // the top and bottom, whatever size the screen takes. The panel is stretched over the canvas
  // next, so the screen size reaches the child through two levels.
  RectTransform* stretched = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0});
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});

  Screen::SetResolution(1920, 1080);
  Frame();
  ExpectRect(canvas->GetComponent<RectTransform>()->GetScreenRect(), Rect{0, 0, 1920, 1080});
  ExpectRect(stretched->GetScreenRect(), Rect{10, 20, 1900, 1040});

  Screen::SetResolution(800, 600);
  // The second way to get a new screen size into the layout: an explicit update, with no frame run
  // in between. 800 - 20 = 780 and 600 - 40 = 560.
  Canvas::ForceUpdateCanvases();
  ExpectRect(stretched->GetScreenRect(), Rect{10, 20, 780, 560});
}

TEST_F(LayoutTest, AnchorsTakenFromTheSafeAreaFitTheSafeArea) {
  const Rect safe{30, 100, 1020, 1720};
  Screen::SetSafeArea(safe);
  // Anchors are fractions of the parent, so pixel bounds are divided by the screen size. The upper
  // anchor is 1050 / 1080 across and 1820 / 1920 up.
  panel->SetAnchorMin({safe.x / 1080.0f, safe.y / 1920.0f});
  panel->SetAnchorMax({(safe.x + safe.width) / 1080.0f, (safe.y + safe.height) / 1920.0f});
  // With no size delta the rectangle is exactly the anchor box. The 400 x 300 from the set-up
  // would otherwise be added to it.
  panel->SetSizeDelta({0, 0});
  // The tolerance is wider because the bounds were divided into fractions and multiplied back in
  // floats.
  ExpectRect(panel->GetScreenRect(), safe, 0.05f);
}

TEST_F(LayoutTest, AWorldCanvasStaysWhereItsTransformPutsIt) {
  canvas->SetRenderMode(RenderMode::WorldSpace);
  auto* rt = canvas->GetComponent<RectTransform>();
  rt->SetSizeDelta({4, 2});
  canvas->GetTransform()->SetPosition({1, 2, 3});
  canvas->GetTransform()->SetLocalScale({1, 1, 1});
  // The frame gives the canvas update its chance to overwrite the values set above. In world space
  // it must leave position and size alone.
  Frame();
  ExpectVec(canvas->GetTransform()->position(), {1, 2, 3});
  ExpectRect(rt->rect(), Rect{-2, -1, 4, 2});
}

// The viewport is in fractions of the screen, so the right half is x 0.5 and width 0.5.
struct CameraCanvasCase {
  std::string name;
  bool orthographic;
  Rect viewport;
};

TEST_F(LayoutTest, ACameraCanvasFillsWhatItsCameraShows) {
  const std::vector<CameraCanvasCase> cases = {
      {"perspective, whole screen", false, {0, 0, 1, 1}},
      {"perspective, right half", false, {0.5f, 0, 0.5f, 1}},
      {"orthographic, a corner", true, {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const CameraCanvasCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Moved off the origin and turned about two axes, so a canvas that merely faces along the
    // world axes cannot pass.
    camera->GetTransform()->SetPositionAndRotation({2, 1, -5}, engine::Euler(10, 20, 0));
    camera->SetOrthographic(c.orthographic);
    camera->SetRect(c.viewport);
    auto* cameraCanvas = GameObject::Create("CameraCanvas")->AddComponent<Canvas>();
    cameraCanvas->SetPlaneDistance(12.0f);
    cameraCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    cameraCanvas->SetWorldCamera(camera);

    const Rect pixels = camera->pixelRect();
    auto* root = cameraCanvas->GetComponent<RectTransform>();
    // No scale factor is set on this canvas, so its size in units equals the camera's size in
    // pixels.
    ExpectVec(RectSize(root->rect()), {pixels.width, pixels.height});
    ExpectRect(root->GetScreenRect(), pixels, kPixelTolerance);
    // The z of a screen point is its depth in front of the camera, which must be the plane
    // distance set above.
    EXPECT_NEAR(camera->WorldToScreenPoint(root->GetTransform()->position()).z, 12.0f, kTolerance);

    // A quarter-size child at the canvas's top-left corner.
    auto* child = RectTransform::Create("Child", cameraCanvas->GetTransform());
    // The anchors alone give the child a quarter of each side, as its size delta is zero. In the
    // orthographic case the camera shows 324 x 768 pixels from (108, 384), so the child starts at
    // 384 + 576 = 960 and measures 81 x 192.
    child->SetAnchorMin({0, 0.75f});
    child->SetAnchorMax({0.25f, 1});
    child->SetSizeDelta({0, 0});
    ExpectRect(child->GetScreenRect(),
               Rect{pixels.x, pixels.y + pixels.height * 0.75f, pixels.width * 0.25f, pixels.height * 0.25f},
               kPixelTolerance);

    // The canvas goes with its camera.
    camera->GetTransform()->SetPosition({-3, 0, 2});
    // The canvas is measured after a frame, by which time it must have caught up with the moved
    // camera.
    Frame();
    ExpectRect(root->GetScreenRect(), pixels, kPixelTolerance);

    // The canvas goes before the camera it refers to, and neither is left over for the next case.
    engine::DestroyImmediate(cameraCanvas->GetGameObject());
    engine::DestroyImmediate(camera->GetGameObject());
  }
}

TEST_F(LayoutTest, ACameraCanvasWithoutCameraIsShownAsAnOverlay) {
  // The mode is set but no camera is given. The canvas then covers the whole screen and has no
  // event camera, so its points are read as plain pixels.
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  ExpectRect(canvas->GetComponent<RectTransform>()->GetScreenRect(), Rect{0, 0, 1080, 1920});
  EXPECT_EQ(canvas->eventCamera(), nullptr);
}

TEST_F(LayoutTest, ScreenPointsMapIntoTheRectanglesOwnSpace) {
  RectTransform* rt = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20});
  glm::vec2 local;
  // The child's pivot is at (550, 980) on the screen, so this point is (10, 5) from it. The camera
  // is null because an overlay canvas is already in pixels. ASSERT is used because the value in
  // local means nothing if the call fails.
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {560, 985}, nullptr, local));
  ExpectVec(local, {10, 5});
  EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 955}, nullptr))
      << "the lower edges are inside";
  EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {600, 980}, nullptr))
      << "the upper edges are outside";

  // A rectangle scaled to nothing holds no point.
  rt->GetTransform()->SetLocalScale({0, 0, 0});
  // The point is the pivot itself, the one place where the collapsed rectangle still is, so a
  // bounds check alone could take it for a hit.
  EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {550, 980}, nullptr));
}

// Which canvas is a root is asked every frame and kept between changes of the hierarchy: every
// change that moves a canvas above or away is seen at once.
TEST_F(LayoutTest, ACanvasKnowsItIsNestedThroughEveryChangeAboveIt) {
  auto* outer = GameObject::Create("Outer")->AddComponent<Canvas>();
  GameObject* middle = GameObject::Create("Middle", outer->GetTransform());
  auto* inner = GameObject::Create("Inner", middle->GetTransform())->AddComponent<Canvas>();
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), outer);

  // Moving the object between them takes the inner canvas out from under the outer one without
  // touching the inner canvas itself.
  middle->GetTransform()->SetParent(nullptr);
  EXPECT_TRUE(inner->isRootCanvas());
  // A canvas appearing on an existing ancestor must count too, though no parent has changed.
  auto* added = middle->AddComponent<Canvas>();
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), added);

  engine::DestroyImmediate(added);
  EXPECT_TRUE(inner->isRootCanvas());
  middle->GetTransform()->SetParent(outer->GetTransform());
  EXPECT_EQ(inner->rootCanvas(), outer);
  // Inactive canvases above still count.
  middle->SetActive(false);
  EXPECT_FALSE(inner->isRootCanvas());
  // This destroys the canvas component and not its object, so the middle and inner objects live on
  // beneath it.
  engine::DestroyImmediate(outer);
  EXPECT_TRUE(inner->isRootCanvas());
}

// The canvases and raycasters the event system asks for are the ones a walk over every object
// finds, in its order, through objects made, switched off, given a second canvas, and destroyed.
TEST_F(LayoutTest, TheKnownCanvasesAndRaycastersAreWhatAWalkOverEveryObjectFinds) {
  // Compares whole lists, order included, both with and without inactive objects.
  auto same = [] {
    for (bool inactive : {false, true}) {
      EXPECT_EQ(Canvas::All(inactive), engine::FindObjectsOfType<Canvas>(inactive)) << inactive;
      EXPECT_EQ(engine::BaseRaycaster::All(inactive), engine::FindObjectsOfType<engine::BaseRaycaster>(inactive)) << inactive;
    }
  };
  std::vector<GameObject*> objects;
  for (int i = 0; i < 5; ++i) {
    GameObject* go = GameObject::Create("Canvas" + std::to_string(i));
    go->AddComponent<Canvas>();
    // Canvases 0, 2 and 4 get a raycaster, so the two lists differ and cannot stand in for one
    // another.
    if (i % 2 == 0) go->AddComponent<engine::GraphicRaycaster>();
    objects.push_back(go);
  }
  // A nested canvas made later under the first one, and a plain object between them.
  GameObject::Create("Plain");
  GameObject* nested = GameObject::Create("Nested", objects[0]->GetTransform());
  nested->AddComponent<Canvas>();
  nested->AddComponent<engine::GraphicRaycaster>();
  same();
  objects[1]->SetActive(false);
  // This object holds the nested canvas, which goes inactive with its parent without being
  // switched off itself.
  objects[0]->SetActive(false);
  same();
  objects[0]->SetActive(true);
  const std::size_t before = Canvas::All(true).size();
  // Destroy is deferred, so the lists are compared twice: while the object is still waiting to go,
  // and after the frame that removes it.
  engine::Destroy(objects[2]);
  same();
  Frame();
  same();
  EXPECT_EQ(Canvas::All(true).size(), before - 1);
}

}  // namespace
}  // namespace uitest
