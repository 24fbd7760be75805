#pragma once
// One cart line's data: the item, items per box, boxes, the name shown when it was added, the unit price.

#include <string>

namespace mm {

struct CartItemInfo {
    int ID = 0;
    int unitCount = 0;
    int count = 0;
    std::string name;
    float vlue = 0.0f;

    CartItemInfo() = default;
    CartItemInfo(int id, int _unitCount, int _count, std::string _name, float _vlue)
        : ID(id), unitCount(_unitCount), count(_count), name(std::move(_name)), vlue(_vlue) {}
    // Unit price x items per box x boxes.
    float Total() const { return vlue * static_cast<float>(count) * static_cast<float>(unitCount); }
};

}  // namespace mm
