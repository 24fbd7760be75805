#include "shopfloor/GoodsLabel.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "framework/E_MessageType.h"
#include "framework/E_UiId.h"
#include "framework/EventDispatcher.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/l10n/LocaleTextCallback.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace mm {
namespace {

constexpr const char* CannotInteractTip = "tips.现在不可交互";

template <class T>
T* ChildWidget(const GameObject* self, const char* name) {
    for (int i = 0; i < self->childCount(); ++i)
        if (GameObject* c = self->child(i); c->name() == name) return c->GetComponent<T>();
    return nullptr;
}

}  // namespace

void GoodsLabel::Awake() {
    gameObject()->SetTag(Tag);
    myName = ItemData::ReadLocalizationString(
        NameKey, l10n::MakeLocaleTextCallback([self = Handle<GoodsLabel>(this)](const std::string& text) {
            if (GoodsLabel* label = self.Get()) label->SetName(text);
        }));
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, this, &GoodsLabel::OnUpdateProductPrice);
}

void GoodsLabel::OnDestroy() {
    EventDispatcher::RemoveListener(E_MessageType::UpdateProductPrice, this,
                                    &GoodsLabel::OnUpdateProductPrice);
}

void GoodsLabel::SetLabel(int goodsID, const std::string& s_prices, const std::string& logo) {
    onShowGoodsID = goodsID;
    if (!logo.empty())
        if (ui::Image* image = ChildWidget<ui::Image>(gameObject(), LogoName)) image->SetSprite(logo);
    if (ui::Text* text = ChildWidget<ui::Text>(gameObject(), TextName)) text->SetText(s_prices);
}

std::string GoodsLabel::PriceText() const {
    const ui::Text* text = ChildWidget<ui::Text>(gameObject(), TextName);
    return text ? text->text() : "";
}

void GoodsLabel::OnUpdateProductPrice(int id, float price) {
    if (id != onShowGoodsID) return;
    DataManager::SetProductPrice(id, price);
    const float stored =
        DataManager::GetProductPrice(id, ItemData::ReadFloat(id, E_ItemKeyWord::price, 0.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(stored));
    SetLabel(id, text, "");
}

void GoodsLabel::OpenPriceScreen() {
    if (refuseWhileTutorial && refuseWhileTutorial()) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(CannotInteractTip));
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(E_UiId::SetValue);
    EventDispatcher::TriggerEvent(E_MessageType::SetValueInfo, onShowGoodsID);
}

}  // namespace mm
