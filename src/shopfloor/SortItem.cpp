/*
 * Arranges the children of a holder object in a grid, either at once or through tweens. Sort runs
 * Measure and then Layout, and the order matters: Measure stores the footprint in itemBody and
 * settles oneRowCount, and Layout reads both. A Layout call while oneRowCount is still -1 moves
 * nothing. SlotPosition and RowCountFor are static and use their arguments alone, so a slot can be
 * worked out without touching a holder.
 */
#include "shopfloor/SortItem.h"

#include <algorithm>
#include <cmath>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"
#include "host/tween/Tween.h"

namespace mm {
namespace {

constexpr float GoodsDelayStep = 0.1f;
constexpr float SlideSeconds = 0.3f;
constexpr float HopHeight = 0.5f;
// Rise and fall take 0.15 s each, so a hop ends together with the 0.3 s slide.
constexpr float HopSeconds = 0.15f;
constexpr float TurnSeconds = 0.5f;

// The mesh that gives a goods its size: on the goods object itself, else the first one below it.
const render::MeshRenderer* SizingMesh(const GameObject* goods) {
    return goods->GetComponentInChildren<render::MeshRenderer>(true);
}

}  // namespace

void SortItem::Awake() {
    showRunTime = false;
}

void SortItem::Update() {
    if (showRunTime) Layout(false);
}

// A body 0.30 wide and 0.20 deep differs by 0.10 and gets three to a row; 0.22 by 0.20 differs by
// 0.02 and gets four.
int SortItem::RowCountFor(const glm::vec3& body) {
    return body.x - body.z > WideGoodsMargin ? WideRowCount : NarrowRowCount;
}

glm::vec3 SortItem::SlotPosition(int index, int count, int rowCount, const glm::vec3& body,
                                 const glm::vec3& spacing) {
    if (rowCount <= 0) return glm::vec3(0.0f);
    const float n = static_cast<float>(rowCount);
    const float w = body.x + spacing.x;
    const float d = body.z + spacing.z;
    const float rows = static_cast<float>(count) / n;
    // Six goods in rows of three with w = 0.4 start at x = -0.4 and z = -0.5 d; index 5 is row 1,
    // column 2, so it sits at x = 0.4, z = 0.5 d.
    const glm::vec3 start(-(n - 1.0f) * w * 0.5f, 0.0f, -(rows - 1.0f) * d * 0.5f);
    const int row = index / rowCount;
    const int column = index % rowCount;
    return {start.x + static_cast<float>(column) * w, start.y, start.z + static_cast<float>(row) * d};
}

void SortItem::Measure() {
    const GameObject* holder = gameObject();
    if (holder->childCount() == 0) return;
    glm::vec3 body(NoGoodsSize);
    for (int i = 0; i < holder->childCount(); ++i) {
        const render::MeshRenderer* renderer = SizingMesh(holder->child(i));
        // Goods without a mesh don't count; if none has one, the footprint stays at NoGoodsSize.
        if (!renderer || !renderer->mesh()) continue;
        const glm::vec3 size =
            renderer->mesh()->bounds().size() * glm::abs(renderer->transform()->localScale());
        body = glm::min(body, size);
    }
    itemBody = body;
    // The automatic choice replaces -1 for good, so later measures change the footprint but keep
    // the row length.
    if (oneRowCount == AutoRowCount) oneRowCount = RowCountFor(itemBody);
    currentX = 0;
    currentY = 0;
}

void SortItem::Layout(bool isAnimation) {
    const GameObject* holder = gameObject();
    const int count = holder->childCount();
    if (count == 0 || oneRowCount <= 0) return;
    startPos = SlotPosition(0, count, oneRowCount, itemBody, spacing);
    for (int i = 0; i < count; ++i) {
        Transform* t = holder->child(i)->transform();
        const glm::vec3 at = SlotPosition(i, count, oneRowCount, itemBody, spacing);
        currentX = i / oneRowCount;
        currentY = i % oneRowCount;
        if (!isAnimation) {
            t->SetLocalPosition(at);
            continue;
        }
        const float delay = GoodsDelayStep * static_cast<float>(i);
        Tween::LocalMoveX(t, at.x, SlideSeconds).SetEase(Ease::OutSine).SetDelay(delay);
        Tween::LocalMoveY(t, startPos.y + HopHeight, HopSeconds)
            .SetEase(Ease::InSine)
            .SetDelay(delay)
            .OnComplete([handle = Handle<Transform>(t), y = startPos.y] {
                // The goods may be gone by the time the rise ends, hence the handle instead of the
                // raw pointer.
                if (Transform* goodsTransform = handle.Get())
                    Tween::LocalMoveY(goodsTransform, y, HopSeconds).SetEase(Ease::OutSine);
            });
        Tween::LocalMoveZ(t, at.z, SlideSeconds).SetEase(Ease::OutSine).SetDelay(delay);
        Tween::LocalRotate(t, glm::vec3(0.0f), TurnSeconds).SetEase(Ease::InOutSine);
    }
}

void SortItem::Sort(bool isAnimation) {
    Measure();
    Layout(isAnimation);
}

}  // namespace mm
