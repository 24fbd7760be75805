#pragma once
// Children in a column, top to bottom.

#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

namespace mm::ui {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace mm::ui
