#pragma once
// The two kinds of box goods arrive in, set in each box model.
//
// Saved box records use other numbers for the same kinds ("boxType" 1 = crate, 2 = carton; -1 in a record
// never written by a box). SaveCode / FromSaveCode are the only place that translates between the two.

#include <string_view>

namespace mm {

enum class E_BoxType : int {
    木架箱 = 0,  // wooden crate: an open tray without a lid, for fruit and vegetables
    纸箱 = 1,    // carton: has a lid, starts closed with its goods hidden; every other kind of goods
};

// "木架箱" / "纸箱".
std::string_view BoxTypeName(E_BoxType type);

// The kind's code in a saved box record: 1 for the crate, 2 for the carton.
int BoxTypeSaveCode(E_BoxType type);
// The kind a saved code stands for; false (type left alone) for any code other than 1 or 2.
bool BoxTypeFromSaveCode(int code, E_BoxType& type);

}  // namespace mm
