/*
 * Works out a cell for each active child and moves the children into them. The calculation depends
 * only on the parameters, the child count and the size; the component collects the children, runs
 * it and places them by index, so cell i belongs to the i-th collected child. The component also
 * keeps the resulting parameters, and its next pass starts from them.
 */
#include "interface/widgets/flexible_grid_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

namespace {

// Rounds up, so 7 children over 3 columns take 3 rows. A divisor of 0 or less gives 0, which the
// layout treats as no grid.
int CeilDiv(int n, int d) { return d > 0 ? (n + d - 1) / d : 0; }

int AnchorIndex(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  if (i < 0 || i > 8) throw std::invalid_argument("[FlexibleGridLayout] alignment " + std::to_string(i) + " is not one of the nine anchors");
  return i;
}

// Places a child along both axes from the parent's left and top edges, as a layout group does.
void PlaceGridChild(engine::RectTransform* child, const GridCell& cell) {
  // Both anchors sit in the same corner, which makes the size delta below the child's actual size
  // instead of an offset to the parent's.
  child->SetAnchorMin(glm::vec2(0.0f, 1.0f));
  child->SetAnchorMax(glm::vec2(0.0f, 1.0f));
  child->SetSizeDelta(glm::vec2(cell.width, cell.height));
  const glm::vec2 pivot = child->pivot();
  // Cell y grows downward and anchored y upward, hence the minus sign. The pivot terms keep the
  // edges on the cell for any pivot: y 10, height 40 and pivot 0.5 give -30.
  child->SetAnchoredPosition(glm::vec2(cell.x + cell.width * pivot.x, -(cell.y + cell.height * (1.0f - pivot.y))));
}

}  // namespace

// Anchors are numbered row by row, three to a row: 5 leaves remainder 2, Right, and quotient 1,
// Middle.
HorizontalAligmentOptions ToHorizontal(TextAnchor anchor) { return static_cast<HorizontalAligmentOptions>(AnchorIndex(anchor) % 3); }
VerticalAlignmentOptions ToVertical(TextAnchor anchor) { return static_cast<VerticalAlignmentOptions>(AnchorIndex(anchor) / 3); }

FlexibleGridResult LayoutFlexibleGrid(const FlexibleGridParameters& parameters, int childCount, glm::vec2 size) {
  FlexibleGridResult result;
  FlexibleGridParameters& p = result.parameters;
  p = parameters;
  const int n = std::max(childCount, 0);
  const HorizontalAligmentOptions horizontal = ToHorizontal(p.childAlignment);

  if (p.fitType == FitType::Uniform || p.fitType == FitType::Width || p.fitType == FitType::Height) {
    p.expandToFitX = true;
    p.expandToFitY = true;
    // The smallest square that holds n: 5 children give 3 by 3. Width then cuts the rows to 2, and
    // Height the columns.
    p.rows = p.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  }
  if (p.fitType == FitType::Width || p.fitType == FitType::FixedColumns) {
    p.rows = CeilDiv(n, p.columns);
  } else if (p.fitType == FitType::Height || p.fitType == FitType::FixedRows) {
    p.columns = CeilDiv(n, p.rows);
  }
  if (n == 0 || p.rows <= 0 || p.columns <= 0) return result;

  const float W = size.x, H = size.y;
  if (p.expandToFitX) {
    p.cellWidth = (W - p.padding.left - p.padding.right - static_cast<float>(p.columns - 1) * p.spacing.x) /
                  static_cast<float>(p.columns);
  }
  if (p.expandToFitY) {
    p.cellHeight = (H - p.padding.top - p.padding.bottom - static_cast<float>(p.rows - 1) * p.spacing.y) /
                   static_cast<float>(p.rows);
  }

  const float stepX = p.cellWidth + p.spacing.x;
  const float stepY = p.cellHeight + p.spacing.y;
  result.cells.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int row = i / p.columns;
    const int column = i % p.columns;
    const int itemsInRow = std::min(n - row * p.columns, p.columns);
    float x = p.padding.left + static_cast<float>(column) * stepX;
    if (horizontal == HorizontalAligmentOptions::Center && itemsInRow != p.columns) {
      // Centres a short row by its own item count. With width 300, no padding or spacing and 3
      // columns of 100, a lone item starts at 150 - 50 = 100.
      x = (W + p.padding.left - p.padding.right) * 0.5f + (static_cast<float>(column) - static_cast<float>(itemsInRow) * 0.5f) * stepX;
    } else if (horizontal == HorizontalAligmentOptions::Right) {
      x = W - (p.padding.right + static_cast<float>(itemsInRow - column) * stepX);
    }
    const float y = p.padding.top + static_cast<float>(row) * stepY;
    result.cells.push_back({x, y, p.cellWidth, p.cellHeight});
  }
  return result;
}

void FlexibleGridLayout::CalculateLayoutInputHorizontal() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  std::vector<engine::RectTransform*> children;
  engine::Transform* t = GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) {
    engine::Transform* child = t->GetChild(i);
    if (!child->GetGameObject()->activeSelf()) continue;
    if (auto* childRect = child->GetGameObject()->GetComponent<engine::RectTransform>()) children.push_back(childRect);
  }
  const FlexibleGridResult result = LayoutFlexibleGrid(Parameters, static_cast<int>(children.size()), engine::RectSize(rect->rect()));
  Parameters = result.parameters;
  for (std::size_t i = 0; i < result.cells.size() && i < children.size(); ++i) PlaceGridChild(children[i], result.cells[i]);
}

}  // namespace zindle
