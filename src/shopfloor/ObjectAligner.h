#pragma once
// The slot arranger of a shelf layer (and of the checkout table): goods placed on its object take ordered
// slots in rows. A row holds n goods centred on x = 0; rows start at z = 0 and grow towards +z. With a
// single layer (shelves) rows grow without limit; the layered form (the checkout table) stacks
// n x nextLayerRowCount goods per layer along +y. Slots freed by goods taken away are filled first, in slot
// order.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class GameObject;

class ObjectAligner final : public Component {
public:
    // One slot: a position local to the arranger's object and the goods occupying it, or none.
    struct PosInfo {
        glm::vec3 pos{0.0f};
        Handle<GameObject> obj;
    };

    // Goods wider than this go 3 to a row, narrower ones 4.
    static constexpr float WideGoodsWidth = 0.15f;
    static constexpr int WideRowCount = 3;
    static constexpr int NarrowRowCount = 4;
    // -1: one layer of rows only.
    static constexpr int SingleLayer = -1;
    static constexpr glm::vec3 DefaultSpacing{0.01f, 0.01f, 0.01f};
    static constexpr float RefreshMoveSeconds = 0.5f;
    static constexpr float RefreshWaitSeconds = 0.2f;

    glm::vec3 spacing{DefaultSpacing};
    glm::vec3 itemBodySize{0.0f};
    int oneRowCount = -1;
    int nextLayerRowCount = SingleLayer;
    bool hasInit = false;
    std::vector<PosInfo> allPosInfo;

    // --- set-up ---
    // Sizes the slots after `model` (its meshes' bounds in its own frame, scale included) with the spacing;
    // _oneRowCount -1 lets the goods' width decide. Logs and stays uninitialised for a model without a mesh.
    void Initialize(GameObject* model, const glm::vec3& _spacing, int _nexLayerColCount, int _oneRowCount);
    bool HasInit() const { return hasInit; }
    // Goods per row (n) once initialised.
    int RowCount() const { return oneRowCount; }

    // --- slots ---
    // Attaches obj to the arranger (keeping its world pose) and gives it a slot: a new one at the end when
    // there are more goods than slots, else the first free one. The rotation is always the identity. False
    // (position 0) when no slot is free, which means a slot was not freed when goods left.
    bool TryGetAlignerPosAndRotation(GameObject* obj, glm::vec3& pos, glm::quat& rot);
    // Frees obj's slot (its position stays) and moves obj to the arranger's parent, keeping its world pose.
    // With no goods left, the arranger starts afresh with the next goods.
    void RemoveItem(GameObject* obj);
    // Gives each child a slot in child order and glides it there, one after the other.
    Routine RefreshAllChildsPos();

    // The position of slot `index` (the grid, whether or not the slot exists yet).
    glm::vec3 SlotPosition(int index) const;

private:
    glm::vec3 firstSlot_{0.0f};
};

}  // namespace mm
