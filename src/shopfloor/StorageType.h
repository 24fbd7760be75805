#pragma once
// The storage classes of goods and shelf layers, and how they follow from the item table's type column.

#include <string_view>

#include "data/E_GoodsType.h"

namespace mm {

enum class StorageType : int {
    无 = 0,        // none: a storage rack's layers, which hold no goods
    常温包装 = 1,  // packaged, room temperature
    果蔬 = 2,      // fruit and vegetables
    冰鲜 = 3,      // chilled
    冷冻 = 4,      // frozen
};

// The class of goods of type `type`: fruit and vegetables, chilled and frozen keep their own; every other
// value (dry goods, and anything that is not goods) counts as packaged at room temperature.
constexpr StorageType GoodsStorageType(E_GoodsType type) {
    switch (type) {
        case E_GoodsType::果蔬:
            return StorageType::果蔬;
        case E_GoodsType::冰鲜:
            return StorageType::冰鲜;
        case E_GoodsType::冷冻:
            return StorageType::冷冻;
        default:
            return StorageType::常温包装;
    }
}

// The class a rack of type `type` stores: the four goods racks their goods' class, anything else none (so a
// storage rack's layers accept no goods).
constexpr StorageType RackStorageType(E_GoodsType type) {
    switch (type) {
        case E_GoodsType::干架:
            return StorageType::常温包装;
        case E_GoodsType::果蔬架:
            return StorageType::果蔬;
        case E_GoodsType::冰鲜架:
            return StorageType::冰鲜;
        case E_GoodsType::冷冻架:
            return StorageType::冷冻;
        default:
            return StorageType::无;
    }
}

// The value's name ("常温包装"); "" for a number that names no value.
std::string_view StorageTypeName(StorageType type);

}  // namespace mm
