/*
 * Computes a grid of slots from the size of the first goods and hands the slots out to the
 * children of its object. Initialize fixes the size, the row length and the first slot;
 * SlotPosition derives the other positions from those. allPosInfo lists the slots made so far, and
 * TryGetAlignerPosAndRotation compares its length with the number of children to choose between a
 * new slot and a freed one. RemoveItem must therefore be called for goods that leave, or their
 * slot stays taken.
 */
#include "shopfloor/ObjectAligner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"
#include "host/tween/Tween.h"

namespace mm {
namespace {

// The box round every mesh of `model`, in the model's own frame with its own scale applied: what one goods
// takes on a shelf. Products are built from several parts, so every part counts, not only the first.
bool ModelBodySize(GameObject* model, glm::vec3& size) {
    const auto renderers = model->GetComponentsInChildren<render::MeshRenderer>(true);
    // The bounds start inverted so that the first corner sets both. lowest() is needed because
    // min() is the smallest positive float.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    bool any = false;
    // Going through the model's frame removes its position, rotation and scale; only its own scale
    // is put back below, so the scale of a parent does not count. A part 0.1 wide in a model
    // scaled by 2 measures 0.2.
    const glm::mat4 toModel = model->transform()->WorldToLocal();
    const glm::vec3 scale = glm::abs(model->transform()->localScale());
    for (const render::MeshRenderer* r : renderers) {
        if (!r->mesh()) continue;
        const render::Bounds& b = r->mesh()->bounds();
        const glm::mat4 m = toModel * r->transform()->LocalToWorld();
        // The three bits of corner choose max or min per axis: 5 is max x, min y, max z. A turned
        // part can have its extreme at any corner, so all eight are tested.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 c((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                              (corner & 4) ? b.max.z : b.min.z);
            const glm::vec3 p = glm::vec3(m * glm::vec4(c, 1.0f)) * scale;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    if (!any) return false;
    size = hi - lo;
    return true;
}

}  // namespace

void ObjectAligner::Initialize(GameObject* model, const glm::vec3& _spacing, int _nexLayerColCount,
                               int _oneRowCount) {
    glm::vec3 size(0.0f);
    if (!model || !ModelBodySize(model, size)) {
        GameTool::LogError("物品排序管理：所添加物品没有需要的网格模型");
        return;
    }
    spacing = _spacing;
    oneRowCount = _oneRowCount;
    // A layer gets at least as many rows as a row has goods: 2 rows with 4 to a row become 4. The
    // test uses the argument as passed, so with -1 for the row length the row count is kept.
    nextLayerRowCount = (_nexLayerColCount < _oneRowCount && _nexLayerColCount != SingleLayer)
                            ? _oneRowCount
                            : _nexLayerColCount;
    itemBodySize = size;
    if (oneRowCount <= 0) oneRowCount = itemBodySize.x > WideGoodsWidth ? WideRowCount : NarrowRowCount;
    const float n = static_cast<float>(oneRowCount);
    // Half a body minus half the row centres the row on x = 0. Four goods 0.1 wide with 0.01
    // between them span 0.43, so the first sits at -0.165 and the last at 0.165. Half the depth in
    // z puts their front edge at 0.
    firstSlot_ = {itemBodySize.x * 0.5f - (n * itemBodySize.x + (n - 1.0f) * spacing.x) * 0.5f, 0.0f,
                  itemBodySize.z * 0.5f};
    allPosInfo.clear();
    // The first slot exists from the start without goods, so the first child finds it free and
    // needs no new one.
    allPosInfo.push_back({firstSlot_, nullptr});
    hasInit = true;
}

glm::vec3 ObjectAligner::SlotPosition(int index) const {
    // Whole rows and layers: the divisions below are meant to drop the remainder.
    const int n = std::max(1, oneRowCount);
    const int column = index % n;
    glm::vec3 p = firstSlot_;
    p.x += (itemBodySize.x + spacing.x) * static_cast<float>(column);
    // With 4 to a row, index 9 lands in column 1 of row 2.
    if (nextLayerRowCount == SingleLayer) {
        const int row = index / n;
        p.z += (itemBodySize.z + spacing.z) * static_cast<float>(row);
        return p;
    }
    // With 3 to a row and 3 rows, a layer holds 9: index 13 is layer 1, row 1, column 1.
    const int perLayer = n * std::max(1, nextLayerRowCount);
    const int layer = index / perLayer;
    const int row = (index % perLayer) / n;
    p.y += (itemBodySize.y + spacing.y) * static_cast<float>(layer);
    p.z += (itemBodySize.z + spacing.z) * static_cast<float>(row);
    return p;
}

bool ObjectAligner::TryGetAlignerPosAndRotation(GameObject* obj, glm::vec3& pos, glm::quat& rot) {
    rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    pos = glm::vec3(0.0f);
    if (!obj) return false;
    if (!hasInit) Initialize(obj, DefaultSpacing, SingleLayer, -1);
    // Attaching comes first so that the child count below includes obj.
    obj->SetParent(gameObject(), true);
    const std::size_t goods = static_cast<std::size_t>(gameObject()->childCount());
    // Already holding a slot (a child given its place again): keep it.
    for (const PosInfo& slot : allPosInfo) {
        if (slot.obj == obj) {
            pos = slot.pos;
            return true;
        }
    }
    // With 3 slots and one child gone, the next goods make 3 children again, which is not more
    // than the slots, so the freed one is reused.
    if (goods > allPosInfo.size()) {
        const int index = static_cast<int>(allPosInfo.size());
        allPosInfo.push_back({SlotPosition(index), obj});
        pos = allPosInfo.back().pos;
        return true;
    }
    for (PosInfo& slot : allPosInfo) {
        if (slot.obj) continue;
        slot.obj = obj;
        pos = slot.pos;
        return true;
    }
    GameTool::LogError(
        "物品排序：数据列表超出了子物体的数量，但是没有一个位置是空的，是否移除子物体的时候没有移除数据？");
    return false;
}

void ObjectAligner::RemoveItem(GameObject* obj) {
    if (!obj) return;
    // Only the occupant is cleared. Erasing the entry would shift the later ones, and new slots
    // take their index from the list's length.
    for (PosInfo& slot : allPosInfo)
        if (slot.obj == obj) slot.obj = nullptr;
    // Goods already attached elsewhere keep their new parent.
    if (obj->parent() == gameObject()) obj->SetParent(gameObject()->parent(), true);
    // The next goods may differ in size. Unless Initialize is called first, they get the default
    // spacing, a single layer and a row length chosen by width.
    if (gameObject()->childCount() == 0) {
        hasInit = false;
        allPosInfo.clear();
    }
}

Routine ObjectAligner::RefreshAllChildsPos() {
    // The child count is read anew each round because goods can come or go during the wait.
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* child = gameObject()->child(i);
        glm::vec3 pos;
        glm::quat rot;
        TryGetAlignerPosAndRotation(child, pos, rot);
        Tween::LocalMove(child->transform(), pos, RefreshMoveSeconds);
        Tween::LocalRotateQuaternion(child->transform(), rot, RefreshMoveSeconds);
        // The wait is shorter than the 0.5 s glide, so the moves overlap: three children start at
        // 0, 0.2 and 0.4 s and the last arrives at about 0.9 s.
        co_await WaitSeconds{RefreshWaitSeconds};
    }
}

}  // namespace mm
