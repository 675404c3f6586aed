/*
 * Moves an object along marker points with PointsMove and checks its position and the direction
 * changes it reports. A point counts as reached within one unit, so the mover can turn or stop
 * short of it. A change is the difference between two points of the route, not a direction from
 * where the mover stands. With a delta of 0.5 seconds the fixture's speed of 4 gives 2 units a
 * frame.
 */
#include "visuals/motion/points_move.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"

namespace {

using zindle::visuals::PointsMove;

class PointsMoveTest : public testing::Test {
 protected:
  PointsMoveTest() { player.SetManualDelta(0.5f); }

  PointsMove* Make(const std::vector<glm::vec3>& points, bool firstSet, bool loop, int start = 0) {
    engine::GameObject* go = engine::GameObject::Create("mover");
    go->SetActive(false);
    auto* m = go->AddComponent<PointsMove>();
    // The route is made of separate marker objects, added in the order in which they are to be
    // visited.
    for (const glm::vec3& p : points) {
      engine::GameObject* marker = engine::GameObject::Create("point");
      marker->GetTransform()->SetPosition(p);
      m->_Positions.emplace_back(marker);
    }
    m->_FistPositionSet = firstSet;
    m->_Loop = loop;
    m->_Speed = 4.0f;  // 2 units a frame
    m->_IndexStart = start;
    m->DIRECTION_CHANGE.Add(engine::Delegate<void(PointsMove*, glm::vec3)>(
        this, 1, [this](PointsMove*, glm::vec3 change) { changes.push_back(change); }));
    go->SetActive(true);
    return m;
  }

  engine::Player player;
  std::vector<glm::vec3> changes;
};

TEST_F(PointsMoveTest, ARouteWithTheFirstPositionSetGivesOneZeroChangeThenRuns) {
  PointsMove* m = Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, false);
  m->_Speed = 4.8f;  // 2.4 units a frame
  EXPECT_EQ(m->GetTransform()->position(), glm::vec3(0, 0, 0));
  player.RunFrames(4);  // at 9.6: within a unit of point 1, which is targeted once more
  EXPECT_EQ(changes, (std::vector<glm::vec3>{{0, 0, 0}}));
  // From point 1 at (10, 0, 0) to point 2 at (10, 10, 0) the change is (0, 10, 0), although the
  // mover is at x = 9.6.
  player.Step();
  EXPECT_EQ(changes, (std::vector<glm::vec3>{{0, 0, 0}, {0, 10, 0}}));
  player.RunFrames(4);
  // It stops within a unit of the last point, not on it.
  EXPECT_TRUE(m->m_Finished);
  EXPECT_NEAR(m->GetTransform()->position().y, 9.6f, 1e-4f);
  player.RunFrames(3);
  EXPECT_NEAR(m->GetTransform()->position().y, 9.6f, 1e-4f);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(PointsMoveTest, ALoopGoesBackToTheFirstPointWithoutFurtherZeroChanges) {
  Make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, true);
  player.RunFrames(40);
  ASSERT_GE(changes.size(), 5u);
  EXPECT_EQ(changes[0], glm::vec3(0, 0, 0));
  EXPECT_EQ(changes[1], glm::vec3(0, 10, 0));
  // The wrap from the last point to the first: (0, 0, 0) - (10, 10, 0).
  EXPECT_EQ(changes[2], glm::vec3(-10, -10, 0));
  EXPECT_EQ(changes[3], glm::vec3(10, 0, 0));
  // Starts at 1 because the first change is the zero one that comes from setting the first
  // position.
  for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_NE(changes[i], glm::vec3(0)) << i;
}

TEST_F(PointsMoveTest, ClosePointsArePassedOnePerFrame) {
  // All four points lie within a unit of the start, yet a frame passes just one: three frames,
  // three changes.
  Make({{0, 0, 0}, {0.2f, 0, 0}, {0.4f, 0, 0}, {0.6f, 0, 0}}, false, false);
  player.RunFrames(3);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(PointsMoveTest, AStartIndexOutOfRangeLeavesTheMoverStill) {
  PointsMove* m = Make({{5, 0, 0}}, true, false, 3);
  player.RunFrames(3);
  EXPECT_TRUE(m->m_Finished);
  EXPECT_EQ(m->GetTransform()->position(), glm::vec3(0));
  // The first position needs a point after the start: with one point the object is not placed.
  PointsMove* single = Make({{5, 0, 0}}, true, false, 0);
  EXPECT_FALSE(single->m_Finished);
  EXPECT_EQ(single->GetTransform()->position(), glm::vec3(0));
}

TEST_F(PointsMoveTest, ALoopWithoutPointsDoesNothing) {
  PointsMove* m = Make({}, false, true);
  player.RunFrames(2);
  EXPECT_EQ(m->GetTransform()->position(), glm::vec3(0));
  EXPECT_TRUE(changes.empty());
}

}  // namespace
