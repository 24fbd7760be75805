#pragma once
// Children in cells of one size, filled row by row (or column by column) from a start corner; the number of
// columns follows the width, or is fixed by a column or row count.

#include <glm/vec2.hpp>

#include "host/ui/LayoutGroup.h"

namespace mm::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
public:
    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s);
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s);
    GridCorner startCorner() const { return corner_; }
    void SetStartCorner(GridCorner c);
    // Horizontal fills rows first, Vertical columns first.
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a);
    GridConstraint constraint() const { return constraint_; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraint(GridConstraint c, int count = 1);

    void Apply() override;

    // Columns and rows for n children in the current rectangle.
    void GridShape(int n, int& columns, int& rows) const;

protected:
    LayoutSizes CalculateSizes(Axis axis) const override;

private:
    float MinWidth(int n) const;
    float PreferredOnAxis(Axis axis, int n) const;

    glm::vec2 cellSize_{100.0f};
    glm::vec2 spacing_{0.0f};
    GridCorner corner_ = GridCorner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace mm::ui
