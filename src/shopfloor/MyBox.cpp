/*
 * Moves a box between floor, hand, shelf and trash can, and its goods from the holder to a shelf
 * layer. OnHandleByPlayer picks the action from onHandFlag and the two targets set through
 * SetTargetStorage and SetTargetTrashCan. onHandFlag turns true only when the glide into the hand
 * has ended, and putting down, throwing and stocking build on it. hasCount shadows the number of
 * children in the holder and is corrected to zero when the holder turns out empty.
 */
#include "shopfloor/MyBox.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/ItemData.h"
#include "framework/AudioManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/SingletonHost.h"
#include "host/GameObject.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/anim/Animation.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/RigidBody.h"
#include "host/tween/Tween.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/SortItem.h"
#include "shopfloor/TrashCan.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

void PlayEffect(const char* clip) {
    if (!FindSingletonHost()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(clip);
}

// Prices are compared as this text, so float noise and differences below a cent vanish: 2.499 and
// 2.5 both give "2.50".
std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

// --- lifecycle ---

void MyBox::Awake() {
    myType = E_ItemType::容器;
    boxRig.Reset(gameObject()->GetComponentInChildren<RigidBody>(true));
    itemPosManager.Reset(gameObject()->GetComponentInChildren<SortItem>(true));
    // A carton starts shut with its goods hidden. SwitchBox only toggles the holder, so this start
    // must agree with isOPen being false.
    if (boxType == E_BoxType::纸箱) {
        if (GameObject* holder = Holder()) holder->SetActive(false);
    }
    onHandFlag = false;
    isOPen = false;
    _throwForce = ThrowForce;
    myName = std::string(BoxTypeName(boxType));
    EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, this, &MyBox::OnClearAllEmptyBox);
    BaseItem::Awake();
}

void MyBox::Update() {
    BaseItem::Update();
    // Counts on past zero and stops once it is at or below -1; UpGoods only asks whether it is
    // still above 0.
    if (_throwSleepTime > -1.0f) _throwSleepTime -= Time::deltaTime();
}

void MyBox::OnDestroy() {
    // Must mirror the registration in Awake, or the dispatcher would keep a listener for a
    // destroyed box.
    EventDispatcher::RemoveListener(E_MessageType::ClearAllEmptyBox, this, &MyBox::OnClearAllEmptyBox);
    BaseItem::OnDestroy();
}

// --- properties ---

GameObject* MyBox::Holder() const {
    const SortItem* grid = itemPosManager.Get();
    return grid ? grid->gameObject() : nullptr;
}

StorageType MyBox::ItemType() const {
    const GameObject* holder = Holder();
    const ProductItem* first =
        holder && holder->childCount() > 0 ? holder->child(0)->GetComponent<ProductItem>() : nullptr;
    return first ? first->type : StorageType::无;
}

PBehaviour* MyBox::Player() const {
    return player.Get();
}

// --- the item contract ---

void MyBox::OnLookMe(PBehaviour* p) {
    // The first player seen is kept for as long as its handle is alive; later calls do not replace
    // it.
    if (!player.Get() && p) player.Reset(p);
    LightUp();
}

void MyBox::OnHandleByPlayer(PBehaviour* p) {
    if (!player.Get() && p) player.Reset(p);
    // The order decides: a shelf in sight wins over a trash can, and throwing is what remains when
    // neither is set. During the glide the flag is still false, so a press then goes to BeTake and
    // not to a throw.
    if (!onHandFlag) {
        BeTake();
    } else if (targetStorage) {
        UpGoods();
    } else if (targetTrashCan.Get()) {
        GoToTrashBox(nullptr);
    } else {
        BeThrow();
    }
    BaseItem::OnHandleByPlayer(p);
}

void MyBox::OnLongPressHandleByPlayer(PBehaviour* p) {
    OnHandleByPlayer(p);
}

void MyBox::EyelineColliderInit(bool /*isTrigger*/) {}

void MyBox::SetTargetStorage(RackLayout* layer) {
    // This is a plain pointer, unlike the trash can's handle, so it must be reset with nullptr
    // before the layer goes away.
    targetStorage = layer;
    if (layer) layer->CanIn(thisID, ItemType());
}

void MyBox::SetTargetTrashCan(TrashCan* trashCan) {
    targetTrashCan.Reset(trashCan);
}

// --- taking, putting down, throwing ---

// The box's own collider ("模型") and its goods' colliders: off while carried, so that the box in the hand
// pushes nothing (the player included).
void MyBox::SetColliders(bool on) {
    for (BoxCollider* collider : gameObject()->GetComponentsInChildren<BoxCollider>(true))
        collider->SetEnabled(on);
}

void MyBox::BeTake() {
    PBehaviour* p = Player();
    // TakeTheBox stands last because it acts on the player: it is asked only when the other
    // conditions hold, and a refusal leaves the box untouched.
    if (onHandFlag || !p || !p->TakeTheBox(this)) return;
    Transform* t = transform();
    // Local zero is the origin of the parent, so the glide ends wherever the box is attached.
    Tween::LocalMove(t, glm::vec3(0.0f), TakeSeconds).SetEase(Ease::OutQuart).SetTarget(this);
    Tween::LocalRotate(t, glm::vec3(0.0f), TakeSeconds)
        .SetEase(Ease::OutQuart)
        .SetTarget(this)
        .OnComplete([self = Handle<MyBox>(this)] {
            // The box may be destroyed within the 0.8 s, hence the handle instead of a bare this.
            if (MyBox* box = self.Get()) box->onHandFlag = true;
        });
    // A kinematic body is not moved by gravity or contacts, which would otherwise fight the tween.
    if (RigidBody* body = boxRig.Get()) body->SetKinematic(true);
    SetColliders(false);
    GameTool::Log(myName + "被拿起来了");
}

void MyBox::BePutDown() {
    if (!onHandFlag) return;
    GameTool::Log(myName + "被放下");
    if (RigidBody* body = boxRig.Get()) body->SetKinematic(false);
    SetColliders(true);
    PlayEffect(PutDownSound);
    // The player is told while onHandFlag is still true; the flag falls last.
    if (PBehaviour* p = Player()) p->OnDropTheBox(this);
    onHandFlag = false;
}

bool MyBox::BeThrow() {
    if (!onHandFlag) return false;
    // Must come before the impulse: it makes the body dynamic again, and a kinematic body would
    // ignore the force.
    BePutDown();
    transform()->SetParent(nullptr, true);
    if (RigidBody* body = boxRig.Get()) {
        body->SetFreezeRotation(false);
        // x pushes along the box's forward axis and y along its up axis, by default 5 and 3.
        const glm::vec3 impulse = transform()->Forward() * _throwForce.x + transform()->Up() * _throwForce.y;
        body->AddForce(impulse, ForceMode::Impulse);
    }
    return true;
}

// --- the lid ---

void MyBox::SwitchBox() {
    if (boxType != E_BoxType::纸箱) return;
    if (!ani_Box.Get()) ani_Box.Reset(gameObject()->GetComponentInChildren<Animation>(true));
    Animation* lid = ani_Box.Get();
    // Ignoring calls while a clip plays keeps isOPen in step with the lid.
    if (!lid || lid->IsPlaying()) return;
    isOPen = !isOPen;
    lid->Play(isOPen ? OpenClip : CloseClip);
    // The goods appear, or vanish on closing, half a second after the clip starts. isOPen has
    // already changed by then, and it is what UpGoods checks.
    Invoke("RevealGoods", LidRevealDelay, [this] {
        if (GameObject* holder = Holder()) holder->SetActive(!holder->activeSelf());
    });
}

// --- stocking ---

void MyBox::ShowTip(const char* key) const {
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(key));
}

void MyBox::UpGoods() {
    RackLayout* layer = targetStorage;
    GameObject* holder = Holder();
    if (_throwSleepTime > 0.0f || !layer || hasCount <= 0) return;
    // Only what the holder really has can leave it.
    if (!holder || holder->childCount() == 0) {
        hasCount = 0;
        return;
    }
    if (boxType == E_BoxType::纸箱 && !isOPen) {
        ShowTip("tips.纸箱未打开");
        return;
    }
    if (layer->GoodsCount() <= 0) {
        // The return value is not needed here, only the call's effect on the layer.
        layer->GoodsType();  // an empty layer forgets what it held
    } else if (const int held = layer->GoodsType(); held != -1 && held != thisID) {
        ShowTip("tips.手持与目标货架现有不相符");
        return;
    }
    if (!layer->CanIn(thisID, ItemType())) {
        ShowTip("tips.货架类型不符");
        return;
    }
    GameObject* goods = holder->child(holder->childCount() - 1);
    // The shelf's record and the box's are written in one transaction: a kill between two writes would
    // leave the goods both on the shelf and in the box.
    const GameTool::SaveBatch oneMove;
    // Goods on a shelf are solid again (they left the box in the hand).
    if (auto* collider = goods->GetComponent<BoxCollider>()) collider->SetEnabled(true);
    if (!layer->ReceiveGoods(goods)) {
        // The goods stay in the box, so their collider goes back to the box's state: off in the
        // hand, on otherwise.
        if (auto* collider = goods->GetComponent<BoxCollider>()) collider->SetEnabled(!onHandFlag);
        ShowTip("tips.层已满");
        GameTool::Log("失败");
        return;
    }
    _throwSleepTime = GoodsCooldown;
    // The count may be higher than the real goods: 5 over 3 children goes 4, 3 and then straight
    // to 0 as the holder runs empty.
    --hasCount;
    if (holder->childCount() == 0) hasCount = 0;
    // Still within the life of oneMove, so the box's record joins the same transaction as the
    // shelf's.
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateBoxData(this);
    if (hasCount > 0) return;

    // The box was just emptied.
    const float basePrice = ItemData::ReadFloat(thisID, E_ItemKeyWord::price, 0.0f);
    const float price = DataManager::GetProductPrice(thisID, basePrice);
    // A price equal to the base price to the cent is taken as not yet set. The function may be
    // empty, and calling an empty std::function throws.
    if (TwoDecimals(basePrice) == TwoDecimals(price) && TutorialLink::Step() > TutorialPriceStepAfter &&
        showSetValue)
        showSetValue(thisID);
    if (TutorialLink::RunningAt(TutorialLink::Step_摆放货物)) TutorialLink::GoTo(Step_丢弃盒子);
}

void MyBox::RefreshItem(bool isAnimation) {
    if (SortItem* grid = itemPosManager.Get()) grid->Sort(isAnimation);
}

// --- throwing away ---

void MyBox::GoToTrashBox(std::function<void()> callback) {
    // Runs when the trash can calls it, not here. The money is paid even if the box is gone by
    // then, but deleting the record needs the live box.
    std::function<void()> done = [callback = std::move(callback), self = Handle<MyBox>(this)] {
        if (callback) callback();
        DataManager::AddMoney(TrashMoney, TrashMoneyScene, "");
        MyBox* box = self.Get();
        if (ShopManager* shop = ShopManager::Instance(); shop && box) shop->DeleteCaseData(box->gameObject());
    };
    PlayEffect(TrashSound);
    // A box cleared by the event may be lying on the floor, so the player lets go only if this
    // very box is in hand.
    if (PBehaviour* p = Player(); p && p->OnTakeBox() == this) p->OnDropTheBox(this);
    onHandFlag = false;
    if (TrashCan* can = targetTrashCan.Get()) can->ReceiveTheBox(this, std::move(done));
    if (TutorialLink::Running()) TutorialLink::GoTo(Step_设置价格标签);
}

void MyBox::OnClearAllEmptyBox() {
    // Only empty boxes go: a box with goods left is goods the player paid for.
    if (hasCount > 0) return;
    GameObject* can = GameObject::Find(TrashCanObjectName);
    TrashCan* trash = can ? can->GetComponent<TrashCan>() : nullptr;
    if (!trash) {
        GameTool::LogError("场景中没有垃圾桶，无法清理箱子");
        return;
    }
    targetTrashCan.Reset(trash);
    GoToTrashBox(nullptr);
}

}  // namespace mm
