/*
 * Lets the player price a product with a slider or two held buttons, and charges energy for high
 * prices. The SetValueInfo message hands a product id to SetInfor, which fills itemInfo, sets up
 * the slider and runs OnSliderSetPrice once; later slider changes take that same path to update
 * profit, cost and texts. SubmitPrice spends the i_NeedSanCost left by the last such run, then
 * stores the price and announces it. The player is held still between ShowUI and HideUI, and
 * canSet limits how fast the held buttons step.
 */
#include "menus/UI_SetValue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "data/E_ItemKeyWord.h"
#include "data/GameDefine.h"
#include "data/ItemData.h"
#include "framework/AudioManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/LocalizeString.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/l10n/TextArg.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr int PriceTutorialStep = 8;     // 设置价格标签
constexpr int OpenShopTutorialStep = 9;  // 引导开店
constexpr const char* EnergyReason = "product";

// A missing child gives null here, so what this returns has to be tested before use.
template <class T>
T* Find(const GameObject* root, const char* name) {
    const Transform* t = GameTool::FindTheChild(root, name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Presses a button for as long as it is held: the callback runs every frame between press and release.
class HoldRepeat final : public Component,
                         public ui::IPointerDownHandler,
                         public ui::IPointerUpHandler,
                         public ui::IPointerExitHandler {
public:
    std::function<void()> onHeld;
    void OnPointerDown(ui::PointerEventData&) override { held_ = true; }
    void OnPointerUp(ui::PointerEventData&) override { held_ = false; }
    void OnPointerExit(ui::PointerEventData&) override { held_ = false; }
    // A button disabled or left while pressed may not receive the release, and held_ would then
    // keep firing the callback; both cases therefore end the hold too.
    void OnDisable() override { held_ = false; }
    void Update() override {
        if (held_ && onHeld) onHeld();
    }

private:
    bool held_ = false;
};

}  // namespace

// The range reaches one step past the m steps that can be charged. With a purchase price of 10 and
// m of 10 the maximum is 10 * (11 * 0.2 + 2.05) = 42.5, which is 11 steps above the free limit of
// 20.5, while EnergyCost stops at 10.
float UI_SetValue::SliderMax(float originPrice, float m) {
    const float clamped = std::max(0.0f, m);
    return originPrice * ((clamped + 1.0f) * StepShare + FreeShare);
}

int UI_SetValue::EnergyCost(float v, float nowPrice, float originPrice, float m) {
    const float free = FreeShare * originPrice;
    // Keeping or lowering the price is free, as is any price up to the limit. The negated
    // comparisons also send NaN here, before it can reach the integer casts.
    if (!(v > nowPrice) || !(v > free)) return 0;
    const float step = StepShare * originPrice;
    // A purchase price of 0 makes the step 0, and the divisions below need a positive one.
    if (!(step > 0.0f)) return 0;
    // A whisker of tolerance: 22.5 with a step of 2 is 1.2499999 steps in floats, still one whole step.
    constexpr float Tolerance = 1e-4f;
    const int a = static_cast<int>(std::trunc((v - free) / step + Tolerance));
    const int b = static_cast<int>(std::trunc((nowPrice - free) / step + Tolerance));
    // A current price under the free limit gives a negative count: 10 against a limit of 20.5 and
    // a step of 2 is -5. Without the floor at 0 those five free steps would be added to the cost.
    const int cost = a - std::max(b, 0);
    // The cast drops any fraction of m, and the floor at 0 keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    return std::clamp(cost, 0, static_cast<int>(std::max(0.0f, m)));
}

float UI_SetValue::MaxEnergyUsage() {
    return maxEnergyUsage ? maxEnergyUsage() : DefaultMaxEnergyUsage;
}

void UI_SetValue::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::SetValue;
    UIType type = GetUIType();
    type.uiRootType = E_UIRootType::置顶;
    uiType = type;
}

void UI_SetValue::UIInit() {
    itemInfo = {};
    GameObject* root = gameObject();
    img_GoodsLogo = Find<ui::Image>(root, LogoName);
    t_GoodsName = Find<ui::Text>(root, NameText);
    t_NeedSanCount = Find<ui::Text>(root, CostText);
    s_Price = Find<ui::Slider>(root, SliderName);
    rt_hand = Find<ui::RectTransform>(root, HandName);
    allLocalizeStrings.clear();
    allLocalizeTexts.clear();
    // "MarketPrice.Text" is bound twice, as the screen's layout has always done.
    for (const char* name : {PurchaseText, MarketText, PriceText, ProfitText, MarketText}) {
        const Transform* t = GameTool::FindTheChild(root, name);
        if (!t) continue;
        // Both lists get an entry for each child found, even if it lacks the component;
        // RefreshTexts skips the empty handles.
        allLocalizeTexts.emplace_back(t->gameObject()->GetComponent<ui::Text>());
        allLocalizeStrings.emplace_back(t->gameObject()->GetComponent<LocalizeString>());
    }
    auto wireHold = [root](const char* name, std::function<void()> fn) {
        const Transform* t = GameTool::FindTheChild(root, name);
        if (!t) return;
        // Reuses a HoldRepeat already on the button and replaces its callback, so one press does
        // not drive two of them.
        t->gameObject()->GetOrAddComponent<HoldRepeat>()->onHeld = std::move(fn);
    };
    wireHold(AddButton, [this] { AddPrices(); });
    wireHold(MinButton, [this] { MinPrices(); });
    if (ui::Button* ok = Find<ui::Button>(root, OkButton)) ok->onClick.AddListener([this] { SubmitPrice(); });
    if (ui::Slider* slider = s_Price.Get())
        slider->onValueChanged.AddListener([this](float v) { OnSliderSetPrice(v); });
    BaseUI::UIInit();
}

void UI_SetValue::AddMessageListener() {
    EventDispatcher::AddListener(E_MessageType::SetValueInfo, this, &UI_SetValue::SetInfor);
}

// Event, object and method must stay the same as in AddMessageListener, or the registration would
// not be matched.
void UI_SetValue::RemoveMessageListener() {
    EventDispatcher::RemoveListener(E_MessageType::SetValueInfo, this, &UI_SetValue::SetInfor);
}

void UI_SetValue::ShowUI() {
    BaseUI::ShowUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(false);
    if (ui::RectTransform* hand = rt_hand.Get())
        hand->gameObject()->SetActive(TutorialLink::RunningAt(PriceTutorialStep));
}

void UI_SetValue::HideUI() {
    BaseUI::HideUI();
    if (PBehaviour* player = GameDefine::p_Control.Get()) player->CanMove(true);
    // Closing the screen moves a running tutorial on, whether or not a price was submitted.
    if (TutorialLink::Running()) TutorialLink::GoTo(OpenShopTutorialStep);
    // Reopens the step lock in case the screen closes before the delayed reset has run; otherwise
    // the held buttons could stay dead at the next show.
    canSet = true;
}

void UI_SetValue::SetInfor(int _goodsId) {
    ID = _goodsId;
    // Setting the range can move the slider's value. While this flag is up OnSliderSetPrice
    // returns at once, so a half-loaded product causes no sound, cost or text update.
    onLoadData = true;
    itemInfo.f_OriginPrice = ItemData::ReadFloat(ID, E_ItemKeyWord::price, 0.0f);
    itemInfo.f_NowPrice = DataManager::GetProductPrice(ID, itemInfo.f_OriginPrice);
    const float m = MaxEnergyUsage();
    const float max = SliderMax(itemInfo.f_OriginPrice, m);
    itemInfo.f_MarketPrice = max * 0.5f;
    itemInfo.f_Profit = itemInfo.f_NowPrice - itemInfo.f_OriginPrice;
    if (ui::Slider* slider = s_Price.Get()) {
        slider->SetRange(SliderMin(itemInfo.f_OriginPrice), max);
        slider->SetValueWithoutNotify(itemInfo.f_NowPrice);
    }
    if (ui::Text* name = t_GoodsName.Get()) name->SetText(ItemData::ReadItemName(ID));
    if (ui::Image* logo = img_GoodsLogo.Get())
        logo->SetSprite(ResPath::ItemImage + ItemData::ReadInfo(ID, E_ItemKeyWord::imgname));
    onLoadData = false;
    RefreshTexts();
    // The silent set above raised no listener, so the price, profit and cost are worked out here,
    // after the flag is cleared. The value is read back from the slider because its range may have
    // limited it.
    OnSliderSetPrice(s_Price ? s_Price->value() : itemInfo.f_NowPrice);
}

void UI_SetValue::OnSliderSetPrice(float v) {
    if (onLoadData) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(SliderSound);
    itemInfo.f_Price = v;
    itemInfo.f_Profit = v - itemInfo.f_OriginPrice;
    // The cost is always measured from the price the product had when loaded, so dragging back and
    // forth does not add up charges.
    i_NeedSanCost = EnergyCost(v, itemInfo.f_NowPrice, itemInfo.f_OriginPrice, MaxEnergyUsage());
    RefreshTexts();
    if (ui::Text* cost = t_NeedSanCount.Get()) {
        const bool show = i_NeedSanCost > 0;
        cost->SetText(std::to_string(i_NeedSanCost));
        cost->gameObject()->SetActive(show);
        if (GameObject* parent = cost->gameObject()->parent()) parent->SetActive(show);
    }
}

void UI_SetValue::RefreshTexts() {
    const l10n::TextArgs args{l10n::TextArg::Named("f_OriginPrice", itemInfo.f_OriginPrice),
                              l10n::TextArg::Named("f_MarketPrice", itemInfo.f_MarketPrice),
                              l10n::TextArg::Named("f_NowPrice", itemInfo.f_NowPrice),
                              l10n::TextArg::Named("f_Price", itemInfo.f_Price),
                              l10n::TextArg::Named("f_Profit", itemInfo.f_Profit)};
    for (const Handle<LocalizeString>& s : allLocalizeStrings)
        if (LocalizeString* ls = s.Get()) {
            ls->SetArguments(args);
            ls->RefreshString();
        }
    // Must follow the refresh above, which can write the texts anew: the dollar signs are cut from
    // the finished text, not from the localised source.
    for (const Handle<ui::Text>& t : allLocalizeTexts) {
        ui::Text* text = t.Get();
        if (!text) continue;
        std::string s = text->text();
        s.erase(std::remove(s.begin(), s.end(), '$'), s.end());
        text->SetText(s);
    }
}

// HoldRepeat calls this every frame, but the lock lets one step through per 0.2 seconds, so a held
// button moves the price by about 0.05 a second. SetValue is used without the silent variant so
// that the slider's listener recomputes the cost.
void UI_SetValue::Step(float delta) {
    if (!canSet) return;
    if (ui::Slider* slider = s_Price.Get()) slider->SetValue(slider->value() + delta);
    canSet = false;
    Invoke("ResetCanSet", BtnSleepTime, [this] { canSet = true; });
}

void UI_SetValue::AddPrices() {
    Step(PriceStep);
}

void UI_SetValue::MinPrices() {
    Step(-PriceStep);
}

void UI_SetValue::SubmitPrice() {
    if (i_NeedSanCost > 0) {
        if (i_NeedSanCost >= DataManager::GetCurrentEnergy()) {
            EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(NoEnergyTip));
            // Leaves the screen open with the price unsaved, so the player can choose a cheaper
            // one.
            return;
        }
        DataManager::AddEnergy(-i_NeedSanCost, EnergyReason, "");
        // Cleared once paid, so that a second submit without a slider change does not charge
        // again.
        i_NeedSanCost = 0;
    }
    HideThis();
    GameTool::Log("提交价格了");
    const float price = s_Price ? s_Price->value() : itemInfo.f_Price;
    // Stored before the event goes out, so a listener that asks DataManager already gets the new
    // price.
    DataManager::SetProductPrice(ID, price);
    EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, ID, price);
}

}  // namespace mm
