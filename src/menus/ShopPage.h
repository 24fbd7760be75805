#pragma once
// One page of the shop computer screen (goods, licences, services, offers). The screen builds every page
// once (Init), switches the pages with its tab toggles and calls onPageEnable each time a page is shown, so
// that the screen can follow what the page shows (the licence tutorial points into the licence page).

#include <functional>

#include "host/Component.h"

namespace mm {

class Transform;

class ShopPage : public Component {
public:
    // Builds the page's rows; called once by the shop screen's set-up.
    virtual void Init() {}
    // The buy button of the first row the player can buy now, or nullptr (the licence tutorial's target).
    virtual Transform* GetTheFirstCanBuyBtnTF() const { return nullptr; }

    // Set by the shop screen; runs each time the page is switched on.
    std::function<void()> onPageEnable;

    void OnEnable() override {
        if (onPageEnable) onPageEnable();
    }
};

}  // namespace mm
