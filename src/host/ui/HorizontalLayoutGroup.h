#pragma once
// Children in a row, left to right.

#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

namespace mm::ui {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace mm::ui
