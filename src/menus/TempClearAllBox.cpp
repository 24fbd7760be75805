/*
 * Lets one button clear the empty boxes for a fixed energy price. Awake binds the button to Buy,
 * which checks the energy, takes it and then raises the clearing event.
 */
#include "menus/TempClearAllBox.h"

#include <string>

#include "data/DataManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ui/Button.h"

namespace mm {

void TempClearAllBox::Awake() {
    auto* button = GameTool::TryFindTheChildComponent<ui::Button>(gameObject(), BuyButtonName);
    // Without a child of that name, a button on the component's own object is used.
    if (!button) button = gameObject()->GetComponent<ui::Button>();
    if (!button) {
        GameTool::LogError("清理纸箱：没有按钮 Buy");
        return;
    }
    const Handle<TempClearAllBox> self(this);
    button->onClick.AddListener([self] {
        if (TempClearAllBox* clear = self.Get()) clear->Buy();
    });
}

void TempClearAllBox::Buy() {
    // Energy equal to the cost is enough: 5 passes and leaves 0, while 4 gives only the tip.
    if (DataManager::GetCurrentEnergy() < EnergyCost) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(NotEnoughEnergyTip));
        return;
    }
    DataManager::AddEnergy(-EnergyCost, EnergySource, "");
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(OrderConfirmedTip));
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
}

}  // namespace mm
