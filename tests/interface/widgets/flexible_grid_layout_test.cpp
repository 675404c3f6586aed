// The flexible grid: rows and columns per fit type, cells stretched to fill the rectangle with a
// gap between neighbours only, the three horizontal alignments of a partial row, no placement
// without children, and the component placing its active children.

#include "interface/widgets/flexible_grid_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

using zindle::FitType;
using zindle::FlexibleGridParameters;
using zindle::GridCell;
using zindle::LayoutFlexibleGrid;
using zindle::TextAnchor;

// Fills in a 10 x 10 cell size, which later shows whether a layout changed the size or kept it.
// Spacing, padding and the stretch flags stay at their defaults.
FlexibleGridParameters Params(FitType fit, int rows, int columns, TextAnchor alignment = TextAnchor::UpperLeft) {
  FlexibleGridParameters p;
  p.fitType = fit;
  p.rows = rows;
  p.columns = columns;
  p.childAlignment = alignment;
  p.cellWidth = 10.0f;
  p.cellHeight = 10.0f;
  return p;
}

// The wanted sizes follow from rounding up. Uniform takes the root for both sides: 5 gives 3 x 3
// and 10 gives 4 x 4. Width takes the root for columns and divides for rows: 5 children make 3
// columns and 2 rows. Height does the reverse. The fixed types divide by the given side: 10
// children in 4 columns need 3 rows, and 5 children in 2 rows need 3 columns.
TEST(FlexibleGridLayout, RowsAndColumnsFollowTheFitType) {
  struct Case {
    FitType fit;
    int rows, columns, children;
    int wantRows, wantColumns;
    bool expands;
  };
  const Case cases[] = {
      {FitType::Uniform, 0, 0, 5, 3, 3, true},       {FitType::Uniform, 0, 0, 9, 3, 3, true},
      {FitType::Uniform, 0, 0, 10, 4, 4, true},      {FitType::Width, 0, 0, 5, 2, 3, true},
      {FitType::Height, 0, 0, 7, 3, 3, true},        {FitType::FixedColumns, 0, 4, 10, 3, 4, false},
      {FitType::FixedRows, 2, 0, 5, 2, 3, false},    {FitType::FixedColumns, 0, 3, 1, 1, 3, false},
  };
  for (const Case& c : cases) {
    const auto result = LayoutFlexibleGrid(Params(c.fit, c.rows, c.columns), c.children, {300.0f, 300.0f});
    EXPECT_EQ(result.parameters.rows, c.wantRows) << static_cast<int>(c.fit) << " with " << c.children;
    EXPECT_EQ(result.parameters.columns, c.wantColumns) << static_cast<int>(c.fit) << " with " << c.children;
    // The root-based types turn horizontal stretching on themselves, while the fixed types leave
    // it as the caller set it.
    EXPECT_EQ(result.parameters.expandToFitX, c.expands);
    // There is one cell per child, not per grid slot: 5 children in a 3 x 3 grid give 5 cells.
    EXPECT_EQ(result.cells.size(), static_cast<std::size_t>(c.children));
  }
}

TEST(FlexibleGridLayout, StretchedCellsAndTheirGapsSpanTheRectangleForAnyColumnCount) {
  // Three columns of 300 with a gap of 10 and paddings of 5: 90 each.
  FlexibleGridParameters p = Params(FitType::FixedColumns, 0, 3);
  // Fixed columns do not stretch unless told to, so both flags are set by hand.
  p.expandToFitX = p.expandToFitY = true;
  p.spacing = {10.0f, 10.0f};
  p.padding = {5.0f, 5.0f, 5.0f, 5.0f};
  EXPECT_FLOAT_EQ(LayoutFlexibleGrid(p, 3, {300.0f, 100.0f}).parameters.cellWidth, 90.0f);

  // With 4 columns over 400, the paddings take 10 and the three gaps 30, leaving 90 per cell. The
  // last cell starts at 5 + 3 * 100 = 305 and ends at 395. A gap counted after the last column as
  // well would end short of that.
  for (int columns : {1, 2, 4, 7}) {
    p.columns = columns;
    const auto result = LayoutFlexibleGrid(p, columns * 2, {400.0f, 300.0f});
    // Cells run row by row, so index columns - 1 is the right end of the first row, and the back
    // of the list is the bottom right cell.
    const GridCell& last = result.cells[static_cast<std::size_t>(columns - 1)];
    EXPECT_FLOAT_EQ(last.x + last.width, 400.0f - 5.0f) << columns << " columns end at the right padding";
    const GridCell& bottom = result.cells.back();
    EXPECT_FLOAT_EQ(bottom.y + bottom.height, 300.0f - 5.0f) << "two rows end at the bottom padding";
  }
}

// Cells 8 and 9 are the partial row. They fill 200 of the 400 width, so centring shifts them by
// 100 and right alignment by 200. Their row is the third of three rows of 100, hence y = 200.
TEST(FlexibleGridLayout, APartialLastRowFollowsTheHorizontalAlignment) {
  struct Case {
    TextAnchor alignment;
    std::vector<float> lastRowX;
  };
  // Four columns of 100 over 400, ten children: the last row holds two.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0.0f, 100.0f}},
      {TextAnchor::UpperCenter, {100.0f, 200.0f}},
      {TextAnchor::UpperRight, {200.0f, 300.0f}},
  };
  for (const Case& c : cases) {
    FlexibleGridParameters p = Params(FitType::FixedColumns, 0, 4, c.alignment);
    p.expandToFitX = p.expandToFitY = true;
    const auto result = LayoutFlexibleGrid(p, 10, {400.0f, 300.0f});
    ASSERT_EQ(result.cells.size(), 10u);
    EXPECT_FLOAT_EQ(result.cells[8].x, c.lastRowX[0]) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(result.cells[9].x, c.lastRowX[1]) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(result.cells[9].y, 200.0f);
  }
}

// Two ways to have nothing to place: no children under any of three fit types, and children with a
// fixed side of zero. Both must give an empty result without a division by zero spoiling the
// sizes.
TEST(FlexibleGridLayout, NoChildrenOrNoColumnsPlaceNothing) {
  for (const auto& p : {Params(FitType::Uniform, 0, 0), Params(FitType::FixedColumns, 0, 0), Params(FitType::FixedRows, 0, 0)}) {
    const auto none = LayoutFlexibleGrid(p, 0, {300.0f, 300.0f});
    EXPECT_TRUE(none.cells.empty());
    EXPECT_FLOAT_EQ(none.parameters.cellWidth, 10.0f) << "the cell size is kept";
  }
  EXPECT_TRUE(LayoutFlexibleGrid(Params(FitType::FixedColumns, 0, 0), 4, {300.0f, 300.0f}).cells.empty());
  EXPECT_TRUE(LayoutFlexibleGrid(Params(FitType::FixedRows, 0, 0), 4, {300.0f, 300.0f}).cells.empty());
}

TEST(FlexibleGridLayout, AnAlignmentOutsideTheNineAnchorsIsAnArgumentError) {
  EXPECT_EQ(zindle::ToHorizontal(TextAnchor::LowerRight), zindle::HorizontalAligmentOptions::Right);
  EXPECT_EQ(zindle::ToVertical(TextAnchor::MiddleLeft), zindle::VerticalAlignmentOptions::Middle);
  // The error is caught by hand instead of with EXPECT_THROW, because its message is checked as
  // well. The nine anchors have the values 0 to 8, so 9 is the first one outside.
  try {
    zindle::ToHorizontal(static_cast<TextAnchor>(9));
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("alignment"), std::string::npos) << e.what();
  }
}

TEST(FlexibleGridLayout, TheComponentPlacesItsActiveChildrenFromTheTopLeft) {
  engine::Player player;
  engine::RectTransform* grid = engine::RectTransform::Create("grid");
  grid->SetSizeDelta({300.0f, 200.0f});
  auto* layout = grid->GetGameObject()->AddComponent<zindle::FlexibleGridLayout>();
  layout->Parameters = Params(FitType::FixedColumns, 0, 3);
  layout->Parameters.expandToFitX = layout->Parameters.expandToFitY = true;
  std::vector<engine::RectTransform*> children;
  for (int i = 0; i < 4; ++i) children.push_back(engine::RectTransform::Create("child", grid->GetTransform()));
  // An inactive child in the middle shows that cells are dealt out by active order: children[3]
  // must land in the third cell, not the fourth.
  children[1]->GetGameObject()->SetActive(false);
  player.RunFrames(1);
  // Three active children: one row of three cells of 100 x 200.
  EXPECT_EQ(layout->Parameters.rows, 1);
  EXPECT_EQ(children[0]->sizeDelta(), glm::vec2(100.0f, 200.0f));
  // The anchored position is the middle of the cell, with y growing upwards from the top edge. The
  // first cell is centred at 100 / 2 = 50 and -200 / 2 = -100; the third at 2 * 100 + 50 = 250.
  EXPECT_EQ(children[0]->anchoredPosition(), glm::vec2(50.0f, -100.0f));
  EXPECT_EQ(children[3]->anchoredPosition(), glm::vec2(250.0f, -100.0f));
}

}  // namespace
