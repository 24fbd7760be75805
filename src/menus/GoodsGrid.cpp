/*
 * Runs one product's tile in the shop, from choosing a number of boxes to handing them to the
 * cart. Init fills the tile with the product; the plus and minus buttons go through SetBuyCount,
 * and SubmitToCart sends product, price and count to GoodsCart. The chosen count has no field of
 * its own: the count text stores it, and BuyCount reads it back for the price, the buttons and the
 * cart.
 */
#include "menus/GoodsGrid.h"

#include <string>

#include "data/InvariantNumber.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ObjectCloner.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "menus/GoodsCart.h"
#include "menus/ShopText.h"

namespace mm {
namespace {

template <class T>
T* Find(const GameObject* root, const char* name) {
    return GameTool::TryFindTheChildComponent<T>(root, name);
}

}  // namespace

void GoodsGrid::RegisterCloner() {
    if (ObjectCloner::IsRegistered<GoodsGrid>()) return;
    ObjectCloner::Register<GoodsGrid>(
        [](const GoodsGrid& from, GoodsGrid& to) {
            // The plain values are copied here, and the handles go through the map below. The text
            // handles and widgetsFound_ are left out on purpose of the copy: each tile has to find
            // its own widgets and bind its own buttons.
            to.goodsID = from.goodsID;
            to.whatType = from.whatType;
            to.f_Value = from.f_Value;
            to.i_UnitCount = from.i_UnitCount;
        },
        [](const GoodsGrid& from, GoodsGrid& to, const ObjectCloner::Map& map) {
            to.cart = map.Remap(from.cart);
            to.typeNode = map.Remap(from.typeNode);
        });
}

void GoodsGrid::Awake() {
    FindWidgets();
}

void GoodsGrid::FindWidgets() {
    // Both Awake and Init call this; the flag keeps the listeners single, or one press of plus
    // would add two boxes.
    if (widgetsFound_) return;
    widgetsFound_ = true;
    GameObject* root = gameObject();
    tt_buyCount = Find<ui::Text>(root, BuyCountText);
    tt_totalPrice = Find<ui::Text>(root, TotalText);
    // A node that is already set, for example by the cloner, is kept; the search by name is the
    // fallback.
    if (!typeNode)
        if (Transform* node = Find<Transform>(root, TypeNodeName)) typeNode = node->gameObject();
    if (ui::Button* add = Find<ui::Button>(root, AddButton))
        add->onClick.AddListener([this] { AddBuyCount(); });
    if (ui::Button* sub = Find<ui::Button>(root, SubButton))
        sub->onClick.AddListener([this] { SubBuyCount(); });
    if (ui::Button* submit = Find<ui::Button>(root, SubmitButton))
        submit->onClick.AddListener([this] { SubmitToCart(); });
}

int GoodsGrid::BuyCount() const {
    // The count is 1 when the tile has no count text, and changing it then has no effect.
    int count = 1;
    if (const ui::Text* text = tt_buyCount.Get()) InvariantNumber::TryParseInt(text->text(), count);
    return count;
}

void GoodsGrid::SetBuyCount(int count) {
    // The text is written first because RefreshTotalPrice reads the count back from it.
    if (ui::Text* text = tt_buyCount.Get()) text->SetText(std::to_string(count));
    RefreshTotalPrice();
}

void GoodsGrid::Init(const std::string& _name, int ID, const std::string& _logo, E_GoodsType _goodsType,
                     float _value, int _oneUnitCount) {
    // Init may come before Awake, and the handles used below must be filled by then.
    FindWidgets();
    goodsID = ID;
    f_Value = _value;
    i_UnitCount = _oneUnitCount;
    GameObject* root = gameObject();
    if (ui::Text* count = tt_buyCount.Get()) count->SetText("1");
    SetName(_name);
    if (ui::Text* price = Find<ui::Text>(root, PriceText)) price->SetText(MoneyText(f_Value));
    if (ui::Text* units = Find<ui::Text>(root, UnitCountText)) units->SetText(std::to_string(i_UnitCount));
    if (ui::Image* image = Find<ui::Image>(root, ImageName)) image->SetSprite(_logo);
    if (GameObject* node = typeNode.Get()) {
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->SetActive(false);
        // The type's number picks the child to show, so the children's order must match
        // E_GoodsType. A number outside the range leaves them all off.
        const int index = static_cast<int>(_goodsType);
        if (index >= 0 && index < node->childCount()) node->child(index)->SetActive(true);
    }
    whatType = _goodsType;
    RefreshTotalPrice();
}

void GoodsGrid::SetName(const std::string& _name) {
    if (ui::Text* name = Find<ui::Text>(gameObject(), NameText)) name->SetText(_name);
}

void GoodsGrid::RefreshTotalPrice() {
    // Price per item times items per box times boxes, the same product as CartItemInfo::Total: 1.5
    // x 12 x 2 gives 36.
    const float total = f_Value * static_cast<float>(i_UnitCount) * static_cast<float>(BuyCount());
    if (ui::Text* text = tt_totalPrice.Get()) text->SetText(MoneyText(total));
}

void GoodsGrid::AddBuyCount() {
    SetBuyCount(BuyCount() + 1);
}

void GoodsGrid::SubBuyCount() {
    const int count = BuyCount();
    // One box is the least: 3 becomes 2, while 1 or anything lower becomes 1.
    SetBuyCount(count <= 1 ? 1 : count - 1);
}

void GoodsGrid::SubmitToCart() {
    std::string name;
    // The cart line gets the name as the tile shows it now, so a later SetName does not change
    // lines already added.
    if (const ui::Text* text = Find<ui::Text>(gameObject(), NameText)) name = text->text();
    if (GoodsCart* target = cart.Get())
        target->ReceiveNewItem(goodsID, i_UnitCount, name, f_Value, BuyCount());
    // Comes after the cart has been given BuyCount(), since it overwrites the text that holds the
    // count.
    SetBuyCount(1);
}

}  // namespace mm
