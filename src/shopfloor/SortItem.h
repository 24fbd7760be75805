#pragma once
// The grid of the goods inside a box, on the goods holder (the box's child "内容"): its children are the
// goods, in the order they came in; the last child is always the next to leave.
//
// Sort first measures the goods: the footprint is the smallest goods' size per axis, read from the first mesh
// below each goods object (its bounds times that object's local scale). Then it lays them out in rows of
// oneRowCount along x, rows one behind the other along z, all at the holder's height, centred on the holder
// with the row count taken as a fraction (ten goods in rows of four have rows at -0.75, 0.25 and 1.25
// depths). With animation each goods slides there a tenth of a second after the one before, with a hop.

#include <glm/vec3.hpp>

#include "host/Component.h"

namespace mm {

class SortItem final : public Component {
public:
    // --- settings ---
    static constexpr float NoGoodsSize = 100.0f;
    static constexpr int AutoRowCount = -1;
    // Wider than deep by more than this: three to a row, else four.
    static constexpr float WideGoodsMargin = 0.05f;
    static constexpr int WideRowCount = 3;
    static constexpr int NarrowRowCount = 4;

    // --- the grid ---
    glm::vec3 startPos{0.0f};
    // The footprint used per goods.
    glm::vec3 itemBody{NoGoodsSize};
    glm::vec3 spacing{0.0f};
    // Goods per row; AutoRowCount decides from the goods' size at the first measure.
    int oneRowCount = AutoRowCount;
    // Lays the grid out again every frame, without motion (for tuning the spacing).
    bool showRunTime = false;
    // Row and column of the last goods placed.
    int currentX = 0;
    int currentY = 0;

    // Measures the goods and lays them out.
    void Sort(bool isAnimation);
    // The footprint of the goods now in the holder; nothing without goods.
    void Measure();
    void Layout(bool isAnimation);

    // Where goods number index of count sits, in the holder's frame.
    static glm::vec3 SlotPosition(int index, int count, int rowCount, const glm::vec3& body,
                                  const glm::vec3& spacing);
    // The row length the automatic choice gives goods of that footprint.
    static int RowCountFor(const glm::vec3& body);

    void Awake() override;
    void Update() override;
};

}  // namespace mm
