#pragma once
// The item table's columns; each value's name is its column key.

#include <string_view>

namespace mm {

enum class E_ItemKeyWord : int {
    ID = 0,           // row id
    name = 1,         // internal name (racks derive their save id from it)
    type = 2,         // E_GoodsType name or number
    imgname = 3,      // icon file in "Image/Item/"
    prefabsname = 4,  // model in "ItemPrefabs/Item/" (goods) or "ItemPrefabs/Rack/" (racks)
    price = 5,        // purchase price of one item
    ul = 6,  // goods: goods licence level needed; racks: id of the unlocking licence, 1 = from the start
    oneitemcount = 7,  // items per delivery box
    baseprice = 8,     // suggested shelf price; not read by the game
};

// The column key of keyWord ("ID", "name" ...); "" for a value outside the table.
constexpr std::string_view ItemKeyWordName(E_ItemKeyWord keyWord) {
    switch (keyWord) {
        case E_ItemKeyWord::ID:
            return "ID";
        case E_ItemKeyWord::name:
            return "name";
        case E_ItemKeyWord::type:
            return "type";
        case E_ItemKeyWord::imgname:
            return "imgname";
        case E_ItemKeyWord::prefabsname:
            return "prefabsname";
        case E_ItemKeyWord::price:
            return "price";
        case E_ItemKeyWord::ul:
            return "ul";
        case E_ItemKeyWord::oneitemcount:
            return "oneitemcount";
        case E_ItemKeyWord::baseprice:
            return "baseprice";
    }
    return "";
}

}  // namespace mm
