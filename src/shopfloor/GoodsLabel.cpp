/*
 * Shows one product's price on a card and leads the player from that card to the price screen. The
 * id stored by SetLabel ties the parts together: it filters the price events the label listens to
 * between Awake and OnDestroy, and it is what OpenPriceScreen sends out. The image, price and halo
 * are child objects looked up by name on each use, so renaming a child disconnects it without an
 * error.
 */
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
#include "host/anim/Animation.h"
#include "host/physics/BoxCollider.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr const char* CannotInteractTip = "tips.现在不可交互";
constexpr const char* ItemNameTable = "ItemNameTable";
// Card depth for the gaze collider, in canvas units.
constexpr float CardThickness = 10.0f;

// Searches direct children only and stops at the first one with the name, so the answer is nullptr
// if that child lacks a T, even when a later namesake has one.
template <class T>
T* ChildWidget(const GameObject* self, const char* name) {
    for (int i = 0; i < self->childCount(); ++i)
        if (GameObject* c = self->child(i); c->name() == name) return c->GetComponent<T>();
    return nullptr;
}

}  // namespace

void GoodsLabel::Awake() {
    gameObject()->SetTag(Tag);
    myType = E_ItemType::价格标签;
    BaseItem::Awake();
    SetLocalizedName(ItemNameTable, NameKey);
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, this, &GoodsLabel::OnUpdateProductPrice);
}

// The listener is registered with this object's address, so it must be removed with the same event
// and method before the label goes away.
void GoodsLabel::OnDestroy() {
    EventDispatcher::RemoveListener(E_MessageType::UpdateProductPrice, this,
                                    &GoodsLabel::OnUpdateProductPrice);
    BaseItem::OnDestroy();
}

void GoodsLabel::HightInit(Transform* /*meshTransform*/) {
    if (lightHasInit) return;
    lightHasInit = true;
    EyelineColliderInit(false);
}

void GoodsLabel::EyelineColliderInit(bool isTrigger) {
    auto* box = gameObject()->GetOrAddComponent<BoxCollider>();
    // A 200 by 100 card gets a 200 by 100 by 10 box. Without a RectTransform the collider keeps
    // the size it has.
    if (const auto* rect = gameObject()->GetComponent<ui::RectTransform>()) {
        const glm::vec2 size = rect->sizeDelta();
        box->SetSize({size.x, size.y, CardThickness});
    }
    box->SetTrigger(isTrigger);
}

void GoodsLabel::SetLabel(int goodsID, const std::string& s_prices, const std::string& logo) {
    onShowGoodsID = goodsID;
    // An empty logo leaves the present image alone, which lets a price change update only the
    // text.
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
    // The price is read back after storing, so the card shows what the data holds and not the raw
    // event value. A stored 3.5 is shown as "3.50".
    const float stored =
        DataManager::GetProductPrice(id, ItemData::ReadFloat(id, E_ItemKeyWord::price, 0.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(stored));
    SetLabel(id, text, "");
}

void GoodsLabel::OnHandleByPlayer(PBehaviour* player) {
    BaseItem::OnHandleByPlayer(player);
    OpenPriceScreen();
}

void GoodsLabel::StartHighlight() {
    if (Animation* clip = gameObject()->GetComponent<Animation>()) clip->Play(HighlightClip);
}

void GoodsLabel::StopHighlight() {
    Animation* clip = gameObject()->GetComponent<Animation>();
    // The clip is set back to its first frame before stopping, or the card would stay in a
    // half-played pose. The halo is hidden below even when the clip was not playing.
    if (clip && clip->IsPlaying(HighlightClip)) {
        clip->Sample(HighlightClip, 0.0f);
        clip->Stop();
    }
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (GameObject* c = gameObject()->child(i); c->name() == GlowName) c->SetActive(false);
}

bool GoodsLabel::Highlighted() const {
    const Animation* clip = gameObject()->GetComponent<Animation>();
    return clip && clip->IsPlaying(HighlightClip);
}

void GoodsLabel::OpenPriceScreen() {
    // Step 7 still refuses and step 8 opens the screen. A refusal returns before StopHighlight, so
    // a highlighted label goes on drawing attention.
    if (TutorialLink::Running() && TutorialLink::Step() <= LastRefusingStep) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(CannotInteractTip));
        return;
    }
    StopHighlight();
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(E_UiId::SetValue);
    // Sent after ShowUI, since a screen that starts listening when shown would otherwise miss the
    // id.
    EventDispatcher::TriggerEvent(E_MessageType::SetValueInfo, onShowGoodsID);
}

}  // namespace mm
