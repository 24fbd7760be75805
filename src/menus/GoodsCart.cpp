/*
 * Collects lines of goods, prices them, and turns them into a payment and deliveries.
 * ReceiveNewItem clones the line template and adds the copy to allItem; LinesTotal, SubmitBill and
 * ClearItem read that list through Lines. Whatever changes the lines, the discount or the money
 * here ends in CalculateValue, which redraws the total and picks the pay or the video look.
 * Watching the discount video sets getDiscount, which lasts until an order is paid. SubmitBill
 * sends the player to the money video when the price is out of reach.
 */
#include "menus/GoodsCart.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/E_TaskTriggerId.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/ObjectCloner.h"
#include "host/Transform.h"
#include "host/l10n/TextArg.h"
#include "host/tween/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "menus/CartGrid.h"
#include "menus/ShopText.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "progression/TaskManager.h"
#include "shopfloor/GoodsDeliveryManager.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr const char* DiscountScene = "get_discount";
constexpr const char* CostSource = "product";
constexpr const char* VideoSource = "video";
constexpr const char* OrderTip = "tips.订单确认";
constexpr const char* CashTip = "tips.获得现金";

template <class T>
T* Find(const GameObject* root, const char* name) {
    const Transform* t = GameTool::TryFindTheChildComponent<Transform>(root, name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

GameObject* FindObject(const GameObject* root, const char* name) {
    const Transform* t = GameTool::TryFindTheChildComponent<Transform>(root, name);
    return t ? t->gameObject() : nullptr;
}

// Answers 0 when there is no clock, so the purchase event can still be sent.
int DaysPlayed() {
    const TimeMangaer* clock = TimeMangaer::Instance();
    return clock ? clock->PlayDays() : 0;
}

}  // namespace

void GoodsCart::Awake() {
    CartGrid::RegisterCloner();
    FindWidgets();
}

void GoodsCart::OnDestroy() {
    // The pulse loops without end, so it has to be stopped by its id before the label goes away.
    if (discountAniOnShow) Tween::KillById(DiscountTweenId);
}

void GoodsCart::FindWidgets() {
    // Runs once, from Awake or from the first ReceiveNewItem. A second pass would add the button
    // listeners again, and one click on pay would submit twice.
    if (widgetsFound_) return;
    widgetsFound_ = true;
    GameObject* root = gameObject();
    if (GameObject* contain = FindObject(root, ContainName)) {
        tf_Contain = contain->GetComponent<ui::RectTransform>();
        if (contain->childCount() > 0) {
            // The first child is the template that ReceiveNewItem copies. It is switched off and
            // is not in allItem, so it adds nothing to the price.
            itemPrefabs = contain->child(0);
            contain->child(0)->SetActive(false);
        }
    }
    priceCount = Find<ui::Text>(root, TotalName);
    // TotalText answers colour and italic tags, which need rich text to show as styling.
    if (ui::Text* total = priceCount.Get()) total->SetRichText(true);
    adPrice = FindObject(root, AdName);
    priceText = FindObject(root, PayTextName);
    obj_Hand = FindObject(root, HandName);
    if (GameObject* hand = obj_Hand.Get()) hand->SetActive(false);
    btn_DiscountBtn = Find<ui::Button>(root, DiscountButtonName);
    if (ui::Button* discount = btn_DiscountBtn.Get()) {
        rt_DiscountText = Find<ui::RectTransform>(discount->gameObject(), DiscountTextName);
        discount->onClick.AddListener([this] { OnBtnWatchADGetDiscount(); });
        discount->SetInteractable(false);
    }
    if (ui::Button* pay = Find<ui::Button>(root, PayButtonName))
        pay->onClick.AddListener([this] { SubmitBill(); });
    if (ui::Button* clear = Find<ui::Button>(root, ClearButtonName))
        clear->onClick.AddListener([this] { ClearItem(); });
    CalculateValue();
}

std::vector<CartGrid*> GoodsCart::Lines() const {
    std::vector<CartGrid*> lines;
    // A handle may still answer a line whose destruction has begun; such a line must no longer be
    // priced or delivered.
    for (const Handle<CartGrid>& h : allItem)
        if (CartGrid* line = h.Get(); line && !line->IsDestroying()) lines.push_back(line);
    return lines;
}

float GoodsCart::LinesTotal() const {
    float sum = 0.0f;
    for (const CartGrid* line : Lines())
        sum += line->HowMuch();
    return sum;
}

float GoodsCart::OrderPrice() const {
    return LinesTotal() * (getDiscount ? SetDiscountValue : 1.0f);
}

std::string GoodsCart::TotalText(float total, bool discounted, bool affordable) {
    const std::string amount = MoneyText(total);
    if (!affordable)
        return discounted ? "<color=red>" + std::string(DiscountLabel) + "<i>" + amount + "</i></color>"
                          : "<color=red>" + amount + "</color>";
    return discounted ? "<color=green>" + std::string(DiscountLabel) + "<i>" + amount + "</i></color>"
                      : "<color=white>" + amount + "</color>";
}

void GoodsCart::ReceiveNewItem(int goodsID, int unitCount, const std::string& name, float price, int count) {
    FindWidgets();
    GameObject* prefab = itemPrefabs.Get();
    ui::RectTransform* contain = tf_Contain.Get();
    if (!prefab || !contain) {
        GameTool::LogError(std::string_view("购物车：缺少购物车条目模板"));
        return;
    }
    GameObject* copy = ObjectCloner::Instantiate(prefab, contain->gameObject());
    CartGrid* line = copy ? copy->GetComponent<CartGrid>() : nullptr;
    if (!line) {
        GameTool::LogError(std::string_view("购物车：购物车条目模板没有 CartGrid"));
        if (copy) GameObject::Destroy(copy);
        return;
    }
    // Count comes before name and price in CartItemInfo but last in this method's parameters;
    // unitCount is items per box, count is boxes.
    line->Init(this, CartItemInfo(goodsID, unitCount, count, name, price));
    // The line must be in allItem before CalculateValue, or the total would miss it.
    allItem.emplace_back(line);
    CalculateValue();
    SetDisCountAniShow(true);
    if (TutorialLink::Running()) {
        TutorialLink::GoTo(Step_结算购物车商品);
        if (GameObject* hand = obj_Hand.Get()) hand->SetActive(true);
    }
}

void GoodsCart::CalculateValue() {
    // allPrices holds the sum before the discount. Two boxes of 12 items at 1.5 give 36, and a
    // granted discount makes the total 27.
    allPrices = LinesTotal();
    const float total = allPrices * (getDiscount ? SetDiscountValue : 1.0f);
    // Money equal to the total is enough, the same test as in SubmitBill, so the look of the
    // button agrees with what a press does.
    const bool affordable = !(DataManager::GetCurrentMoney() < total);
    if (ui::Text* text = priceCount.Get()) text->SetText(TotalText(total, getDiscount, affordable));
    if (GameObject* ad = adPrice.Get()) ad->SetActive(!affordable);
    if (GameObject* pay = priceText.Get()) pay->SetActive(affordable);
    if (GameObject* empty = FindObject(gameObject(), EmptyName)) empty->SetActive(Lines().empty());
}

void GoodsCart::SetDisCountAniShow(bool show) {
    ui::RectTransform* label = rt_DiscountText.Get();
    if (show) {
        // Adding more lines does not restart a running pulse, and once the discount is granted the
        // button stays off, so one order cannot earn it twice.
        if (discountAniOnShow || getDiscount) return;
        Tween::KillById(DiscountTweenId);
        if (label)
            Tween::Scale(label->transform(), DiscountPulseScale, DiscountPulseSeconds)
                .SetEase(Ease::OutQuad)
                .SetLoops(-1, LoopType::Yoyo)
                .SetId(DiscountTweenId);
        discountAniOnShow = true;
        if (ui::Button* button = btn_DiscountBtn.Get()) button->SetInteractable(true);
        return;
    }
    if (!discountAniOnShow) return;
    Tween::KillById(DiscountTweenId);
    // The pulse can be stopped partway, so the label is put back to its normal size.
    if (label) label->transform()->SetLocalScale(glm::vec3(1.0f));
    discountAniOnShow = false;
    if (ui::Button* button = btn_DiscountBtn.Get()) button->SetInteractable(false);
}

void GoodsCart::OnBtnWatchADGetDiscount() {
    // The cart may be gone when the callback runs; the handle then answers null and no discount is
    // set.
    Handle<GoodsCart> self(this);
    GameTool::ShowRewordAD(DiscountScene, [self] {
        GoodsCart* cart = self.Get();
        if (!cart) return;
        cart->getDiscount = true;
        cart->SetDisCountAniShow(false);
        // Has to follow getDiscount, since the new total and whether it is affordable depend on
        // it.
        cart->CalculateValue();
    });
}

// Works from one list of lines for price, deliveries and events. The list holds raw pointers, so
// ClearItem, which destroys the lines, has to come after the loop.
void GoodsCart::SubmitBill() {
    const std::vector<CartGrid*> lines = Lines();
    float sum = 0.0f;
    for (const CartGrid* line : lines)
        sum += line->HowMuch();
    const float price = sum * (getDiscount ? SetDiscountValue : 1.0f);
    // Too little money starts the money video instead; the lines and the discount stay, and the
    // player has to press pay again afterwards.
    if (DataManager::GetCurrentMoney() < price) {
        OnWatchAd();
        return;
    }
    DataManager::AddMoney(-price, CostSource, "");
    int boxes = 0;
    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Instance();
    if (!delivery && !lines.empty())
        GameTool::LogError(std::string_view("购物车：没有货物物流，订单无法发货"));
    namespace a = analytics;
    for (const CartGrid* line : lines) {
        const CartItemInfo& info = line->GetCartItemInfo();
        // Queues one package per box: a line with count 3 makes three calls with the same ID.
        for (int i = 0; i < info.count; ++i)
            if (delivery) delivery->AddGoodsToSqueue(info.ID);
        boxes += info.count;
        TavroSdk::Instance().Track(a::event::UI,
                                   KVItems{{a::key::scene, std::string(a::value::shop_panel)},
                                           {a::key::ui_action, std::string(a::value::click_buy)},
                                           {a::key::item_name, info.name},
                                           {a::key::item_num, info.count},
                                           {a::key::life_day, DaysPlayed()}});
    }
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::PurchaseItems, boxes);
    // The discount is used up by this order. It is reset before ClearItem, whose CalculateValue
    // would otherwise still draw the discounted label.
    getDiscount = false;
    ClearItem();
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(OrderTip));
    if (TutorialLink::Running()) {
        if (GameObject* hand = obj_Hand.Get()) hand->SetActive(false);
        // Moves on from the checkout step alone, so a purchase made during another step does not
        // make the tutorial jump.
        if (TutorialLink::Step() == Step_结算购物车商品) TutorialLink::GoTo(Step_等待关闭商店);
    }
}

void GoodsCart::OnWatchAd() {
    Handle<GoodsCart> self(this);
    GameTool::ShowRewordAD(analytics::value::get_money, [self] {
        // The money is added even if the cart is gone by now; the handle guards just the redraw,
        // which comes after so that it sees the new balance.
        DataManager::AddMoney(VideoMoney, VideoSource, "");
        if (GoodsCart* cart = self.Get()) cart->CalculateValue();
        const l10n::TextArg args[] = {l10n::TextArg(static_cast<int>(VideoMoney))};
        // Without a translation the key itself becomes the tip. Every dollar sign is then removed
        // from the text.
        std::string tip = LocalizationManager::GetGameString(CashTip, args).value_or(CashTip);
        std::erase(tip, '$');
        EventDispatcher::TriggerEvent(E_MessageType::ShowTipsString, tip);
        TavroSdk::Instance().Track(
            analytics::event::vu_rewardAd,
            KVItems{{analytics::key::scene, std::string(analytics::value::get_money)}});
    });
}

// Leaves getDiscount alone, so a discount earned before pressing clear still holds for the next
// lines.
void GoodsCart::ClearItem() {
    const std::vector<CartGrid*> lines = Lines();
    // Destroys from the last line to the first, over a separate list, so allItem can be emptied
    // afterwards in one go.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        GameObject::Destroy((*it)->gameObject());
    allItem.clear();
    SetDisCountAniShow(false);
    CalculateValue();
}

void GoodsCart::RemoveOneItem(CartGrid* item) {
    // Drops the line's handle and, in the same pass, handles whose line no longer exists. A null
    // item just does this tidying and the recount.
    std::erase_if(allItem, [item](const Handle<CartGrid>& h) { return h.Get() == item || !h; });
    if (item) GameObject::Destroy(item->gameObject());
    CalculateValue();
}

}  // namespace mm
