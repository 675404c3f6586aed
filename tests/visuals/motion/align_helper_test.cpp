/*
 * Lays five children out in a grid with AlignHelper and compares their local positions. The
 * fixture sets three columns, 2 units apart, and rows that step down by 1.5; a test adjusts these
 * fields and calls RefreshPosition to apply them.
 */
#include "visuals/motion/align_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"

namespace {

using zindle::visuals::AlignHelper;

class AlignHelperTest : public testing::Test {
 protected:
  AlignHelperTest() {
    engine::GameObject* go = engine::GameObject::Create("grid");
    align = go->AddComponent<AlignHelper>();
    for (int i = 0; i < 5; ++i) children.push_back(engine::GameObject::Create("item", go->GetTransform())->GetTransform());
    align->_Enabled = true;
    align->_ItemsWidth = 3;
    align->_SpaceWidth = 2.0f;
    align->_SpaceHeight = -1.5f;
  }
  std::vector<glm::vec3> Positions() const {
    std::vector<glm::vec3> out;
    for (auto* t : children) out.push_back(t->localPosition());
    return out;
  }

  engine::Player player;
  AlignHelper* align = nullptr;
  std::vector<engine::Transform*> children;
};

TEST_F(AlignHelperTest, CentredRowsSitOnTheStart) {
  // Centring uses the full width: (3 - 1) * 2 / 2 = 2 to the left. The short second row starts at
  // -2 as well instead of being centred on its own.
  align->_CenterX = true;
  align->RefreshPosition();
  EXPECT_EQ(Positions(), (std::vector<glm::vec3>{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-2, -1.5f, 0}, {0, -1.5f, 0}}));
}

TEST_F(AlignHelperTest, WithoutCentringRowsStartAtTheStartPoint) {
  align->_StartX = 1.0f;
  align->_StartY = 4.0f;
  align->RefreshPosition();
  EXPECT_EQ(Positions(), (std::vector<glm::vec3>{{1, 4, 0}, {3, 4, 0}, {5, 4, 0}, {1, 2.5f, 0}, {3, 2.5f, 0}}));
}

TEST_F(AlignHelperTest, IgnoredChildrenStayAndInactiveOnesAreLaidOut) {
  children[0]->SetLocalPosition({9, 9, 9});
  align->_IgnoreListTransforms = {children[0]};
  children[1]->GetGameObject()->SetActive(false);
  align->RefreshPosition();
  EXPECT_EQ(children[0]->localPosition(), glm::vec3(9, 9, 9));
  EXPECT_EQ(children[1]->localPosition(), glm::vec3(0, 0, 0));
  // An ignored child uses up no cell, so child 4 is fourth in line: column 0 of row 1.
  EXPECT_EQ(children[4]->localPosition(), glm::vec3(0, -1.5f, 0));
  EXPECT_EQ(AlignHelper::IndexOf(align->_IgnoreListTransforms, children[1]), -1);
}

TEST_F(AlignHelperTest, AWidthBelowOneIsOneColumnAndDisabledDoesNothing) {
  // Zero counts as one column, so child 4 lands in row 4 at 4 * -1.5 = -6.
  align->_ItemsWidth = 0;
  align->_CenterX = true;
  align->RefreshPosition();
  EXPECT_EQ(children[4]->localPosition(), glm::vec3(0, -6, 0));
  align->_Enabled = false;
  // Were the helper still enabled, this would move child 4 to y = 4.
  align->_SpaceHeight = 1.0f;
  align->RefreshPosition();
  EXPECT_EQ(children[4]->localPosition(), glm::vec3(0, -6, 0));
}

}  // namespace
