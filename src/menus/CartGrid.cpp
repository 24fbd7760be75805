/*
 * Runs one row of the shopping cart: its name, count and total price, and the buttons that change
 * the count. GoodsCart fills the row through Init; after that each click changes myInfo, redraws
 * the row and has the cart recalculate its value. A name too wide for its place scrolls, and this
 * is started again whenever the row is enabled and stopped when it is disabled.
 */
#include "menus/CartGrid.h"

#include <string>

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/ObjectCloner.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "menus/GoodsCart.h"
#include "menus/ShopText.h"

namespace mm {
namespace {

// Room kept between the end of a scrolling name and its start again.
constexpr float NameScrollGap = 10.0f;
constexpr float NameScrollShare = 0.9f;

template <class T>
T* Find(const GameObject* root, const char* name) {
    return GameTool::TryFindTheChildComponent<T>(root, name);
}

}  // namespace

void CartGrid::RegisterCloner() {
    if (ObjectCloner::IsRegistered<CartGrid>()) return;
    ObjectCloner::Register<CartGrid>({},
                                     [](const CartGrid& from, CartGrid& to, const ObjectCloner::Map& map) {
                                         // Only the cart reference is set here, passed through the
                                         // map; a copy's widgets are looked up by FindWidgets.
                                         to.myLord = map.Remap(from.myLord);
                                     });
}

void CartGrid::Awake() {
    FindWidgets();
}

void CartGrid::FindWidgets() {
    // Both Awake and Init call this, in either order. A second pass would add the listeners again
    // and count each click twice.
    if (widgetsFound_) return;
    widgetsFound_ = true;
    GameObject* root = gameObject();
    tt_Name = Find<ui::Text>(root, NameText);
    tt_count = Find<ui::Text>(root, CountText);
    tt_TotalPrice = Find<ui::Text>(root, TotalText);
    if (ui::Button* add = Find<ui::Button>(root, AddButton)) add->onClick.AddListener([this] { AddCount(); });
    if (ui::Button* sub = Find<ui::Button>(root, SubButton)) sub->onClick.AddListener([this] { SubCount(); });
}

void CartGrid::Init(GoodsCart* _master, const CartItemInfo& giveInfo) {
    FindWidgets();
    myLord = _master;
    myInfo = giveInfo;
    if (ui::Text* name = tt_Name.Get()) name->SetText(myInfo.name);
    Refresh();
    gameObject()->SetActive(true);
    gameObject()->SetName(ObjectNamePrefix + myInfo.name);
    // Set after SetActive, so on the first Init an OnEnable raised by it does not start the scroll
    // as well.
    isInit = true;
    StartNameScroll();
}

void CartGrid::Refresh() {
    if (ui::Text* count = tt_count.Get()) count->SetText(std::to_string(myInfo.count));
    if (ui::Text* total = tt_TotalPrice.Get()) total->SetText(MoneyText(HowMuch()));
}

void CartGrid::AddCount() {
    ++myInfo.count;
    Refresh();
    if (GoodsCart* cart = myLord.Get()) cart->CalculateValue();
}

void CartGrid::SubCount() {
    --myInfo.count;
    // Going from 1 to 0 removes the row, so a count of 0 is never displayed.
    if (myInfo.count < 1) {
        if (GoodsCart* cart = myLord.Get())
            cart->RemoveOneItem(this);
        else
            GameObject::Destroy(gameObject());
        return;
    }
    Refresh();
    if (GoodsCart* cart = myLord.Get()) cart->CalculateValue();
}

void CartGrid::OnEnable() {
    if (isInit) StartNameScroll();
}

void CartGrid::OnDisable() {
    // The scroll may still be waiting or already running, so both are stopped.
    CancelInvoke("NameScroll");
    if (ui::Text* name = tt_Name.Get()) Tween::Kill(name->rectTransform());
}

void CartGrid::StartNameScroll() {
    ui::Text* name = tt_Name.Get();
    if (!name) return;
    ui::RectTransform* rect = name->rectTransform();
    if (!rect) return;
    Tween::Kill(rect);
    CancelInvoke("NameScroll");
    // Measured from the current text, so the name must be set before this runs.
    const float width = name->preferredWidth();
    // With anchor and pivot at the left middle, x = 0 is the parent's left edge and negative
    // values move the name left.
    rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect->SetPivot({0.0f, 0.5f});
    rect->SetSizeDelta({width + NameScrollGap, rect->sizeDelta().y});
    rect->SetAnchoredPositionX(0.0f);
    // After a pause, once the line has its place in the list, a name too long for it glides left and starts
    // over, endlessly.
    Handle<ui::RectTransform> target(rect);
    // The handle is asked again after the delay, because the name may have been destroyed
    // meanwhile.
    Invoke("NameScroll", NameScrollDelay, [target, width] {
        ui::RectTransform* r = target.Get();
        ui::RectTransform* parent = r ? r->parentRect() : nullptr;
        if (!parent || width <= parent->rect().width) return;
        // A name 200 wide in a 150 wide parent glides to -180, then jumps back to 0.
        Tween::AnchorPosX(r, -NameScrollShare * width, NameScrollSeconds).SetLoops(-1, LoopType::Restart);
    });
}

}  // namespace mm
