/*
 * Sets the ordering computer's kind, name and target screen before the base set-up runs.
 */
#include "shopfloor/BuyGoodsComputer.h"

#include "framework/LocalizationManager.h"

namespace mm {

void BuyGoodsComputer::Awake() {
    WahtType(E_ItemType::订货电脑);
    SetLocalizedName(ItemNameTable, NameKey);
    openUi = E_UiId::Shop;
    BaseItem::Awake();
}

}  // namespace mm
