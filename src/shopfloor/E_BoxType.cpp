/*
 * Maps box kinds to names and saved codes; the codes are one above the enum values, so a cast
 * cannot replace these functions.
 */
#include "shopfloor/E_BoxType.h"

namespace mm {
namespace {

constexpr int CrateSaveCode = 1;
constexpr int CartonSaveCode = 2;

}  // namespace

std::string_view BoxTypeName(E_BoxType type) {
    return type == E_BoxType::木架箱 ? "木架箱" : "纸箱";
}

int BoxTypeSaveCode(E_BoxType type) {
    // Any value but the crate counts as a carton.
    return type == E_BoxType::木架箱 ? CrateSaveCode : CartonSaveCode;
}

bool BoxTypeFromSaveCode(int code, E_BoxType& type) {
    if (code == CrateSaveCode) {
        type = E_BoxType::木架箱;
        return true;
    }
    if (code == CartonSaveCode) {
        type = E_BoxType::纸箱;
        return true;
    }
    return false;
}

}  // namespace mm
