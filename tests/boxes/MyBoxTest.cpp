// A box in the player's hands on the booted game: taking it, the lid, stocking a shelf layer one goods at a
// time with its saved record rewritten after each, throwing it, and the trash can.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "boxes/BoxGameFixture.h"
#include "data/DataManager.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/RigidBody.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/SortItem.h"
#include "shopfloor/TrashCan.h"
#include "support/FileStore.h"

namespace mm {
namespace {

// These ids are what BoxGenerateByID takes and what a saved record holds as its type. A delivered
// box starts with 16 apples, 24 colas or 12 milks, and the counts expected below rest on those
// numbers.
constexpr int Apple = 0;
constexpr int Cola = 7;
constexpr int Milk = 8;

class MyBoxTest : public test::BoxGameFixture {
protected:
    void SetUp() override {
        BoxGameFixture::SetUp();
        // Registered before the shop boots, so a tip raised while the shop is starting is
        // collected too. Repeated tips are kept as separate entries, which lets Tips() tell one
        // refusal from two.
        EventDispatcher::AddListener(E_MessageType::ShowTips, &tips,
                                     [this](const std::string& key) { tips.push_back(key); });
    }

    // Boots, delivers one box of each id and waits for them.
    std::vector<MyBox*> Deliver(std::initializer_list<int> ids) {
        // The boot is part of the delivery, so a test calls this once and asks for its boxes
        // together. A test that starts from saved records boots by itself instead.
        BootToShop();
        for (int id : ids)
            Shop()->BoxGenerateByID(id);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns the boxes.
        EXPECT_TRUE(WaitForBoxes(ids.size()));
        Step(2);
        return Boxes();
    }
    // Looked up by name at each call, so it follows the scene that is running now. It answers null
    // when there is no player object, or when the object lacks the behaviour.
    static PBehaviour* Player() {
        GameObject* p = GameObject::Find("Player");
        return p ? p->GetComponent<PBehaviour>() : nullptr;
    }
    // Takes the box into the hand and waits for the glide to end.
    void Take(MyBox* box) {
        // One call serves the whole button: it takes a box from the floor, stocks the targeted
        // layer, drops the box into the targeted trash can, or throws it when nothing is targeted.
        // Calling Take on a box already in the hand would therefore not take it.
        box->OnHandleByPlayer(Player());
        // The extra 0.1 s lets the frame in which the glide ends pass, so onHandFlag is set when
        // Take returns.
        StepSeconds(MyBox::TakeSeconds + 0.1);
    }
    // Takes the box, opens it, waits until its goods show and aims it at the layer.
    void TakeOpenAndAim(MyBox* box, RackLayout* layer) {
        Take(box);
        box->SwitchBox();
        // The goods show half a second after the lid opens, so 0.6 s is just past that moment.
        StepSeconds(0.6);
        box->SetTargetStorage(layer);
    }
    // Finds the first layer of the 常温包装 class that holds nothing, or null if there is none. It has
    // to be empty because the callers compare GoodsCount() with the number of goods they moved,
    // starting from zero.
    static RackLayout* DryLayer() {
        for (const auto& rack : RackManager::Instance()->allRacks)
            for (const auto& layer : rack->layoutScripts)
                if (layer && layer->ThisCargoType() == StorageType::常温包装 && layer->GoodsCount() == 0)
                    return layer.Get();
        return nullptr;
    }
    // Finds a layer of some class other than 常温包装. It need not be empty, because it serves for a
    // refusal by class and nothing is placed on it.
    static RackLayout* ProduceLayer() {
        for (const auto& rack : RackManager::Instance()->allRacks)
            for (const auto& layer : rack->layoutScripts)
                if (layer && layer->ThisCargoType() != StorageType::常温包装) return layer.Get();
        return nullptr;
    }
    int Tips(const std::string& key) const {
        return static_cast<int>(std::count(tips.begin(), tips.end(), key));
    }

    std::vector<std::string> tips;
};

TEST_F(MyBoxTest, ABoxGlidesIntoTheHandOnceAndASecondPressDuringTheGlideIsRefused) {
    MyBox* box = Deliver({Milk})[0];
    PBehaviour* player = Player();
    ASSERT_NE(player, nullptr);
    box->OnHandleByPlayer(player);
    // The player's state changes at the press, while onHandFlag waits for the end of the glide.
    // Between the two the box belongs to the player but cannot be used yet.
    EXPECT_EQ(player->CurrentState(), E_PlayerState::手拿容器);
    EXPECT_FALSE(box->onHandFlag);
    Step(20);
    box->OnHandleByPlayer(player);  // still gliding
    EXPECT_EQ(
        CountLines("玩家已取得一个箱子，无法再获取，由于此接口被意外触发，应当检查UI按钮状态检测是否正确"),
        1);
    StepSeconds(MyBox::TakeSeconds);
    EXPECT_TRUE(box->onHandFlag);
    EXPECT_EQ(player->OnTakeBox(), box);
    EXPECT_EQ(box->transform()->Parent(), player->MyHand());
    // The box is now a child of the hand, so a local position of zero means that it sits exactly
    // at the hand's origin.
    EXPECT_NEAR(glm::length(box->transform()->localPosition()), 0.0f, 1e-3f);
    // A held box is kinematic and its model's collider is off, so it follows the hand instead of
    // falling or bumping into things. The throw has to undo both.
    EXPECT_TRUE(box->boxRig->isKinematic());
    EXPECT_FALSE(box->gameObject()->FindChild(MyBox::ModelChildName)->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(CountLines(box->myName + "被拿起来了"), 1);
}

TEST_F(MyBoxTest, AClosedCartonCannotBeEmptiedUntilItsLidIsOpenAndItsGoodsShowHalfASecondLater) {
    MyBox* box = Deliver({Cola})[0];
    RackLayout* layer = DryLayer();
    ASSERT_NE(layer, nullptr);
    Take(box);
    // The layer is a valid target for cola, so the closed lid is the one reason left for the
    // refusal.
    box->SetTargetStorage(layer);
    box->OnHandleByPlayer(Player());
    EXPECT_EQ(Tips("tips.纸箱未打开"), 1);
    EXPECT_EQ(box->hasCount, 24);
    EXPECT_FALSE(box->Holder()->activeSelf());
    box->SwitchBox();
    EXPECT_TRUE(box->isOPen);
    // The two waits bracket the half second: the goods are still hidden at 0.4 s and shown at 0.6
    // s. isOPen itself flips at once.
    StepSeconds(0.4);
    EXPECT_FALSE(box->Holder()->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(box->Holder()->activeSelf());
    box->SwitchBox();
    EXPECT_FALSE(box->isOPen);
    StepSeconds(0.6);
    EXPECT_FALSE(box->Holder()->activeSelf());
}

TEST_F(MyBoxTest, StockingMovesOneGoodsEveryFifthOfASecondAndRewritesTheSavedRecordEachTime) {
    MyBox* box = Deliver({Cola, Apple})[0];
    RackLayout* layer = DryLayer();
    ASSERT_NE(layer, nullptr);
    TakeOpenAndAim(box, layer);
    // The button held down: a press every frame.
    std::vector<int> savedCounts;
    // Sixty frames make one second. The first press moves a goods at once and the later ones wait
    // for the cooldown, so presses take effect near 0, 0.2, 0.4, 0.6 and 0.8 s: five goods, with
    // room for a sixth.
    for (int frame = 0; frame < 60 && box->hasCount > 0; ++frame) {
        box->OnHandleByPlayer(Player());
        // A value is noted when it differs from the last one, so the list holds the distinct
        // counts in the order they were saved.
        if (savedCounts.empty() || savedCounts.back() != SavedBoxes()[0].count)
            savedCounts.push_back(SavedBoxes()[0].count);
        Step();
    }
    // One second at one goods per 0.2 s (the cooldown ends in the frame after it runs out).
    const int moved = layer->GoodsCount();
    EXPECT_GE(moved, 5);
    EXPECT_LE(moved, 6);
    EXPECT_EQ(box->hasCount, 24 - moved);
    EXPECT_EQ(box->Holder()->childCount(), 24 - moved);
    // Equal sizes show that no goods left the box without its own rewrite. Two goods saved
    // together would make the list shorter, and a press that moved a goods without saving it would
    // leave 24 as the first entry.
    ASSERT_EQ(savedCounts.size(), static_cast<std::size_t>(moved));
    for (std::size_t i = 0; i < savedCounts.size(); ++i)
        EXPECT_EQ(savedCounts[i], 23 - static_cast<int>(i));
    EXPECT_EQ(SavedBoxes()[1].count, 16);  // the other box's record is untouched
    // Six seconds is ample: even at 13 frames a goods, all 24 would take 312 of these 360 frames.
    for (int frame = 0; frame < 60 * 6 && box->hasCount > 0; ++frame) {
        box->OnHandleByPlayer(Player());
        Step();
    }
    EXPECT_EQ(box->hasCount, 0);
    EXPECT_EQ(layer->GoodsCount(), 24);
    // An emptied carton keeps its box type 2 in the record, while the goods type falls to -1 and
    // the count and price to zero. A restart can then still build an empty carton.
    EXPECT_EQ(SavedBoxes()[0], (CaseData{2, -1, 0, 0.0f}));
    box->OnHandleByPlayer(Player());  // an empty box hands out nothing
    EXPECT_EQ(layer->GoodsCount(), 24);
}

// A goods leaving the box is written with the shelf it lands on and the box it left in one transaction:
// two writes would leave a moment on disk at which it is in both.
TEST_F(MyBoxTest, EachGoodsStockedReachesTheFileInOneTransactionWithItsShelfAndItsBox) {
    // The file store has to be open before the boot, so that the delivery and the stocking both go
    // to it.
    test::OpenFileStore(dataDir);
    PrefStore& store = PrefStore::Get();
    MyBox* box = Deliver({Cola})[0];
    RackLayout* layer = DryLayer();
    ASSERT_NE(layer, nullptr);
    TakeOpenAndAim(box, layer);
    for (int goods = 1; goods <= 3; ++goods) {
        SCOPED_TRACE(goods);
        StepSeconds(0.3);  // past the cooldown between two goods
        // Flushing first commits whatever is still waiting from earlier steps. Without it those
        // changes could be counted in the difference taken below.
        ASSERT_TRUE(store.Flush());
        const std::uint64_t before = store.WritesCommitted();
        box->UpGoods();
        EXPECT_EQ(layer->GoodsCount(), goods);
        EXPECT_EQ(SavedBoxes()[0].count, 24 - goods);
        // One commit covers both the shelf and the box, and nothing is left pending, so the change
        // does not wait for a later flush.
        EXPECT_EQ(store.WritesCommitted() - before, 1u);
        EXPECT_EQ(store.PendingChanges(), 0u);
    }
}

TEST_F(MyBoxTest, ALayerRefusesOtherGoodsAWrongStorageClassAndAFullLayer) {
    std::vector<MyBox*> boxes = Deliver({Cola, Cola, Apple});
    RackLayout* dry = DryLayer();
    RackLayout* produce = ProduceLayer();
    ASSERT_NE(dry, nullptr);
    ASSERT_NE(produce, nullptr);
    MyBox* cola = boxes[0];
    TakeOpenAndAim(cola, produce);
    cola->OnHandleByPlayer(Player());
    EXPECT_EQ(Tips("tips.货架类型不符"), 1);
    cola->SetTargetStorage(dry);
    // A layer takes 24 colas, which is exactly one carton, so emptying the first carton fills the
    // layer for the second one.
    for (int frame = 0; frame < 60 * 6 && cola->hasCount > 0; ++frame) {
        cola->OnHandleByPlayer(Player());
        Step();
    }
    ASSERT_EQ(dry->GoodsCount(), 24);
    // With the target cleared the next press throws the box, which frees the hand for the second
    // carton.
    cola->SetTargetStorage(nullptr);
    cola->OnHandleByPlayer(Player());  // thrown
    Step(2);
    MyBox* second = boxes[1];
    TakeOpenAndAim(second, dry);
    second->OnHandleByPlayer(Player());
    EXPECT_EQ(Tips("tips.层已满"), 1);
    EXPECT_EQ(CountLines("失败"), 1);
    EXPECT_EQ(second->hasCount, 24);
}

TEST_F(MyBoxTest, AThrownBoxFliesForwardKeepsItsRecordAndCanBeTakenAgain) {
    MyBox* box = Deliver({Apple})[0];
    PBehaviour* player = Player();
    Take(box);
    const glm::vec3 from = box->transform()->Position();
    box->OnHandleByPlayer(player);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::空手);
    EXPECT_EQ(box->transform()->Parent(), nullptr);
    EXPECT_FALSE(box->boxRig->isKinematic());
    EXPECT_TRUE(box->gameObject()->FindChild(MyBox::ModelChildName)->GetComponent<BoxCollider>()->enabled());
    StepSeconds(1.5);
    EXPECT_GT(glm::length(box->transform()->Position() - from), 0.5f);
    // Throwing does not touch the saved list: the record stays, with its 16 apples.
    EXPECT_EQ(SavedBoxes().size(), 1u);
    EXPECT_EQ(SavedBoxes()[0].count, 16);
    Take(box);
    EXPECT_EQ(player->OnTakeBox(), box);
    EXPECT_TRUE(box->onHandFlag);
}

TEST_F(MyBoxTest, TheTrashCanSwallowsABoxPaysATenthAndTheSavedListIsRenumbered) {
    std::vector<MyBox*> boxes = Deliver({Apple, Milk, Cola});
    GameObject* can = GameObject::Find(MyBox::TrashCanObjectName);
    ASSERT_NE(can, nullptr);
    TrashCan* trash = can->GetComponent<TrashCan>();
    ASSERT_NE(trash, nullptr);
    const float money = DataManager::GetCurrentMoney();
    MyBox* milk = boxes[1];
    // The trash can destroys the object later on. The handle then gives null, where the raw
    // pointer would dangle.
    Handle<GameObject> milkObject(milk->gameObject());
    Take(milk);
    milk->SetTargetTrashCan(trash);
    milk->OnHandleByPlayer(Player());
    EXPECT_EQ(Player()->CurrentState(), E_PlayerState::空手);
    EXPECT_EQ(milk->transform()->Parent(), trash->enterPos.Get());
    // At 0.9 s the money is paid and the record is gone, but the object still exists. It is
    // destroyed by 2.0 s, so the saved list changes before the scene does.
    StepSeconds(0.9);
    EXPECT_NEAR(DataManager::GetCurrentMoney() - money, 0.1f, 1e-4f);
    const std::vector<CaseData> saved = SavedBoxes();
    ASSERT_EQ(saved.size(), 2u);
    // Milk was the middle record of three, so Cola moves from index 2 to index 1 and no gap is
    // left.
    EXPECT_EQ(saved[0].type, Apple);
    EXPECT_EQ(saved[1].type, Cola);
    EXPECT_TRUE(milkObject.Get());
    StepSeconds(1.1);
    EXPECT_FALSE(milkObject.Get());
}

TEST_F(MyBoxTest, TheClearAllServiceThrowsAwayTheEmptyBoxesAndKeepsTheGoods) {
    // Saved: a full carton of goods, an empty carton, an empty crate.
    SaveBoxes({{2, 8, 24, 1.5f}, {2, -1, 0, 0.0f}, {1, -1, 0, 0.0f}});
    BootToShop();
    ASSERT_TRUE(WaitForBoxes(3));
    Step(2);
    const std::vector<MyBox*> boxes = Boxes();
    const Handle<GameObject> full(boxes[0]->gameObject());
    const float money = DataManager::GetCurrentMoney();
    Take(boxes[1]);
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    EXPECT_EQ(Player()->CurrentState(), E_PlayerState::空手);  // the empty box in hand left it
    StepSeconds(2.5);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->gameObject(), full.Get());
    EXPECT_EQ(Boxes()[0]->hasCount, 24);
    const std::vector<CaseData> saved = SavedBoxes();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].count, 24);
    // Two empty boxes at 0.1 each, the one from the hand included.
    EXPECT_NEAR(DataManager::GetCurrentMoney() - money, 0.2f, 1e-4f);

    // A box with goods in the hand stays in the hand.
    Take(Boxes()[0]);
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    StepSeconds(2.5);
    // The count alone would also hold if the box had been dropped, so the player's state is
    // checked as well.
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Player()->CurrentState(), E_PlayerState::空手);
}

}  // namespace
}  // namespace mm

namespace mm {
namespace {

TEST_F(MyBoxTest, AnOpenedCartonShowsItsGoodsInsideIt) {
    MyBox* box = Deliver({Cola})[0];
    Take(box);
    box->SwitchBox();
    StepSeconds(0.7);
    GameObject* holder = box->Holder();
    ASSERT_TRUE(holder->activeInHierarchy());
    ASSERT_EQ(holder->childCount(), 24);
    const glm::vec3 centre = box->transform()->Position();
    for (int i = 0; i < holder->childCount(); ++i) {
        GameObject* goods = holder->child(i);
        // Index 1 picks the second renderer found in the goods, so a goods model needs at least
        // two renderers here.
        const auto* can = goods->GetComponentsInChildren<render::MeshRenderer>()[1];
        EXPECT_TRUE(can->isActiveAndEnabled()) << i;
        // Distance is measured from the box's own position, so goods left behind at the place
        // where the box was taken would fail.
        EXPECT_LT(glm::length(goods->transform()->Position() - centre), 0.45f) << i;
    }
}

}  // namespace
}  // namespace mm
