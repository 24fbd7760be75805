#pragma once
// The shop computer's goods page (the product list with its filters, and the cart) and offers page, built
// into their containers of the shop screen. The goods page lays its list and cart side by side on a wide
// screen and one above the other on a tall one.

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class ShopPages {
public:
    // Builds the goods page into its container (with MenuGoods, GoodsGrid rows' template, GoodsCart).
    static void BuildGoodsPage(GameObject* page);
    // Builds the offers page into its container (with MenuBuy and its CashBuyGrid rows).
    static void BuildBuyPage(GameObject* page);
    // Lets the row templates' localised labels be copied with the rows.
    static void RegisterCloners();
};

}  // namespace mm::content
