#pragma once
// The tutorial's answer to a purchase on the licence and services pages: buying during the licence step
// leads to the new-rack step, buying during the shop-expansion step ends the tutorial.

#include "shopfloor/TutorialLink.h"

namespace mm {

struct LicenceTutorial {
    static constexpr int Step_许可证 = 17;    // buy a licence
    static constexpr int Step_新货架 = 18;    // receive the new rack
    static constexpr int Step_商店拓展 = 19;  // expand the shop
    static constexpr int Step_引导完成 = 20;  // tutorial complete

    // Called after something was bought, never when the purchase was refused.
    static void AfterPurchase() {
        if (TutorialLink::InState(Step_许可证))
            TutorialLink::GoTo(Step_新货架);
        else if (TutorialLink::InState(Step_商店拓展))
            TutorialLink::GoTo(Step_引导完成);
    }
};

}  // namespace mm
