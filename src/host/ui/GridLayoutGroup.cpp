/*
 * Places children in equal cells, row by row or column by column, from a chosen corner.
 * CalculateSizes reports the space the grid wants, and Apply later positions the children. Both
 * rely on GridShape for the number of rows, so the reported height matches the layout as long as
 * the width stays the same. Setters only store a value and mark the layout dirty.
 */
#include "host/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace mm::ui {

void GridLayoutGroup::SetCellSize(glm::vec2 s) {
    cellSize_ = s;
    Dirty();
}

void GridLayoutGroup::SetSpacing(glm::vec2 s) {
    spacing_ = s;
    Dirty();
}

void GridLayoutGroup::SetStartCorner(GridCorner c) {
    corner_ = c;
    Dirty();
}

void GridLayoutGroup::SetStartAxis(Axis a) {
    startAxis_ = a;
    Dirty();
}

void GridLayoutGroup::SetConstraint(GridConstraint c, int count) {
    constraint_ = c;
    // At least 1, because the count is used as a divisor.
    constraintCount_ = std::max(1, count);
    Dirty();
}

LayoutSizes GridLayoutGroup::CalculateSizes(Axis axis) const {
    std::vector<RectTransform*>& children = childScratch_;
    LayoutChildren(children);
    const int n = static_cast<int>(children.size());
    const float preferred = PreferredOnAxis(axis, n);
    // Width can shrink by wrapping into fewer columns, but the height for the current width is
    // fixed, so its minimum equals its preferred size.
    const float min = axis == Axis::Horizontal ? MinWidth(n) : preferred;
    return {min, std::max(min, preferred), 0.0f};
}

float GridLayoutGroup::MinWidth(int n) const {
    int columns = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) columns = constraintCount_;
    // Integer division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    if (constraint_ == GridConstraint::FixedRowCount) columns = (n + constraintCount_ - 1) / constraintCount_;
    columns = std::max(1, columns);
    return PaddingOnAxis(Axis::Horizontal) + cellSize_.x * static_cast<float>(columns) +
           spacing_.x * static_cast<float>(columns - 1);
}

float GridLayoutGroup::PreferredOnAxis(Axis axis, int n) const {
    if (axis == Axis::Horizontal) {
        int columns;
        if (constraint_ == GridConstraint::FixedColumnCount) {
            columns = constraintCount_;
        } else if (constraint_ == GridConstraint::FixedRowCount) {
            columns = (n + constraintCount_ - 1) / constraintCount_;
        } else {
            // Aims for a roughly square grid: 10 children give a root of about 3.16, hence 4
            // columns.
            columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        columns = std::max(1, columns);
        return PaddingOnAxis(axis) + cellSize_.x * static_cast<float>(columns) +
               spacing_.x * static_cast<float>(columns - 1);
    }
    int columns, rows;
    // Without a fixed count the rows depend on the current width, so the width has to be settled
    // before the height is asked for.
    GridShape(n, columns, rows);
    // An empty grid still reports the height of one row.
    rows = std::max(1, rows);
    return PaddingOnAxis(axis) + cellSize_.y * static_cast<float>(rows) +
           spacing_.y * static_cast<float>(rows - 1);
}

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    const RectTransform* self = rectTransform();
    const Rect r = self ? CurrentRect(self) : Rect{};
    if (constraint_ == GridConstraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = n > 0 ? (n + columns - 1) / columns : 0;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        rows = constraintCount_;
        columns = n > 0 ? (n + rows - 1) / rows : 0;
    } else {
        // One spacing is added because a row has one gap fewer than cells. For a width of 320,
        // cells of 100 and gaps of 10, 330.001 / 110 gives 3 columns; the small extra keeps
        // rounding error from losing the last one.
        const float width = r.width - PaddingOnAxis(Axis::Horizontal) + spacing_.x + 0.001f;
        columns = std::max(1, static_cast<int>(std::floor(width / (cellSize_.x + spacing_.x))));
        rows = n > 0 ? (n + columns - 1) / columns : 0;
    }
}

void GridLayoutGroup::Apply() {
    std::vector<RectTransform*>& children = childScratch_;
    LayoutChildren(children);
    const int n = static_cast<int>(children.size());
    // Must come before the divisions below, since an empty grid can have 0 rows and therefore 0
    // cells per line.
    if (n == 0) return;
    int columns, rows;
    GridShape(n, columns, rows);
    // Cells per line along the start axis.
    const int perLine = startAxis_ == Axis::Horizontal ? columns : rows;
    // Counts only columns that hold children, so 2 children in a grid 5 columns wide are aligned
    // as a block of 2.
    const int usedColumns =
        startAxis_ == Axis::Horizontal ? std::min(columns, n) : (n + perLine - 1) / perLine;
    const int usedRows = startAxis_ == Axis::Horizontal ? (n + perLine - 1) / perLine : std::min(rows, n);
    const glm::vec2 required(
        static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
        static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y);
    const float startX = StartOffset(Axis::Horizontal, required.x);
    const float startY = StartOffset(Axis::Vertical, required.y);
    const bool fromRight = corner_ == GridCorner::UpperRight || corner_ == GridCorner::LowerRight;
    const bool fromBottom = corner_ == GridCorner::LowerLeft || corner_ == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column, row;
        if (startAxis_ == Axis::Horizontal) {
            column = i % perLine;
            row = i / perLine;
        } else {
            row = i % perLine;
            column = i / perLine;
        }
        // Mirrors within the used columns: of 3, column 0 becomes 2. A partly filled last row
        // therefore hugs the right side.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], Axis::Horizontal,
                          startX + static_cast<float>(column) * (cellSize_.x + spacing_.x), cellSize_.x);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], Axis::Vertical,
                          startY + static_cast<float>(row) * (cellSize_.y + spacing_.y), cellSize_.y);
    }
}

}  // namespace mm::ui
