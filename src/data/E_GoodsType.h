#pragma once
// Categories of the item table's "type" column: goods 0 to 3, racks 4 to 8, and the licence marker.

#include <string_view>

namespace mm {

enum class E_GoodsType : int {
    Null = -1,   // written "NULL": a type that could not be read
    干 = 0,      // dry goods
    果蔬 = 1,    // fruit and vegetables
    冰鲜 = 2,    // chilled
    冷冻 = 3,    // frozen
    干架 = 4,    // dry-goods rack
    果蔬架 = 5,  // fruit-and-vegetable rack
    冰鲜架 = 6,  // chilled rack
    冷冻架 = 7,  // freezer rack
    储物架 = 8,  // storage rack
    许可证 = 9,  // licence
};

// The value's name as tables and saves write it ("NULL", "干" ...); "" for a number that names no value.
std::string_view GoodsTypeName(E_GoodsType type);
// Accepts a value's name (ASCII letters in any case) or the decimal number of a defined value, with optional
// surrounding white space and sign; type is set only on success.
bool TryParseGoodsType(std::string_view text, E_GoodsType& type);
// Values 0 to 3.
constexpr bool IsGoods(E_GoodsType type) {
    return type >= E_GoodsType::干 && type <= E_GoodsType::冷冻;
}
// Values 4 to 8.
constexpr bool IsRack(E_GoodsType type) {
    return type >= E_GoodsType::干架 && type <= E_GoodsType::储物架;
}

}  // namespace mm
