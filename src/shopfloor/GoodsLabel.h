#pragma once
// The price label of a shelf layer: the product's image ("Logo") and selling price ("Text"). It follows
// price changes of its product; handling it opens the price-setting screen.

#include <functional>
#include <string>

#include "shopfloor/BaseItem.h"

namespace mm {

class RackLayout;

class GoodsLabel : public BaseItem {
public:
    static constexpr const char* LogoName = "Logo";
    static constexpr const char* TextName = "Text";
    static constexpr const char* Tag = "GoodsLabel";
    static constexpr const char* NameKey = "item.setValueLabel";
    static constexpr const char* HighlightClip = "LabelHightLight";
    // The halo the highlight clip shows behind the card.
    static constexpr const char* GlowName = "Glow";

    // Item id whose price is shown; -1 for none.
    int onShowGoodsID = -1;
    // The shelf layer whose goods the label shows (set by the layer): with a box in hand the gaze takes the
    // label for this layer.
    Handle<RackLayout> layer;

    // Shows the product: its image (when given) and the price text.
    void SetLabel(int goodsID, const std::string& s_prices, const std::string& logo);
    // The price text shown now.
    std::string PriceText() const;

    // A price change: the label of that product stores it again and shows the stored price.
    void OnUpdateProductPrice(int id, float price);
    // Opens the price screen for the label's product (refused during the tutorial's early steps).
    void OpenPriceScreen();

    // The highlight: the clip "LabelHightLight" playing (breathing a halo round the card), or stopped with
    // the halo hidden. A label that opens the price screen stops its highlight: it has been found.
    void StartHighlight();
    void StopHighlight();
    bool Highlighted() const;

    // The tutorial's last step before price setting: until it is over labels refuse.
    static constexpr int LastRefusingStep = 7;

    // The default handling, then the price screen.
    void OnHandleByPlayer(PBehaviour* player) override;
    // A label has no mesh to outline (it is a card of widgets): only its gaze collider is set up.
    void HightInit(Transform* meshTransform) override;
    // The gaze finds the label by a collider the size of its card.
    void EyelineColliderInit(bool isTrigger) override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mm
