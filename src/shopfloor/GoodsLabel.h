#pragma once
// The price label of a shelf layer: the product's image ("Logo") and selling price ("Text"). It follows
// price changes of its product; handling it opens the price-setting screen.

#include <functional>
#include <string>

#include "host/Component.h"

namespace mm {

class GoodsLabel : public Component {
public:
    static constexpr const char* LogoName = "Logo";
    static constexpr const char* TextName = "Text";
    static constexpr const char* Tag = "GoodsLabel";
    static constexpr const char* NameKey = "item.setValueLabel";
    static constexpr const char* HighlightClip = "LabelHightLight";

    // Item id whose price is shown; -1 for none.
    int onShowGoodsID = -1;
    std::string myName;

    // Shows the product: its image (when given) and the price text.
    void SetLabel(int goodsID, const std::string& s_prices, const std::string& logo);
    // The price text shown now.
    std::string PriceText() const;
    void SetName(const std::string& text) { myName = text; }

    // A price change: the label of that product stores it again and shows the stored price.
    void OnUpdateProductPrice(int id, float price);
    // Opens the price screen for the label's product (refused during the tutorial's early steps).
    void OpenPriceScreen();

    // Hook for the tutorial's early steps, in which labels refuse to open the screen.
    static inline std::function<bool()> refuseWhileTutorial;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mm
