#pragma once
// A box of goods lying in the shop: taken into the hand (a 0.8 s glide), its carton lid opened and closed,
// its goods moved onto the shelf layer in sight one at a time (one every 0.2 s while the button is held),
// thrown, or swallowed by the trash can. The box keeps the shop's saved record of it in step after every
// change: UpdateBoxData after each goods that leaves, DeleteCaseData once the trash can has swallowed it.
//
// The goods are the children of the goods holder ("内容", with its SortItem); the last child is always the
// next to leave, and a box never hands out more goods than its holder really has.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "host/Object.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/E_BoxType.h"
#include "shopfloor/PlayerHeldItems.h"
#include "shopfloor/StorageType.h"

namespace mm {

class Animation;
class PBehaviour;
class RackLayout;
class RigidBody;
class SortItem;
class TrashCan;

class MyBox final : public BaseItem, public IPlayerHeldBox {
public:
    // --- constants ---
    static constexpr const char* EmptyBoxNameKey = "item.box.state.empty";
    static constexpr const char* ModelChildName = "模型";
    static constexpr const char* OpenClip = "Box_Open";
    static constexpr const char* CloseClip = "Box_Close";
    static constexpr float TakeSeconds = 0.8f;
    static constexpr float GoodsCooldown = 0.2f;
    static constexpr float LidRevealDelay = 0.5f;
    static constexpr glm::vec2 ThrowForce{5.0f, 3.0f};
    static constexpr float TrashMoney = 0.1f;
    static constexpr const char* TrashMoneyScene = "garbage_recycling";
    static constexpr int TutorialPriceStepAfter = 8;
    static constexpr int Step_丢弃盒子 = 7;
    static constexpr int Step_设置价格标签 = 8;
    static constexpr const char* PutDownSound = "纸箱落在地上";
    static constexpr const char* TrashSound = "扔纸箱（与垃圾桶交互）";
    static constexpr const char* TrashCanObjectName = "垃圾桶";

    // Opens the price screen for goods never priced (SetValue and SetValueInfo); set by the menus.
    static inline std::function<void(int)> showSetValue;

    // --- fields ---
    int thisID = -1;
    E_BoxType boxType = E_BoxType::纸箱;
    Handle<SortItem> itemPosManager;
    Handle<RigidBody> boxRig;
    bool onHandFlag = false;
    bool isOPen = false;
    RackLayout* targetStorage = nullptr;  // only while in sight; the player clears it
    Handle<TrashCan> targetTrashCan;
    Handle<Animation> ani_Box;
    glm::vec2 _throwForce{ThrowForce};
    float _throwSleepTime = 0.0f;
    Handle<PBehaviour> player;

    explicit MyBox(E_BoxType type = E_BoxType::纸箱) : boxType(type) {}

    // --- properties ---
    // The storage class of the first goods in the holder (无 when it is empty).
    StorageType ItemType() const;
    RackLayout* TargetStorage() const { return targetStorage; }
    GameObject* Holder() const;
    bool InHand() const { return onHandFlag; }

    // --- the item contract ---
    void OnLookMe(PBehaviour* p) override;
    void OnHandleByPlayer(PBehaviour* p) override;
    void OnLongPressHandleByPlayer(PBehaviour* p) override;
    void EyelineColliderInit(bool isTrigger) override;

    // --- what the player does with it ---
    void BeTake();
    void BePutDown();
    bool BeThrow();
    void GoToTrashBox(std::function<void()> callback);
    void SwitchBox() override;
    void UpGoods();
    void RefreshItem(bool isAnimation);

    // --- IPlayerHeldBox ---
    bool IsCarton() const override { return boxType == E_BoxType::纸箱; }
    void SetTargetStorage(RackLayout* layer) override;
    void SetTargetTrashCan(TrashCan* trashCan) override;

    // --- lifecycle ---
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClearAllEmptyBox();
    void SetColliders(bool on);
    void ShowTip(const char* key) const;
    PBehaviour* Player() const;
};

}  // namespace mm
