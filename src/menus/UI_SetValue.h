#pragma once
// The price-setting screen (SetValue): a slider chooses a product's selling price between 40 % of its
// purchase price and an upper bound set by the remote value M; pricing above 205 % of the purchase price
// costs energy, one for every further 20 %, steps already paid for by the current price not charged again.

#include <functional>
#include <vector>

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

class GameObject;
class LocalizeString;
namespace ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace ui

// The numbers the screen's texts show.
struct LocalizeStringInfo {
    float f_OriginPrice = 0.0f;
    float f_MarketPrice = 0.0f;
    float f_NowPrice = 0.0f;
    float f_Price = 0.0f;
    float f_Profit = 0.0f;
};

class UI_SetValue : public BaseUI {
public:
    // --- the price rules ---
    static constexpr float MinShare = 0.4f;
    static constexpr float FreeShare = 2.05f;
    static constexpr float StepShare = 0.2f;
    static constexpr float DefaultMaxEnergyUsage = 10.0f;
    static constexpr float BtnSleepTime = 0.2f;
    static constexpr float PriceStep = 0.01f;

    static float SliderMin(float originPrice) { return MinShare * originPrice; }
    // M below 0 counts as 0: the maximum never falls under the free range.
    static float SliderMax(float originPrice, float m);
    static float MarketPrice(float originPrice, float m) { return SliderMax(originPrice, m) * 0.5f; }
    // Energy the price v costs when the product now sells at nowPrice.
    static int EnergyCost(float v, float nowPrice, float originPrice, float m);

    // The remote "maximum_energy_usage_on_set_value"; set by the remote configuration when it loads.
    static inline std::function<float()> maxEnergyUsage;
    static float MaxEnergyUsage();

    // --- widget names ---
    static constexpr const char* LogoName = "GoodsLogo.Img";
    static constexpr const char* NameText = "GoodsName.Text";
    static constexpr const char* CostText = "UseSanCount.Text";
    static constexpr const char* SliderName = "Prices.Slider";
    static constexpr const char* OkButton = "OK.btn";
    static constexpr const char* AddButton = "ADD.Btn";
    static constexpr const char* MinButton = "Min.Btn";
    static constexpr const char* HandName = "Hand";
    static constexpr const char* PurchaseText = "进货价.Text";
    static constexpr const char* MarketText = "MarketPrice.Text";
    static constexpr const char* PriceText = "Price.Text";
    static constexpr const char* ProfitText = "Profit.Text";
    static constexpr const char* SliderSound = "点击价格滑块";
    static constexpr const char* NoEnergyTip = "tips.体力不足";

    // --- fields ---
    Handle<ui::RectTransform> rt_hand;
    LocalizeStringInfo itemInfo;
    int ID = -1;
    int i_NeedSanCost = 0;
    Handle<ui::Image> img_GoodsLogo;
    Handle<ui::Text> t_GoodsName;
    Handle<ui::Text> t_NeedSanCount;
    Handle<ui::Slider> s_Price;
    bool onLoadData = false;
    bool canSet = true;
    std::vector<Handle<LocalizeString>> allLocalizeStrings;
    std::vector<Handle<ui::Text>> allLocalizeTexts;

    // --- operations ---
    void SetInfor(int _goodsId);
    void SubmitPrice();
    void AddPrices();
    void MinPrices();
    void OnSliderSetPrice(float v);

    // --- screen ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

private:
    void RefreshTexts();
    void Step(float delta);
};

}  // namespace mm
