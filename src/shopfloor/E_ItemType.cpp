/*
 * Gives each item kind its name as text. The switch has no default branch, so a compiler can warn
 * when a new kind is added without a name here.
 */
#include "shopfloor/E_ItemType.h"

namespace mm {

std::string ItemTypeName(E_ItemType type) {
    switch (type) {
        case E_ItemType::Null:
            return "NULL";
        case E_ItemType::容器:
            return "容器";
        case E_ItemType::货物:
            return "货物";
        case E_ItemType::解锁项:
            return "解锁项";
        case E_ItemType::垃圾桶:
            return "垃圾桶";
        case E_ItemType::收银台:
            return "收银台";
        case E_ItemType::货架:
            return "货架";
        case E_ItemType::待收银区:
            return "待收银区";
        case E_ItemType::运营标志:
            return "运营标志";
        case E_ItemType::价格标签:
            return "价格标签";
        case E_ItemType::现金:
            return "现金";
        case E_ItemType::信用卡:
            return "信用卡";
        case E_ItemType::订货电脑:
            return "订货电脑";
        case E_ItemType::Woker:
            return "Woker";
        case E_ItemType::礼物箱子:
            return "礼物箱子";
    }
    // Reached only by a number cast to the type that matches no enumerator: 15 gives "15".
    return std::to_string(static_cast<int>(type));
}

}  // namespace mm
