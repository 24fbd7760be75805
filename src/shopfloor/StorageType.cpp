/*
 * Maps each storage class to a string literal, so the returned view stays valid for the whole run.
 */
#include "shopfloor/StorageType.h"

namespace mm {

std::string_view StorageTypeName(StorageType type) {
    switch (type) {
        case StorageType::无:
            return "无";
        case StorageType::常温包装:
            return "常温包装";
        case StorageType::果蔬:
            return "果蔬";
        case StorageType::冰鲜:
            return "冰鲜";
        case StorageType::冷冻:
            return "冷冻";
    }
    return "";
}

}  // namespace mm
