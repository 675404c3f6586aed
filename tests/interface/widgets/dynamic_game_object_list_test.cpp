/*
 * Exercises a list that makes its rows from a template on demand and keeps them for reuse. Reading
 * an index or activating with creation allowed adds the rows that are lacking, while the other
 * calls only switch existing rows on or off. The fixture compares the list's own count with the
 * number of children under the container, so a row the list lost track of shows up as a
 * difference.
 */
#include "interface/widgets/dynamic_game_object_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/resources.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::DynamicGameObjectList;

// Counts its own wake-ups, so a test can see that an instance was woken exactly once.
class Row : public engine::Behaviour {
 public:
  int woken = 0;
  void Awake() override { ++woken; }
};

class DynamicListTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    rowTemplate = engine::Resources::RegisterTemplate("Widgets/Row", [](engine::GameObject& root) { root.AddComponent<Row>(); });
    // A template without a Row, for the failure case.
    bare = engine::Resources::RegisterTemplate("Widgets/Bare", [](engine::GameObject&) {});
    container = engine::GameObject::Create("rows")->GetTransform();
    list.Prefab = rowTemplate;
    list.ParentTransform = container;
  }

  int ChildCount() const { return static_cast<int>(container->ChildCount()); }
  // Stops at the list's count, so reading by index here creates nothing. It dereferences each item
  // and must not be used once a row has been destroyed.
  int ActiveCount() {
    int n = 0;
    for (int i = 0; i < list.Count(); ++i) n += list[i]->GetGameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  engine::Template* rowTemplate = nullptr;
  engine::Template* bare = nullptr;
  engine::Transform* container = nullptr;
  DynamicGameObjectList<Row> list;
};

// Index 5 needs six rows, so a single read on an unused list makes them in one go.
TEST_F(DynamicListTest, ReadingAnItemMakesEveryItemUpToItUnderTheParent) {
  EXPECT_FALSE(list.Controllers.has_value());
  Row* sixth = list.GetObjectAt(5);
  ASSERT_NE(sixth, nullptr);
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(ChildCount(), 6);
  EXPECT_EQ(sixth->GetTransform()->parent(), container);
  EXPECT_EQ(sixth->woken, 1);
  // Reading again makes nothing new.
  EXPECT_EQ(list[5], sixth);
  EXPECT_EQ(list[2], list.GetObjectAt(2));
  EXPECT_EQ(ChildCount(), 6);
}

TEST_F(DynamicListTest, ANegativeIndexIsNullAndMakesNothing) {
  EXPECT_EQ(list.GetObjectAt(-1), nullptr);
  EXPECT_EQ(ChildCount(), 0);
}

// Starts from two rows. Asking for 3 without creation activates just those 2; asking for 4 with
// creation adds 2 more. DeactivateRest(1) then keeps index 0 alone.
TEST_F(DynamicListTest, ActivatingTheFirstItemsMakesThemOnlyWhenAsked) {
  list.GetObjectAt(1);
  list.DeactivateAll();

  list.ActivateFirstXItems(3, false);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(ActiveCount(), 2);

  list.ActivateFirstXItems(4, true);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(ActiveCount(), 4);

  list.DeactivateRest(1);
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_TRUE(list[0]->GetGameObject()->activeSelf());

  // Zero and negative counts must neither create rows nor fail: the four rows remain, and none is
  // active after these calls.
  list.ActivateFirstXItems(0, true);
  list.ActivateFirstXItems(-2, true);
  list.DeactivateRest(-3);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(DynamicListTest, OperationsOnAListNeverUsedMakeNothing) {
  list.DeactivateAll();
  list.ActivateFirstXItems(3, false);
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(DynamicListTest, ATemplateWithoutTheComponentFailsAndLeavesNoObjectBehind) {
  DynamicGameObjectList<Row> wrong;
  wrong.Prefab = bare;
  wrong.ParentTransform = container;
  EXPECT_THROW(wrong.GetObjectAt(0), zindle::MissingComponentException);
  // The frame lets a deferred destruction of the rejected instance take effect before the children
  // are counted.
  Frames(1);
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(wrong.Count(), 0);
}

// The three rows remain the container's children, so whoever owns the container still has to clean
// them up.
TEST_F(DynamicListTest, DisposingForgetsTheListButLeavesTheInstances) {
  list.ActivateFirstXItems(3, true);
  list.Dispose();
  EXPECT_FALSE(list.Prefab);
  EXPECT_FALSE(list.ParentTransform);
  EXPECT_FALSE(list.Controllers.has_value());
  EXPECT_EQ(ChildCount(), 3);
}

// The destroyed row keeps its slot and is not made again. Index 2 therefore still means the third
// row, and the bulk calls have to step over the gap at index 1.
TEST_F(DynamicListTest, AnItemDestroyedElsewhereReadsAsNullAndIsSkipped) {
  list.ActivateFirstXItems(3, true);
  engine::DestroyImmediate(list[1]->GetGameObject());
  EXPECT_EQ(list[1], nullptr);
  list.DeactivateAll();
  list.ActivateFirstXItems(3, false);
  EXPECT_TRUE(list[0]->GetGameObject()->activeSelf());
  EXPECT_TRUE(list[2]->GetGameObject()->activeSelf());
}

}  // namespace
