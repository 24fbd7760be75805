#pragma once
// The grab handle of a delivered rack that has not been placed yet: pressing it picks the rack up.

#include <string>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class RackItem;

class RackGoods : public Component {
public:
    Handle<RackItem> myLord;
    std::string myName;
    std::string myLogo;

    // Takes the rack, its name and image; customers walk through an unplaced rack's obstacle.
    void RackGoodsInit(RackItem* rack, const std::string& name, const std::string& logo);
    // Short and long press alike pick the rack up.
    void Press();

    void OnDestroy() override;

private:
    void SetCarving(bool on);
};

}  // namespace mm
