/*
 * Binds the row's button, when the layout has one, to GoBuy, which passes ItemID to the page held
 * in master.
 */
#include "menus/CashBuyGrid.h"

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"
#include "menus/MenuBuy.h"

namespace mm {

void CashBuyGrid::Awake() {
    if (ui::Button* button = GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), ButtonName))
        button->onClick.AddListener([this] { GoBuy(); });
}

void CashBuyGrid::GoBuy() {
    if (MenuBuy* page = master.Get()) page->OnWatchAD(ItemID);
}

}  // namespace mm
