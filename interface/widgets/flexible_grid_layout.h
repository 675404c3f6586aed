#pragma once
// A grid whose rows and columns follow the number of children (or a fixed count), with cells that
// may stretch to fill the rectangle.
//
// LayoutFlexibleGrid is the whole rule as a function of the parameters, the child count and the
// rectangle's size; FlexibleGridLayout applies it to the active children of its object in its late
// update (there is no layout pass to ask it).
//
// Stretching divides what the paddings and the gaps between cells leave: n columns have n - 1
// gaps, so the cells and gaps of a full row span the width exactly, for any column count.
// A grid without children, or with zero rows or columns, places nothing (the cell sizes keep their
// values). Only the upper child alignments are laid out as such; the middle and lower ones place
// rows from the top as well.

#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/rect.h"

namespace zindle {

enum class FitType : int { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4 };

// The nine child alignments of a layout group, upper-left to lower-right.
enum class TextAnchor : int {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

enum class HorizontalAligmentOptions : int { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignmentOptions : int { Upper = 0, Middle = 1, Lower = 2 };

// std::invalid_argument naming "alignment" for an anchor outside the nine.
HorizontalAligmentOptions ToHorizontal(TextAnchor anchor);
VerticalAlignmentOptions ToVertical(TextAnchor anchor);

struct GridPadding {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

struct FlexibleGridParameters {
  FitType fitType = FitType::Uniform;
  int rows = 0;
  int columns = 0;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  glm::vec2 spacing{0.0f};
  bool expandToFitX = false;
  bool expandToFitY = false;
  GridPadding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
};

// One child's cell, measured from the rectangle's left and top edges.
struct GridCell {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

struct FlexibleGridResult {
  // The parameters as the rule leaves them (rows, columns, cell size, expand flags).
  FlexibleGridParameters parameters;
  std::vector<GridCell> cells;
};

FlexibleGridResult LayoutFlexibleGrid(const FlexibleGridParameters& parameters, int childCount, glm::vec2 size);

class FlexibleGridLayout : public engine::Behaviour {
 public:
  FlexibleGridParameters Parameters;

  // Lays the active children out now.
  void CalculateLayoutInputHorizontal();
  void LateUpdate() override { CalculateLayoutInputHorizontal(); }
};

}  // namespace zindle
