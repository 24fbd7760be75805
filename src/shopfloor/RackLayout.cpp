/*
 * Keeps one shelf layer of a rack, which holds goods of a single kind as its child objects.
 * DataInit must run first, since it ties the layer to its rack and creates the aligner. Goods then
 * come in bulk from the record through AddGoods, or singly from the player through ReceiveGoods,
 * and leave through TakeGoods. hasCount is the working count and includedGoodsInfo the copy that
 * is saved; both must be up to date before the rack is told, because its save reads them back
 * through GoodsInfo.
 */
#include "shopfloor/RackLayout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/DataManager.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/l10n/LocaleTextCallback.h"
#include "host/physics/Collider.h"
#include "host/tween/Tween.h"
#include "shopfloor/GoodsLabel.h"
#include "shopfloor/ObjectAligner.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackItem.h"

namespace mm {
namespace {

constexpr const char* DisabledTip = "tips.货架未启用";

std::string PriceText(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
    return text;
}

// One source for the price on the label, on restored goods and on goods about to be taken, so that
// they follow the same rule.
float SellingPrice(int goodsID) {
    return DataManager::GetProductPrice(goodsID, ItemData::ReadFloat(goodsID, E_ItemKeyWord::price, 0.0f));
}

}  // namespace

void RackLayout::Awake() {
    myType = E_ItemType::货架;
    BaseItem::Awake();
}

// The layer has no outline of its own (the rack lights up) and brings its own collider.
void RackLayout::HightInit(Transform* /*meshTransform*/) {}
void RackLayout::EyelineColliderInit(bool /*isTrigger*/) {}

Object* RackLayout::HandleStandIn() {
    return myLord.Get();
}

// The player is given this layer for as long as it looks at it; OnNotLookMe has to clear it again,
// or the player would keep a shelf it no longer faces.
void RackLayout::OnLookMe(PBehaviour* player) {
    if (player) player->SetRack2Box(this);
    LightUp();
}

void RackLayout::OnNotLookMe(PBehaviour* player) {
    if (player) player->SetRack2Box(nullptr);
    LightDown();
    BaseItem::OnNotLookMe(player);
}

void RackLayout::OnLongPressHandleByPlayer(PBehaviour* player) {
    if (RackItem* rack = myLord.Get()) rack->PickUp(player);
}

// All layers of a rack share the rack's outline, so lighting one layer lights the whole rack.
void RackLayout::LightUp() {
    if (RackItem* rack = myLord.Get()) rack->LightUp();
}

void RackLayout::LightDown() {
    if (RackItem* rack = myLord.Get()) rack->LightDown();
}

void RackLayout::CancelKeepLight() {
    if (RackItem* rack = myLord.Get()) rack->CancelKeepLight();
}

void RackLayout::SetHightLightShow(const glm::vec4& color, float width, bool needContinue, bool needOn,
                                   bool needSet) {
    if (RackItem* rack = myLord.Get()) rack->SetHightLightShow(color, width, needContinue, needOn, needSet);
}

void RackLayout::DataInit(RackItem* rack) {
    includedGoodsInfo = {-1, 0};
    str_DefaultStorageRackName = ItemData::ReadLocalizationString(
        EmptyWordKey,
        l10n::MakeLocaleTextCallback([self = Handle<RackLayout>(this)](const std::string& text) {
            RackLayout* layer = self.Get();
            if (!layer) return;
            layer->str_DefaultStorageRackName = text;
            // The word for an empty shelf may arrive late. Only a layer without goods takes it,
            // since a stocked one already carries the name of its goods.
            if (layer->includedGoodsInfo.GoodsID < 0) layer->ResetRackInfo();
        }));
    // Stands in until the localized word arrives.
    if (str_DefaultStorageRackName.empty()) str_DefaultStorageRackName = "Empty";
    myLord = rack;
    thisCargoType = rack ? RackStorageType(rack->RackGoodsType()) : StorageType::无;

    // Searched for only while unknown: once moved out below, the label is no longer among this
    // layer's children and a second search would miss it.
    if (!goodsLabel) goodsLabel = gameObject()->GetComponentInChildren<GoodsLabel>(true);
    // The label leaves the layer (keeping its place) so that the layer's children are exactly its goods.
    if (GoodsLabel* label = goodsLabel.Get()) {
        label->layer = Handle<RackLayout>(this);
        label->gameObject()->SetActive(false);
        label->gameObject()->SetParent(gameObject()->parent(), true);
    }
    // Without an aligner AddGoods refuses to restore anything.
    if (!CreateAligner()) hasInit = false;
    AudioInit(StockSound, StockSoundNear, StockSoundFar);
    ResetRackInfo();
}

bool RackLayout::CreateAligner() {
    itemPosManager = gameObject()->AddComponent<ObjectAligner>();
    return static_cast<bool>(itemPosManager);
}

// Turns the layer back into an unassigned one: id -1, label hidden, and a name such as
// "Shelf(Empty)" for a rack called "Shelf". The count is not touched here; that is up to the
// caller.
void RackLayout::ResetRackInfo() {
    if (RackItem* rack = myLord.Get()) {
        myName = rack->RackName() + "(" + str_DefaultStorageRackName + ")";
        myLogo = rack->RackLogo();
    } else {
        myName = str_DefaultStorageRackName;
        myLogo.clear();
    }
    includedGoodsInfo.GoodsID = -1;
    if (GoodsLabel* label = goodsLabel.Get()) label->gameObject()->SetActive(false);
}

void RackLayout::SetName(const std::string& text) {
    myName = text;
}

std::string RackLayout::RackName() const {
    const RackItem* rack = myLord.Get();
    return rack ? rack->RackName() : myName;
}

void RackLayout::SetGoodsId(int goodsID) {
    includedGoodsInfo.GoodsID = goodsID;
    RecordGoodsInfo();
}

void RackLayout::RecordGoodsInfo() {
    const int id = includedGoodsInfo.GoodsID;
    // The data of a kind is read only while the layer is empty, so callers set the id before they
    // raise hasCount. Later pieces of the same kind skip the lookup.
    if (hasCount > 0 || id < 0) return;
    myName = ItemData::ReadItemName(
        id, l10n::MakeLocaleTextCallback([self = Handle<RackLayout>(this)](const std::string& text) {
            if (RackLayout* layer = self.Get()) layer->SetName(text);
        }));
    myLogo = ResPath::ItemImage + ItemData::ReadInfo(id, E_ItemKeyWord::imgname);
    maxContainers = ItemData::ReadInt(id, E_ItemKeyWord::oneitemcount, DefaultCapacity);
    if (GoodsLabel* label = goodsLabel.Get()) {
        label->SetLabel(id, PriceText(SellingPrice(id)), myLogo);
        label->gameObject()->SetActive(true);
    }
}

// The storage class must match in every case; beyond that the layer must hold the same id, have
// none, or be empty. With three pieces of id 12 it accepts 12 and refuses 15. Asking also colours
// the rack's outline to show the answer. Room is not checked here, so a full layer can still fit
// and ReceiveGoods then refuses.
bool RackLayout::CanIn(int goodsID, StorageType type) {
    const bool fits = type == thisCargoType && (includedGoodsInfo.GoodsID == goodsID ||
                                                includedGoodsInfo.GoodsID == -1 || hasCount <= 0);
    if (RackItem* rack = myLord.Get())
        rack->SetHightLightShow(fits ? goodOutLineColor : badOutLineColor, RackItem::CheckOutlineWidth, false,
                                true, false);
    return fits;
}

// Takes one piece. Every refusal comes before the goods is moved or counted, so on false it is
// still where the caller had it.
bool RackLayout::ReceiveGoods(GameObject* goods) {
    if (!itemPosManager) GameTool::LogError("货架：错误没有对应的排序算法脚本");
    if (!canUsed) {
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(DisabledTip));
        return false;
    }
    ProductItem* product = goods ? goods->GetComponent<ProductItem>() : nullptr;
    if (!product) return false;
    // Only goods of the layer's own class: a box that skipped the fit check must not stock a wrong shelf.
    if (product->type != thisCargoType) return false;
    const int p = product->id;
    // An emptied shelf forgets its former kind, so the check below lets any id of the right class
    // in.
    if (hasCount <= 0) {
        hasCount = 0;
        includedGoodsInfo = {-1, 0};
    }
    if (p != includedGoodsInfo.GoodsID && includedGoodsInfo.GoodsID >= 0) return false;
    // With room for six, the sixth piece enters at a count of 5 and a seventh is refused at 6.
    if (hasCount >= maxContainers) return false;
    // Must come before hasCount is raised, otherwise the first piece would not set the name, the
    // capacity and the label.
    SetGoodsId(p);

    ObjectAligner* aligner = itemPosManager.Get();
    glm::vec3 slot(0.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    if (aligner) {
        // The aligner is set up from the first goods it sees, whether that comes from here or from
        // AddGoods.
        if (!aligner->HasInit()) aligner->Initialize(goods, spacing, ObjectAligner::SingleLayer, oneRowCount);
        if (!aligner->TryGetAlignerPosAndRotation(goods, slot, rot)) {
            GameTool::LogError("货架管理：物品位置加载错误");
            slot = glm::vec3(0.0f);
        }
    } else {
        goods->SetParent(gameObject(), true);
    }
    Transform* t = goods->transform();
    // On its way out of the box in the player's hands the goods passes through the player's body: it glides
    // as a trigger (still seen, never shoving the player back) and is solid again in its slot.
    std::vector<Handle<Collider>> solid;
    for (Collider* c : goods->GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger()) {
            // Only colliders that were solid are remembered, so those that were triggers before
            // the glide remain triggers after it.
            c->SetTrigger(true);
            solid.emplace_back(c);
        }
    Tween::Kill(t);
    Tween::LocalMoveX(t, slot.x, StockSeconds).SetEase(Ease::InOutSine);
    Tween::LocalMoveZ(t, slot.z, StockSeconds).SetEase(Ease::InOutSine);
    // The hop is two halves, up past the slot and down into it, while X and Z take the full time;
    // a glide of 0.4 seconds would rise for 0.2 and sink for 0.2, so all axes arrive together.
    Tween::LocalMoveY(t, slot.y + StockHop, StockSeconds * 0.5f).SetEase(Ease::Linear).OnComplete([t, slot] {
        Tween::LocalMoveY(t, slot.y, StockSeconds * 0.5f).SetEase(Ease::Linear);
    });
    // The turn lasts as long as the whole glide, so its end serves as the moment of arrival.
    // Handles are kept because the goods or the layer may be destroyed on the way.
    Tween::LocalRotateQuaternion(t, rot, StockSeconds)
        .SetEase(Ease::InOutSine)
        .OnComplete([self = Handle<RackLayout>(this), solid = std::move(solid)] {
            for (const Handle<Collider>& h : solid)
                if (Collider* c = h.Get()) c->SetTrigger(false);
            if (RackLayout* layer = self.Get()) layer->PlayAudio();
        });

    // Counted at once, not on arrival, so that the next piece and the save below already see it.
    ++hasCount;
    includedGoodsInfo.Count = hasCount;
    if (RackItem* rack = myLord.Get()) {
        rack->UpdateAllGoodsCount(1);
        rack->SaveData(false);
    }
    return true;
}

// Rebuilds the saved stock without any glide. A saved count of 8 with a capacity of 6 makes 6
// pieces; if the fourth model fails to load, 3 remain and 3 is what is counted.
void RackLayout::AddGoods(int goodsID, int count) {
    if (count <= 0 || !hasInit) return;
    if (goodsID < 0) return;
    // Reads the capacity of this kind, which the next step needs.
    SetGoodsId(goodsID);
    const int wanted = std::min(maxContainers, count);
    const std::string modelKey =
        ResPath::ItemPrefabs + ItemData::ReadInfo(goodsID, E_ItemKeyWord::prefabsname);
    ResourcesManager* resources = ResourcesManager::Instance();
    GameObject* model = resources ? resources->LoadAsset(modelKey, gameObject(), true) : nullptr;
    if (!model) {
        GameTool::LogError("货架：找不到商品模型 " + modelKey);
        // Takes back the id and the label that SetGoodsId has just set, so the layer does not
        // advertise goods it lacks.
        ResetRackInfo();
        return;
    }
    const std::string name = ItemData::ReadItemName(goodsID);
    const float price = SellingPrice(goodsID);
    ProductItem* first = model->GetOrAddComponent<ProductItem>();
    first->id = goodsID;
    first->price = price;
    first->type = thisCargoType;
    model->SetName(name + "(saveData)—0");
    int made = 1;
    for (; made < wanted; ++made) {
        GameObject* copy = resources->LoadAsset(modelKey, gameObject(), true);
        if (!copy) break;
        ProductItem* product = copy->GetOrAddComponent<ProductItem>();
        product->id = goodsID;
        product->price = price;
        product->type = thisCargoType;
        copy->SetName(name + "(saveData)—" + std::to_string(made));
    }
    if (ObjectAligner* aligner = itemPosManager.Get()) {
        if (!aligner->HasInit()) aligner->Initialize(model, spacing, ObjectAligner::SingleLayer, oneRowCount);
    }
    // Only the goods that now exist count, never the saved number (which may exceed the capacity).
    hasCount = made;
    includedGoodsInfo.Count = made;
    // Only the total is reported; saving is left to the rack, which does it once all its layers
    // are filled.
    if (RackItem* rack = myLord.Get()) rack->UpdateAllGoodsCount(made);
    if (ObjectAligner* aligner = itemPosManager.Get()) aligner->StartRoutine(aligner->RefreshAllChildsPos());
}

// Lists up to count pieces, first child first, and refreshes their price, but removes nothing.
// Children without a product record are skipped, so the answer can be shorter than asked.
std::vector<ProductItem*> RackLayout::GetGoodsInfo(int count) {
    std::vector<ProductItem*> out;
    if (hasCount <= 0) return out;
    const int children = gameObject()->childCount();
    const int n = std::min(count, children);
    for (int i = 0; i < n; ++i) {
        ProductItem* product = gameObject()->child(i)->GetComponent<ProductItem>();
        if (!product) continue;
        product->price = SellingPrice(product->id);
        out.push_back(product);
    }
    return out;
}

std::vector<ProductItem*> RackLayout::TakeGoods(int count) {
    // The whole list is gathered before anything is removed, since removing goods would shift the
    // child indices it is read by.
    std::vector<ProductItem*> out = GetGoodsInfo(count);
    const int taken = static_cast<int>(out.size());
    hasCount -= taken;
    includedGoodsInfo.Count = std::max(0, hasCount);
    // Done before the rack saves, so a sold-out layer is recorded without an id. Taking 3 of 4
    // leaves a count of 1 and the label on; taking all 4 clears the id and hides the label.
    if (hasCount <= 0) ResetRackInfo();
    for (ProductItem* product : out) {
        if (ObjectAligner* aligner = itemPosManager.Get())
            aligner->RemoveItem(product->gameObject());
        else
            product->gameObject()->SetParent(gameObject()->parent(), true);
    }
    if (RackItem* rack = myLord.Get()) {
        rack->UpdateAllGoodsCount(-taken);
        rack->SaveData(false);
    }
    return out;
}

glm::vec3 RackLayout::GetSetPos() const {
    if (const RackItem* rack = myLord.Get()) return rack->StandingPos();
    return transform()->Position();
}

// Not a plain query: asking an empty layer also wipes a leftover id from its record.
int RackLayout::GoodsType() {
    if (hasCount > 0) return includedGoodsInfo.GoodsID;
    includedGoodsInfo = {-1, 0};
    return -1;
}

// Brings the record in line with hasCount before answering, as this is what the rack writes to its
// save.
RackLayoutData RackLayout::GoodsInfo() {
    includedGoodsInfo.Count = hasCount;
    if (hasCount <= 0) includedGoodsInfo.GoodsID = -1;
    return includedGoodsInfo;
}

}  // namespace mm
