#pragma once
// One product row of the goods page: image, name, type chip, unit price, items per box, the number of
// boxes with - and + buttons, the row total and the button that puts the boxes into the cart.

#include <string>

#include "data/E_GoodsType.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/l10n/LocaleTextCallback.h"

namespace mm {

class GameObject;
class GoodsCart;
namespace ui {
class Text;
}  // namespace ui

class GoodsGrid : public Component {
public:
    // --- widget names ---
    static constexpr const char* NameText = "物品名称";
    static constexpr const char* PriceText = "售价.txt";
    static constexpr const char* UnitCountText = "单位数量";
    static constexpr const char* ImageName = "物品图片";
    static constexpr const char* HandName = "教程小手";
    static constexpr const char* BuyCountText = "数量.txt";
    static constexpr const char* TotalText = "总价.txt";
    static constexpr const char* TypeNodeName = "类型";
    static constexpr const char* AddButton = "加.btn";
    static constexpr const char* SubButton = "减.btn";
    static constexpr const char* SubmitButton = "加入购物车.btn";

    // --- fields ---
    int goodsID = 0;
    E_GoodsType whatType = E_GoodsType::Null;
    Handle<GoodsCart> cart;
    Handle<ui::Text> tt_buyCount;
    float f_Value = 0.0f;
    int i_UnitCount = 0;
    Handle<ui::Text> tt_totalPrice;
    Handle<GameObject> typeNode;
    // Follows the locale for the row's name (kept while the row lives).
    l10n::LocaleTextCallback nameCallback;

    int GoodsID() const { return goodsID; }
    // The boxes the row would add now (the number its count text holds).
    int BuyCount() const;

    // --- operations ---
    void Init(const std::string& _name, int ID, const std::string& _logo, E_GoodsType _goodsType,
              float _value, int _oneUnitCount);
    void AddBuyCount();
    void SubBuyCount();
    void SubmitToCart();
    void SetName(const std::string& _name);
    void RefreshTotalPrice();

    // Lets ObjectCloner copy a row template.
    static void RegisterCloner();

    void Awake() override;

private:
    // Finds the row's widgets and binds its buttons, once (from Awake, or from Init when that comes first).
    void FindWidgets();
    bool widgetsFound_ = false;
    void SetBuyCount(int count);
};

}  // namespace mm
