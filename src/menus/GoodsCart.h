#pragma once
// The cart of the goods page: one line per add (CartGrid), the order total with the video discount, the pay
// button. Paying takes the money as goods cost ("product") and queues one delivery package per box. The cart
// lives in memory only; hiding the shop screen keeps it.
//
// The order is priced and delivered from the same lines: every line of allItem counts, shown or not, so
// what is charged is exactly what is sent.

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Object.h"
#include "menus/CartItemInfo.h"

namespace mm {

class CartGrid;
class GameObject;
class Transform;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui

class GoodsCart : public Component {
public:
    // --- rules ---
    // The price factor while the discount is granted, and the label that says so.
    static constexpr float SetDiscountValue = 0.75f;
    static constexpr const char* DiscountLabel = "(25%off)";
    static constexpr float VideoMoney = 300.0f;
    static constexpr const char* DiscountTweenId = "DiscountTxtJump";
    static constexpr float DiscountPulseScale = 1.3f;
    static constexpr float DiscountPulseSeconds = 0.5f;

    // --- widget names (the layout contract) ---
    static constexpr const char* ContainName = "内容";
    static constexpr const char* TotalName = "总价.txt";
    static constexpr const char* AdName = "Ad";
    static constexpr const char* PayTextName = "购买.Text";
    static constexpr const char* PayButtonName = "购买.btn";
    static constexpr const char* ClearButtonName = "清空.btn";
    static constexpr const char* HandName = "教程小手";
    static constexpr const char* DiscountButtonName = "视频折扣.btn";
    static constexpr const char* DiscountTextName = "Discount.Text";
    // Shown while the cart has no line.
    static constexpr const char* EmptyName = "空.Text";

    // --- tutorial steps ---
    static constexpr int Step_购买商品 = 11;
    static constexpr int Step_结算购物车商品 = 12;
    static constexpr int Step_等待关闭商店 = 13;

    // --- fields ---
    Handle<ui::RectTransform> tf_Contain;
    Handle<GameObject> itemPrefabs;
    float allPrices = 0.0f;
    std::vector<Handle<CartGrid>> allItem;
    Handle<ui::Text> priceCount;
    Handle<GameObject> adPrice;
    Handle<GameObject> priceText;
    Handle<GameObject> obj_Hand;
    Handle<ui::Button> btn_DiscountBtn;
    Handle<ui::RectTransform> rt_DiscountText;
    bool discountAniOnShow = false;
    bool getDiscount = false;

    // --- operations ---
    void ReceiveNewItem(int goodsID, int unitCount, const std::string& name, float price, int count);
    void CalculateValue();
    void RemoveOneItem(CartGrid* item);
    void ClearItem();
    void OnBtnWatchADGetDiscount();
    void SubmitBill();
    void OnWatchAd();
    // The order price now: the lines' sum, times the discount factor while it is granted.
    float OrderPrice() const;
    // The lines that are still in the cart, in the order they were added.
    std::vector<CartGrid*> Lines() const;
    // Starts or stops the discount label's pulse (and with it whether the discount button can be pressed).
    void SetDisCountAniShow(bool show);
    // The text the total shows for a total and whether it is affordable (rich-text markup).
    static std::string TotalText(float total, bool discounted, bool affordable);

    void Awake() override;
    void OnDestroy() override;

private:
    void FindWidgets();
    // The lines' sum without discount.
    float LinesTotal() const;
    bool widgetsFound_ = false;
};

}  // namespace mm
