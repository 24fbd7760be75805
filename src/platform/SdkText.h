#pragma once
// Small text helpers of the platform layer.

#include <string>

namespace mm {

// A number in its shortest form: 2 -> "2", 2.5 -> "2.5", 0.1f -> "0.1".
std::string FormatSdkNumber(float value);

}  // namespace mm
