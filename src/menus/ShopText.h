#pragma once
// Texts the shop computer's pages share.

#include <cstdio>
#include <string>

namespace mm {

// A money amount with two decimals ("90.00").
inline std::string MoneyText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace mm
