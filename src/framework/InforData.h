#pragma once
// The argument of OnPlayerDataChange: which account value changed and its new value.

namespace mm {

enum class E_InforDataType : int {
    Level = 0,
    Money = 1,
    San = 2,  // energy
    Exp = 3,  // experience progress, 0 to 1
};

struct InforData {
    E_InforDataType type = E_InforDataType::Level;
    // The level, the money, the energy or the experience progress (0 to 1).
    float value = 0.0f;

    bool operator==(const InforData&) const = default;
};

}  // namespace mm
