#pragma once
// One line of the cart: the product's name (scrolling when it is too long for its place), the box count
// with its - and + buttons, and the line total.

#include "host/Component.h"
#include "host/Object.h"
#include "menus/CartItemInfo.h"

namespace mm {

class GoodsCart;
namespace ui {
class Text;
}  // namespace ui

class CartGrid : public Component {
public:
    // --- widget names ---
    static constexpr const char* NameText = "名称.txt";
    static constexpr const char* CountText = "数量.txt";
    static constexpr const char* TotalText = "总价.txt";
    static constexpr const char* AddButton = "加.btn";
    static constexpr const char* SubButton = "减.btn";
    static constexpr const char* ObjectNamePrefix = "代购Item-";
    static constexpr float NameScrollDelay = 3.0f;
    static constexpr float NameScrollSeconds = 5.0f;

    // --- fields ---
    Handle<GoodsCart> myLord;
    Handle<ui::Text> tt_TotalPrice;
    Handle<ui::Text> tt_count;
    Handle<ui::Text> tt_Name;
    CartItemInfo myInfo;
    bool isInit = false;

    // --- operations ---
    void Init(GoodsCart* _master, const CartItemInfo& giveInfo);
    const CartItemInfo& GetCartItemInfo() const { return myInfo; }
    float HowMuch() const { return myInfo.Total(); }
    void AddCount();
    void SubCount();

    // Lets ObjectCloner copy a line template.
    static void RegisterCloner();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Finds the row's widgets and binds its buttons, once (from Awake, or from Init when that comes first).
    void FindWidgets();
    bool widgetsFound_ = false;
    void Refresh();
    void StartNameScroll();
};

}  // namespace mm
