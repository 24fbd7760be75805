#pragma once
// One delivered box as the shop saves it: {"boxType":1,"type":12,"count":8,"price":2.5}, members in this
// order, the price always with a decimal point.

#include <optional>
#include <string>
#include <string_view>

namespace mm {

struct CaseData {
    // Box kind code of the shop (1 or 2).
    int boxType = -1;
    // Item id of the content; -1 for an empty box.
    int type = -1;
    // Items in the box.
    int count = 0;
    // Unit price of the content.
    float price = 0.0f;

    bool operator==(const CaseData&) const = default;

    // The saved form. A price that is not a finite number is written as 0.0 (logged).
    std::string ToJson() const;
    // Reads the saved form; a missing member, or one of the wrong kind (logged), keeps its default. Text that
    // is not a JSON object answers nullopt (logged).
    static std::optional<CaseData> FromJson(std::string_view text);
};

}  // namespace mm
