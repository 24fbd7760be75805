/*
 * Restores a rack from its record, moves it between its placement states and writes it back.
 * InitForRackItemData comes first: it sets the pose, the name and the layers, then saves. From
 * then on the layers report each change of stock through UpdateAllGoodsCount and call SaveData,
 * which collects their contents into myData again. SwitchPlaceMode turns a delivered rack into
 * shop furniture at its first placement, and PickUp starts a move and hands the rack to the
 * player.
 */
#include "shopfloor/RackItem.h"

#include <cmath>
#include <cstdio>

#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/l10n/LocaleTextCallback.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RigidBody.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackGoods.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"

namespace mm {
namespace {

// Heading from the rotated forward axis, brought into 0 to 360: forward (1, 0, 0) gives 90, while
// (-1, 0, 0) gives -90 from atan2 and so 270.
float YawDegrees(const glm::quat& q) {
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw;
}

std::string TwoDecimals(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

}  // namespace

void RackItem::Awake() {
    checkLayerMask = LayerMask::Bit(LayerMask::CanSetArea) | LayerMask::Bit(LayerMask::NoSetArea);
    InitComponent();
}

E_GoodsType RackItem::RackGoodsType() const {
    E_GoodsType type = E_GoodsType::Null;
    ItemData::ReadType(myData.RackGoodsID, type);
    return type;
}

// Answers from the first layer that still exists; handles of destroyed layers are skipped.
StorageType RackItem::RackType() const {
    for (const Handle<RackLayout>& layer : layoutScripts)
        if (const RackLayout* l = layer.Get()) return l->thisCargoType;
    return StorageType::无;
}

glm::vec3 RackItem::StandingPos() const {
    if (const GameObject* area = usedAreaObj.Get()) return area->transform()->Position();
    return transform()->Position();
}

// The order matters: the layers copy the rack's name and image, so both are read before
// SetUpLayers, and the final save rebuilds the goods list from the layers, so it must come after
// they are filled.
void RackItem::InitForRackItemData(const RackItemData& data, RackManager* manager, bool isLoad) {
    myData = data;
    myManager = manager;
    // Starts from zero because each restored layer adds its own goods to this total.
    hasAllGoodsCount = 0;
    Transform* t = transform();
    if (myData.OnSet) {
        const glm::vec3 p = myData.MyPosition();
        // A placed rack stands upright on the floor whatever was saved: height and tilt are
        // dropped and only the yaw is kept, so (2, 0.3, 5) becomes (2, 0, 5).
        t->SetLocalPosition({p.x, 0.0f, p.z});
        const float yaw = YawDegrees(myData.MyRotation());
        t->SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        myState = lastState = MovableItemState::置立;
        startMovePos = t->localPosition();
        startMoveRot = t->localRotation();
    } else {
        t->SetLocalPositionAndRotation(myData.MyPosition(), myData.MyRotation());
        t->SetLocalPosition(t->localPosition() + t->localRotation() * glm::vec3(0.0f, RestoreLift, 0.0f));
        if (const Transform* spawn = manager ? manager->DefaultNewRackTF() : nullptr) {
            const float distance = glm::distance(t->Position(), spawn->Position());
            if (distance > MaxSpawnDistance) {
                GameTool::LogWarning("货架超出距离：" + TwoDecimals(distance));
                t->SetPositionAndRotation(spawn->Position(), spawn->Rotation());
                myData.RecordPosAndRot(*t);
            }
        }
        // Read after the possible return to the spawn point, so that the start pose is the place
        // where the rack really is.
        startMovePos = t->localPosition();
        startMoveRot = t->localRotation();
        // No saving yet: the layers do not exist, and a save could replace the recorded goods with
        // an empty list.
        SwitchPlaceMode(MovableItemState::未放置, false, false);
    }

    myName = ItemData::ReadItemName(
        myData.RackGoodsID,
        l10n::MakeLocaleTextCallback([self = Handle<RackItem>(this)](const std::string& text) {
            // The text may arrive after the rack is gone, hence the handle instead of a plain
            // pointer.
            if (RackItem* rack = self.Get()) rack->SetName(text);
        }));
    myLogo = ResPath::ItemImage + ItemData::ReadInfo(myData.RackGoodsID, E_ItemKeyWord::imgname);

    SetUpLayers(isLoad);

    if (!myData.OnSet) {
        auto* handle = gameObject()->GetOrAddComponent<RackGoods>();
        handle->RackGoodsInit(this, myName, myLogo);
        rackGoods = handle;
    }
    ReportAnalytics(isLoad);
    SaveData(true);
}

void RackItem::SetUpLayers(bool /*restore*/) {
    Transform* contents = GameTool::FindTheChild(gameObject(), ContentsName);
    layoutScripts.clear();
    if (!contents) return;
    layoutRootObj = contents->gameObject();
    contents->gameObject()->SetActive(true);
    for (RackLayout* layer : contents->gameObject()->GetComponentsInChildren<RackLayout>(true)) {
        // DataInit has to run before AddGoods, as it clears the layer's goods record and sets the
        // storage class and aligner that AddGoods uses.
        layer->DataInit(this);
        layoutScripts.emplace_back(layer);
    }
    if (!myData.RackLayoutDatas.empty()) {
        // Layers and saved entries are paired by index and the surplus of either side is ignored:
        // with three layers and two entries the third layer stays empty.
        const std::size_t n = std::min(layoutScripts.size(), myData.RackLayoutDatas.size());
        for (std::size_t i = 0; i < n; ++i)
            if (RackLayout* layer = layoutScripts[i].Get())
                layer->AddGoods(myData.RackLayoutDatas[i].GoodsID, myData.RackLayoutDatas[i].Count);
    } else {
        for (const Handle<RackLayout>& layer : layoutScripts)
            if (RackLayout* l = layer.Get()) myData.RackLayoutDatas.push_back(l->GoodsInfo());
    }
    // The layers of an unplaced rack stay hidden until SwitchPlaceMode places it for the first
    // time.
    contents->gameObject()->SetActive(myData.OnSet);
}

void RackItem::ReportAnalytics(bool isLoad) {
    const glm::vec3 p = transform()->localPosition();
    const std::string location =
        "X:" + TwoDecimals(p.x) + ";Y:" + TwoDecimals(p.y) + ";Z:" + TwoDecimals(p.z);
    TavroSdk::Instance().Track(AnalyticsEvent, KVItems{{"rack_id", myData.RackID},
                                                       {"rack_action", std::string(isLoad ? "load" : "init")},
                                                       {"rack_type", myData.RackGoodsID},
                                                       {"rack_location", location}});
    hasReportOnInit = true;
}

bool RackItem::SwitchPlaceMode(MovableItemState newState, bool cancelHandle, bool needSave) {
    const MovableItemState before = myState;
    // The base is told not to save, because OnSet may still change below and the record must be
    // written after that. A refused switch ends here with nothing changed by this class.
    if (!BaseMovableItem::SwitchPlaceMode(newState, cancelHandle, false)) return false;
    debugState = myState;
    // Runs only at the first placement; later moves find OnSet already true. The body goes so that
    // physics no longer moves the rack, and destroying the handle turns its obstacle's carving on.
    if (myState == MovableItemState::置立 && !myData.OnSet && before != MovableItemState::置立) {
        myData.OnSet = true;
        if (GameObject* contents = layoutRootObj.Get()) contents->SetActive(true);
        if (RigidBody* rb = body.Get()) GameObject::Destroy(rb);
        body = nullptr;
        if (RackGoods* handle = rackGoods.Get()) GameObject::Destroy(handle);
        rackGoods = nullptr;
    }
    if (needSave) SaveData(false);
    return true;
}

std::string RackItem::SaveData(bool needSaveKey) {
    // While carried (or gliding back after a cancel) the record keeps the pose the move started from: a
    // ghost's pose may be invalid and must never be what a restart finds.
    glm::vec3 p = PoseToSavePosition();
    if (myData.OnSet) p.y = 0.0f;
    myData.SetMyPosition(p);
    myData.SetMyRotation(PoseToSaveRotation());
    RackManager* manager = myManager.Get();
    // Registering comes before the key check below, so that a new rack can pass it and have its
    // record written at once. Without a manager only the pose in myData is updated.
    if (needSaveKey && manager) manager->SaveSingleRackData(this);
    if (manager && manager->CheckHasKeyToSave(this)) {
        myData.RackLayoutDatas.clear();
        for (const Handle<RackLayout>& layer : layoutScripts)
            if (RackLayout* l = layer.Get()) myData.RackLayoutDatas.push_back(l->GoodsInfo());
        GameTool::SetString(myData.RackID, myData.ToJson());
    }
    if (!needSaveKey) GameTool::Save();
    return myData.RackID;
}

void RackItem::UpdateAllGoodsCount(int delta) {
    hasAllGoodsCount += delta;
    if (RackManager* manager = myManager.Get()) manager->SetAllGoodsCount(manager->AllGoodsCount() + delta);
}

// Starts at a random layer and walks on, wrapping at the end: with four layers and a start at 2 it
// looks at 2, 3, 0, 1. The number of looks is capped, so the loop ends even if the total and the
// layers disagree.
RackLayout* RackItem::GetHasGoodsRackLayout() {
    if (!HasGoods() || layoutScripts.empty()) return nullptr;
    const int n = static_cast<int>(layoutScripts.size());
    int index = Random::Range(0, n);
    for (int i = 0; i < MaxLayerLooks; ++i) {
        RackLayout* layer = layoutScripts[static_cast<std::size_t>(index)].Get();
        if (layer && layer->GetHasGoods()) return layer;
        index = (index + 1) % n;
    }
    return nullptr;
}

void RackItem::SetName(const std::string& text) {
    myName = text;
    for (const Handle<RackLayout>& layer : layoutScripts)
        if (RackLayout* l = layer.Get()) l->SetName(text);
}

void RackItem::PickUp(PBehaviour* player) {
    // A rack already on the move ignores further presses; a refused switch likewise stops before
    // the event and before the player is given anything.
    if (myState == MovableItemState::移动中) return;
    if (!SwitchPlaceMode(MovableItemState::移动中, false, true)) return;
    EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, true);
    if (player) player->SetHoldItem(this, gameObject());
}

}  // namespace mm
