// The door sign, the gift box, the ordering computer, the delivery widget and the two animation helpers in
// the booted shop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "boxes/BoxGameFixture.h"
#include "content/FloorObjects.h"
#include "content/ShopFurniture.h"
#include "data/E_GoodsType.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "host/Transform.h"
#include "host/render/Outline.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "progression/TaskManager.h"
#include "shopfloor/ActiveMark.h"
#include "shopfloor/BuyGoodsComputer.h"
#include "shopfloor/FreeGiftBox.h"
#include "shopfloor/GoodsDeliveryInfo.h"
#include "shopfloor/GoodsDeliveryManager.h"
#include "shopfloor/RotateOneself.h"
#include "shopfloor/StartAni.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr int OpenTheDoorTask = 1;

TEST(GoodsDeliveryInfoTextTest, CountdownAndCountTexts) {
    // Seconds left map to minutes and seconds without zero padding: 65 is 1 * 60 + 5, so "1:5". A
    // negative rest reads as zero rather than as a negative time.
    const std::vector<std::pair<int, std::string>> times{{0, "0:0"},  {5, "0:5"},    {30, "0:30"},
                                                         {65, "1:5"}, {600, "10:0"}, {-1, "0:0"}};
    for (const auto& [rest, text] : times)
        EXPECT_EQ(GoodsDeliveryInfo::GetNextGoodsOnTime(rest), text) << rest;
    // From two packages on, the text counts those behind the next one, so 3 gives "+2". A single
    // package shows a plain "1", and an empty queue shows no text.
    const std::vector<std::pair<int, std::string>> counts{
        {0, ""}, {1, "1"}, {2, "+1"}, {3, "+2"}, {12, "+11"}};
    for (const auto& [n, text] : counts)
        EXPECT_EQ(GoodsDeliveryInfo::MoreGoodsText(n), text) << n;
}

// Boots the real shop for each test and collects the tips it raises. The static lookups search the
// scene anew on every call, so they also work after a restart has rebuilt it.
class FloorObjectsTest : public test::BoxGameFixture {
protected:
    void SetUp() override {
        BoxGameFixture::SetUp();
        EventDispatcher::AddListener(E_MessageType::ShowTips, &tips,
                                     [this](const std::string& key) { tips.push_back(key); });
    }
    void TearDown() override {
        // The tutorial test installs hooks that refer to a local variable of its body, which is
        // gone by now. They are dropped before the base teardown, so nothing run there can call
        // them.
        TutorialLink::Reset();
        BoxGameFixture::TearDown();
    }
    // Waits until deliveries are possible, then settles for ten frames before the clock is
    // switched. A clock reading 100.8 restarts at 100.5, which keeps tests that count whole
    // seconds away from the edge where a tiny drift would change the number.
    void BootReady() {
        BootToShop();
        ASSERT_TRUE(StepUntil([] { return GoodsDeliveryManager::CanDeliver(); }));
        Step(10);
        // The wall clock follows the frames from here, half past a whole second.
        engine->clock().UseSimulated(std::floor(engine->clock().Now()) + 0.5);
    }
    static ActiveMark* Sign() {
        GameObject* sign = GameObject::Find(content::ShopFurniture::SignName);
        return sign ? sign->GetComponent<ActiveMark>() : nullptr;
    }
    // Checks the whole parent chain, so a face under a hidden parent counts as not shown. An
    // object that can't be found also reads as not shown.
    static bool Shown(const char* name) {
        const GameObject* g = GameObject::Find(name);
        return g && g->activeInHierarchy();
    }
    static FreeGiftBox* GiftBox() {
        GameObject* box = GameObject::Find(content::FloorObjects::GiftBoxName);
        return box ? box->GetComponent<FreeGiftBox>() : nullptr;
    }
    // Counts the tracked "Game" events whose game_action item equals the given action; events of
    // that name with another action are passed over.
    int Tracked(const std::string& action) const {
        int n = 0;
        for (const auto& e : sdk->TrackedNamed("Game"))
            if (Text(e.items, "game_action") == action) ++n;
        return n;
    }
    // Tip keys in the order they were raised. They pile up over a test, so a step that compares
    // the whole list clears it first.
    std::vector<std::string> tips;
};

TEST_F(FloorObjectsTest, TheSignOpensTheShopStartsTheDayAndCountsOneOpening) {
    BootReady();
    ActiveMark* sign = Sign();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(Shown(content::FloorObjects::CloseFaceName));
    EXPECT_FALSE(Shown(content::FloorObjects::OpenFaceName));
    TimeMangaer* clock = TimeMangaer::Instance();
    // The day must not have begun yet, or the daylight check after the first switch would prove
    // nothing.
    ASSERT_FALSE(clock->IsDaylight());
    EXPECT_EQ(TaskManager::CheckTaskStatus(OpenTheDoorTask), 0);

    sign->SwitchActiveState();
    EXPECT_TRUE(Shown(content::FloorObjects::OpenFaceName));
    EXPECT_FALSE(Shown(content::FloorObjects::CloseFaceName));
    EXPECT_EQ(GameTool::GetString(ShopManager::SAVE_STATE_DATA_KEY_NAME), "True");
    EXPECT_TRUE(Shop()->isOpen);
    EXPECT_TRUE(clock->IsDaylight());
    EXPECT_EQ(TaskManager::CheckTaskStatus(OpenTheDoorTask), 1);
    // Opening also sets the game time running, so two seconds of frames must move it forward.
    const float started = clock->PassedGameTime();
    StepSeconds(2.0);
    EXPECT_GT(clock->PassedGameTime(), started);

    // Closing neither ends the day nor counts an opening; the day's first opening and closing are each
    // reported once.
    sign->SwitchActiveState();
    EXPECT_TRUE(Shown(content::FloorObjects::CloseFaceName));
    EXPECT_EQ(GameTool::GetString(ShopManager::SAVE_STATE_DATA_KEY_NAME), "False");
    EXPECT_FALSE(Shop()->isOpen);
    EXPECT_TRUE(clock->IsDaylight());
    // The sign is closed here, so these two switches open and close it once more. That makes two
    // openings and two closings in all, yet the counts below stay at one each.
    sign->SwitchActiveState();
    sign->SwitchActiveState();
    EXPECT_EQ(Tracked("open"), 1);
    EXPECT_EQ(Tracked("close"), 1);

    // The shop's saved state shows on the sign after a restart.
    sign->SwitchActiveState();
    // The fifth switch has left the shop open, so the restart has a "True" state to bring back.
    // The sign is then looked up again, because the pointer taken before the restart belongs to
    // the old scene.
    Restart();
    ASSERT_TRUE(StepUntil([] { return Sign() != nullptr; }));
    Step(5);
    EXPECT_TRUE(Shown(content::FloorObjects::OpenFaceName));
    EXPECT_FALSE(Shown(content::FloorObjects::CloseFaceName));
}

TEST_F(FloorObjectsTest, TheSignFollowsTheTutorialSteps) {
    BootReady();
    int step = 9;
    // The three hooks put the sign into a tutorial whose step is the local variable above. The
    // sign reads the step through one hook and moves it on through another, so the test can both
    // set and observe it.
    TutorialLink::InTuorialState = [] { return true; };
    TutorialLink::TutorialStep = [&step] { return step; };
    TutorialLink::SetTutorialStep = [&step](int s) { step = s; };
    ActiveMark* sign = Sign();
    ASSERT_NE(sign, nullptr);

    struct Case {
        int step;
        bool opens;
        const char* tip;
    };
    // Step 9 has to come last: it opens the shop and advances the step, while the refused steps
    // before it leave the sign closed for the next case. A null tip means that the tips are not
    // compared.
    for (const Case& c : {Case{3, false, "tips.现在还不是开店的时候"},
                          Case{8, false, "tips.现在还不是开店的时候"}, Case{9, true, nullptr}}) {
        step = c.step;
        tips.clear();
        sign->SwitchActiveState();
        EXPECT_EQ(Shown(content::FloorObjects::OpenFaceName), c.opens) << c.step;
        if (c.tip) {
            EXPECT_EQ(tips, (std::vector<std::string>{c.tip})) << c.step;
        }
    }
    // Nothing in the test assigns this value, so the successful opening must have set it through
    // SetTutorialStep.
    EXPECT_EQ(step, ActiveMark::Step_收银台);
    // At step 10 the shop may not be closed yet.
    tips.clear();
    sign->SwitchActiveState();
    EXPECT_TRUE(Shown(content::FloorObjects::OpenFaceName));
    EXPECT_EQ(tips, (std::vector<std::string>{"tips.还没到关门的时候"}));
}

TEST_F(FloorObjectsTest, AnEndedDayIsNotOpenedAgain) {
    BootReady();
    ActiveMark* sign = Sign();
    ASSERT_NE(sign, nullptr);
    // Opens and closes the shop. The first switch starts the day, which runs on to night behind
    // the closed sign, so the next press would be an opening.
    sign->SwitchActiveState();
    sign->SwitchActiveState();
    ASSERT_TRUE(StepUntil([] { return TimeMangaer::Instance()->IsNight(); }, 600.0));
    tips.clear();
    sign->SwitchActiveState();
    EXPECT_FALSE(Shown(content::FloorObjects::OpenFaceName));
    EXPECT_EQ(tips, (std::vector<std::string>{"tips.现在还不是开店的时候"}));
}

TEST_F(FloorObjectsTest, TheGiftBoxAsksForOneVideoAndQueuesARandomProduct) {
    BootReady();
    FreeGiftBox* box = GiftBox();
    ASSERT_NE(box, nullptr);
    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    // Held videos stay pending until FinishVideos gives their result, which leaves time for a
    // second press while the first request is still running.
    sdk->holdVideo = true;

    // Two presses while the video runs ask for one video.
    box->OnHandleByPlayer(nullptr);
    box->OnHandleByPlayerLongPress();
    EXPECT_EQ(sdk->CallCount("ShowVideo"), 1);
    EXPECT_TRUE(box->onGiven);
    sdk->FinishVideos(true);
    EXPECT_FALSE(box->onGiven);
    ASSERT_EQ(delivery->Count(), 1);
    // The queued package carries only an id. It has to read as a goods type, and that type has to
    // be a product, for the gift to count as valid.
    E_GoodsType type = E_GoodsType::Null;
    ASSERT_TRUE(ItemData::ReadType(delivery->Packages().front().goodsID, type));
    EXPECT_TRUE(IsGoods(type));
    EXPECT_EQ(tips.back(), "tips.获取物品");
    EXPECT_EQ(sdk->videoScenes.back(), "get_free_box_item");

    // A video closed early gives nothing and leaves the box usable.
    box->OnHandleByPlayer(nullptr);
    sdk->FinishVideos(false);
    EXPECT_FALSE(box->onGiven);
    EXPECT_EQ(delivery->Count(), 1);
    // No video ready: nothing is asked for, the box stays usable.
    sdk->videoReady = false;
    tips.clear();
    box->OnHandleByPlayer(nullptr);
    EXPECT_FALSE(box->onGiven);
    // The two requests are the rewarded video and the one closed early; the press without a ready
    // video must not add a third.
    EXPECT_EQ(sdk->CallCount("ShowVideo"), 2);
    EXPECT_EQ(tips, (std::vector<std::string>{"tips.视频加载中"}));
    sdk->videoReady = true;
    // With holding off, the video ends without a FinishVideos call, so the package is expected in
    // the queue right after the press.
    sdk->holdVideo = false;
    box->OnHandleByPlayer(nullptr);
    EXPECT_EQ(delivery->Count(), 2);
}

TEST_F(FloorObjectsTest, TheGiftDrawIsAlwaysAProductAndReachesManyOfThem) {
    BootReady();
    // The set drops repeated ids, so its size is the number of different products seen. More than
    // 30 out of 400 draws rules out a draw stuck on a few products without demanding that every
    // one turns up.
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        const int id = FreeGiftBox::DrawRandomProduct();
        E_GoodsType type = E_GoodsType::Null;
        ASSERT_TRUE(ItemData::ReadType(id, type)) << id;
        ASSERT_TRUE(IsGoods(type)) << id;
        drawn.insert(id);
    }
    EXPECT_GT(drawn.size(), 30u);
}

TEST_F(FloorObjectsTest, TheGiftBoxShowsItsModelsInTurn) {
    BootReady();
    FreeGiftBox* box = GiftBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->allNeedShowModle.size(), 4u);
    const auto shown = [box] {
        // A handle whose object is gone counts as not shown instead of being dereferenced.
        int n = 0;
        for (const auto& h : box->allNeedShowModle)
            n += h.Get() && h.Get()->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 1);
    const int first = box->onShowIndex;
    // Long enough for one change of model but not for two. The index wraps around the four models:
    // after 3 comes (3 + 1) % 4 = 0.
    StepSeconds(5.2);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(box->onShowIndex, (first + 1) % 4);
    // Looking at it outlines every mesh; looking away switches them off.
    box->LightUp();
    ASSERT_FALSE(box->outLines.empty());
    for (const auto& o : box->outLines)
        EXPECT_TRUE(o.Get()->isOn());
    box->LightDown();
    for (const auto& o : box->outLines)
        EXPECT_FALSE(o.Get()->isOn());
}

TEST_F(FloorObjectsTest, TheComputerIsTheOrderingComputer) {
    BootReady();
    GameObject* computer = GameObject::Find(content::ShopFurniture::ComputerName);
    ASSERT_NE(computer, nullptr);
    const BuyGoodsComputer* item = computer->GetComponent<BuyGoodsComputer>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->openUi, E_UiId::Shop);
    EXPECT_EQ(item->WahtType(), E_ItemType::订货电脑);
    EXPECT_EQ(item->myName, "Ordering Computer");
}

TEST_F(FloorObjectsTest, RotateOneselfSpinsAboutTheChosenAxis) {
    BootReady();
    // The speed is in degrees per second, and `after` is the turn expected in one second. Anchor 0
    // turns about y and anchor 1 about z, while anchor 2 stays still even at speed 30. A speed of
    // 0 doesn't mean rest: it falls back to 5 degrees per second.
    struct Case {
        float speed;
        int anchor;
        glm::vec3 after;
    };
    const std::vector<Case> cases{{0.0f, 0, {0.0f, 5.0f, 0.0f}},
                                  {90.0f, 0, {0.0f, 90.0f, 0.0f}},
                                  {30.0f, 1, {0.0f, 0.0f, 30.0f}},
                                  {30.0f, 2, {0.0f, 0.0f, 0.0f}}};
    std::vector<GameObject*> spinners;
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Spinner");
        auto* spin = g->AddComponent<RotateOneself>();
        spin->angleSpeed = c.speed;
        spin->anchor = c.anchor;
        spinners.push_back(g);
    }
    // One frame passes before the start angles are taken, so the differences below cover just the
    // measured second and not the components' first frame.
    Step(1);
    std::vector<glm::vec3> start;
    for (GameObject* g : spinners)
        start.push_back(g->transform()->LocalEulerAngles());
    StepSeconds(1.0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const glm::vec3 d = spinners[i]->transform()->LocalEulerAngles() - start[i];
        EXPECT_NEAR(d.x, cases[i].after.x, 0.3f) << i;
        EXPECT_NEAR(d.y, cases[i].after.y, 0.3f) << i;
        EXPECT_NEAR(d.z, cases[i].after.z, 0.3f) << i;
    }
}

TEST_F(FloorObjectsTest, StartAniPulsesBackAndForth) {
    BootReady();
    GameObject* g = GameObject::Create("Pulse");
    g->AddComponent<StartAni>();
    Step(1);
    // One way of the pulse takes 0.8 seconds: x grows from 1.0 to 1.2 while z shrinks to 0.
    // Another 0.8 seconds bring x back to 1.0.
    StepSeconds(0.8);
    EXPECT_NEAR(g->transform()->localScale().x, 1.2f, 0.02f);
    EXPECT_NEAR(g->transform()->localScale().z, 0.0f, 0.02f);
    StepSeconds(0.8);
    EXPECT_NEAR(g->transform()->localScale().x, 1.0f, 0.02f);
}

// The widget in the heads-up display: shown while packages wait, "+2" for three, the simple view after ten
// seconds (only the tab out), the tab switching back, the energy button, and hidden when the queue is empty.
TEST_F(FloorObjectsTest, TheDeliveryWidgetCountsDownAndHidesWhenTheQueueIsEmpty) {
    BootReady();
    GameObject* hud = GameObject::Find("UI_Hud");
    ASSERT_NE(hud, nullptr);
    Transform* place = GameTool::FindTheChild(hud, "GoodsDeliveryInfo");
    ASSERT_NE(place, nullptr);
    GameObject* home = place->gameObject();
    GoodsDeliveryInfo* info = home->GetComponent<GoodsDeliveryInfo>();
    ASSERT_NE(info, nullptr);
    // The widget is already initialised while still hidden, so it can appear as soon as a package
    // is queued.
    EXPECT_TRUE(info->hasInit);
    EXPECT_FALSE(home->activeSelf());

    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    for (int id : {0, 7, 8})
        delivery->AddGoodsToSqueue(id);
    ASSERT_TRUE(StepUntil([home] { return home->activeSelf(); }, 3.0));
    StepSeconds(2.0);
    EXPECT_EQ(info->t_MoreGoodsCount.Get()->text(), "+2");
    const std::string countdown = info->t_TimeCount.Get()->text();
    // Both texts are accepted because the wait for the widget to appear takes a little time of its
    // own before the two seconds begin.
    EXPECT_TRUE(countdown == "0:27" || countdown == "0:28") << countdown;
    // Whole-number division makes this 28 / 15 + 4 = 1 + 4 = 5. With 27 seconds left the result is
    // the same, so either countdown above fits.
    EXPECT_EQ(info->needSanCount, 28 / 15 + 4);
    EXPECT_FALSE(info->simpleModeState);
    auto* body = info->myBody.Get();
    EXPECT_NEAR(body->anchoredPosition().x, info->fullX, 1.0f);

    StepSeconds(10.0);
    EXPECT_TRUE(info->simpleModeState);
    // The body slides sideways between two x positions, fullX and simpleX. The card is switched
    // off in the simple view, but the tab must stay active, as it is the way back.
    EXPECT_NEAR(body->anchoredPosition().x, info->simpleX, 1.0f);
    EXPECT_FALSE(home->FindChild("Card")->activeSelf());
    EXPECT_TRUE(info->tog_SimpleMode.Get()->gameObject()->activeSelf());
    // One tap on the tab brings the full view back.
    info->tog_SimpleMode.Get()->SetIsOn(!info->tog_SimpleMode.Get()->isOn());
    // Gives the slide time to finish before the position is compared.
    StepSeconds(2.0);
    EXPECT_FALSE(info->simpleModeState);
    EXPECT_NEAR(body->anchoredPosition().x, info->fullX, 1.0f);
    EXPECT_TRUE(home->FindChild("Card")->activeSelf());

    const int energy = DataManager::GetCurrentEnergy();
    // The price is read before the press, not written as a number, because it falls with the
    // countdown: by the formula above, 14 seconds left would cost 14 / 15 + 4 = 4.
    const int price = info->needSanCount;
    info->SpeedUpBySan();
    EXPECT_EQ(delivery->Count(), 2);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), energy - price);
    // Two packages are left after the energy press, so two more hurried deliveries empty the queue
    // and the widget has to hide.
    ASSERT_TRUE(delivery->HurryByEnergy(4));
    ASSERT_TRUE(delivery->HurryByEnergy(4));
    ASSERT_TRUE(StepUntil([home] { return !home->activeSelf(); }, 3.0));
}

}  // namespace
}  // namespace mm
