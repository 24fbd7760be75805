#pragma once
// The trash can ("垃圾桶"): swallows any box handed to it. The box flies into the mouth ("EnterPos"), shrinks
// and turns; then the box's completion runs (its money and the removal of its saved record) and the box is
// destroyed a second later. Every box thrown away counts one trash disposal for the tasks.

#include <functional>

#include "host/Object.h"
#include "shopfloor/BaseItem.h"

namespace mm {

class MyBox;

class TrashCan final : public BaseItem {
public:
    static constexpr const char* EnterPosName = "EnterPos";
    static constexpr const char* NameKey = "item.trashcan";
    static constexpr float DestroyDelay = 1.0f;

    Handle<Transform> enterPos;

    // Swallows the box; callback runs when it is inside.
    void ReceiveTheBox(MyBox* box, std::function<void()> callback);

    void OnLookMe(PBehaviour* player) override;
    void OnNotLookMe(PBehaviour* player) override;
    void Awake() override;
};

}  // namespace mm
