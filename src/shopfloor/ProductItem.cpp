/*
 * Switches the green outline of a goods object on and off through an Outline component that is
 * added at the first showing; hiding and asking never add one, so goods without it count as unlit.
 */
#include "shopfloor/ProductItem.h"

#include "host/GameObject.h"
#include "host/render/Outline.h"

namespace mm {

void ProductItem::ShowHightLight() {
    auto* outline = gameObject()->GetOrAddComponent<render::Outline>();
    outline->SetColor(HightLightColor);
    outline->SetWidth(HightLightWidth);
    outline->SetIncludeChildren(true);
    outline->SetOn(true);
}

void ProductItem::HideHightLight() {
    if (auto* outline = gameObject()->GetComponent<render::Outline>()) outline->SetOn(false);
}

bool ProductItem::IsHightLightOn() const {
    const auto* outline = gameObject()->GetComponent<render::Outline>();
    return outline && outline->isOn();
}

}  // namespace mm
