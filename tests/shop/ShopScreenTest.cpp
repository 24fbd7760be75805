// The shop computer screen in the booted game: opening and closing it, its tabs, the goods page's rows over
// the shipped tables and its filters, the cart's totals with and without the discount, and paying.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boxes/BoxGameFixture.h"
#include "data/DataManager.h"
#include "data/E_GoodsType.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/UIManager.h"
#include "host/Input.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/UiTestKit.h"
#include "menus/CartGrid.h"
#include "menus/GoodsCart.h"
#include "menus/GoodsGrid.h"
#include "menus/MenuGoods.h"
#include "menus/UI_Shop.h"
#include "platform/TavroTestSdk.h"
#include "shopfloor/GoodsDeliveryManager.h"

namespace mm {
namespace {

// The literal totals further down rest on this product: one box costs 2.50 x 24 = 60.00, so a
// change to its price or box size in the table breaks the expected texts 60.00, 180.00 and 240.00.
constexpr int NoodlesId = 5;  // 2.50 a packet, 24 a box: dry goods open from the start

// --- the total's text, without a game ---

TEST(GoodsCartText, TotalTextSaysTheDiscountAndWhetherTheMoneyIsEnough) {
    // TotalText gets everything it needs as arguments, so no screen is required. Not being
    // affordable wins over the discount: the text is red either way, and only an affordable total
    // is white or, when discounted, green. The label and the italics depend on the discount alone.
    struct Case {
        float total;
        bool discounted;
        bool affordable;
        const char* text;
    };
    const std::vector<Case> cases{
        {90.0f, false, true, "<color=white>90.00</color>"},
        {90.0f, false, false, "<color=red>90.00</color>"},
        {67.5f, true, true, "<color=green>(25%off)<i>67.50</i></color>"},
        {67.5f, true, false, "<color=red>(25%off)<i>67.50</i></color>"},
        {0.0f, false, true, "<color=white>0.00</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsCart::TotalText(c.total, c.discounted, c.affordable), c.text) << c.text;
    // The label and the factor agree.
    EXPECT_FLOAT_EQ(GoodsCart::SetDiscountValue, 0.75f);
    // The label is a text of its own and is not worked out from the factor, so the two must be
    // changed together: 25 % off leaves 0.75, and 90.00 x 0.75 gives the 67.50 of the cases above.
    EXPECT_STREQ(GoodsCart::DiscountLabel, "(25%off)");
}

TEST(GoodsListing, GoodsByFilterAndLicenceLevelRacksByTheirLicence) {
    // The unlock state is reached through static calls, so it is reset before the level is read.
    // The cases then use level and level + 1, which lie on either side of the limit whatever the
    // starting level is.
    UnlockData::Reset();
    const int level = UnlockData::LevelOnThisTime(UnlockData::GoodsType);
    struct Case {
        int itemType;
        const char* filter;
        int goodsType;
        int ul;
        bool listed;
    };
    // Goods need both a matching filter and a licence within the level; "all" matches each goods
    // type here but does not lift the licence limit. Types 0, 1 and 3 stand under goods, 4 and 8
    // under racks, and the item type decides which of the two groups can be listed at all.
    const std::vector<Case> cases{
        {0, "all", 0, level, true}, {0, "all", 1, level + 1, false}, {0, "干", 0, 0, true},
        {0, "干", 1, 0, false},     {0, "果蔬", 1, 0, true},         {0, "冷冻", 3, 0, true},
        {0, "all", 4, 0, false},  // racks are not goods
        {1, "all", 0, 0, false},  // goods are not racks
        {1, "all", 4, 1, true},   // a rack of licence 1 is always listed
        {1, "all", 8, 8, false},  // the storage rack needs licence 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuGoods::IsListed(c.itemType, c.filter, c.goodsType, c.ul), c.listed)
            << c.itemType << " " << c.filter << " " << c.goodsType << " " << c.ul;
}

// --- in the game ---

class ShopScreenTest : public test::BoxGameFixture {
protected:
    // The base set-up comes first because the kit is built on the engine it provides. Input is
    // static, so keys or touches left by an earlier test are cleared before the screen size is
    // fixed.
    void SetUp() override {
        BoxGameFixture::SetUp();
        Input::Clear();
        Input::SetScreenSize({1280.0f, 720.0f});
        kit = std::make_unique<ui::UiTestKit>(*engine);
        // The listener is registered under this fixture's address, the same key that TearDown uses
        // to take it off again.
        EventDispatcher::AddListener(E_MessageType::ShowTips, this,
                                     [this](std::string key) { tips.push_back(key); });
    }
    void TearDown() override {
        // The lambda captures the fixture, so it has to leave the dispatcher before the fixture
        // dies. The argument type must be named here because the listener was added for a
        // std::string.
        EventDispatcher::RemoveListener<std::string>(E_MessageType::ShowTips, static_cast<const void*>(this));
        // The kit was built on the engine and therefore goes before the base class tears the game
        // down.
        kit.reset();
        Input::Clear();
        BoxGameFixture::TearDown();
    }

    // Boots the game and waits for the HUD before showing the shop, then steps 30 frames so the
    // screen is in place. Tests call it first, because the helpers below reach into the open
    // screen. It returns void since gtest's ASSERT macros require that.
    void OpenShop() {
        BootToShop();
        ASSERT_TRUE(
            StepUntil([] { return UIManager::Instance() && UIManager::Instance()->IsShown(E_UiId::HUD); }));
        Step(2);
        UIManager::Instance()->ShowUI(E_UiId::Shop);
        Step(30);
        ASSERT_NE(Screen(), nullptr);
    }
    // Null when there is no manager yet or when the shop screen is not there. Goods() and Cart()
    // dereference the result without a check, so they may be called only once OpenShop has
    // succeeded.
    static UI_Shop* Screen() {
        UIManager* screens = UIManager::Instance();
        return screens ? dynamic_cast<UI_Shop*>(screens->GetUI(E_UiId::Shop)) : nullptr;
    }
    static MenuGoods* Goods() { return dynamic_cast<MenuGoods*>(Screen()->menuGoods.Get()); }
    static GoodsCart* Cart() { return Screen()->gameObject()->GetComponentInChildren<GoodsCart>(true); }
    // Looks through all rows, including hidden ones, so a product can be put in the cart whatever
    // the filter shows. Null means that no row has this id.
    static GoodsGrid* Row(int id) {
        for (GoodsGrid* row : Goods()->Rows())
            if (row->GoodsID() == id) return row;
        return nullptr;
    }
    static std::string TextOf(const GameObject* root, const char* name) {
        const Transform* t = GameTool::TryFindTheChildComponent<Transform>(root, name);
        const ui::Text* text = t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Filtering hides rows and does not remove them, so the listed goods are the rows whose own
    // active flag is set.
    static std::set<int> ListedIds() {
        std::set<int> ids;
        for (GoodsGrid* row : Goods()->Rows())
            if (row->gameObject()->activeSelf()) ids.insert(row->GoodsID());
        return ids;
    }
    // A widget of the shop screen by its path below the screen ("Header/返回.btn").
    static GameObject* Widget(const std::string& path) {
        GameObject* g = Screen()->gameObject();
        std::size_t at = 0;
        // Each round goes one level down. For "Header/返回.btn" the first slash is at 6, so "Header"
        // is looked up and the search goes on from 7; no further slash is found, so the rest of
        // the path is the last name. A name that is not found makes g null and ends the walk.
        while (g && at <= path.size()) {
            const std::size_t slash = path.find('/', at);
            const std::string name =
                path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            g = g->FindChild(name);
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        return g;
    }
    // A missing widget is reported with its path, and the result says whether the click was
    // delivered, which is why callers assert it before checking any effect.
    bool Tap(const std::string& path) {
        GameObject* g = Widget(path);
        EXPECT_NE(g, nullptr) << path;
        return kit->Click(g);
    }
    // The price of one box: the unit price times the units in a box, for noodles 2.50 x 24 =
    // 60.00. It is read from the table, so only the tests with literal texts depend on the shipped
    // figures.
    static float UnitTotal(int id) {
        return ItemData::ReadFloat(id, E_ItemKeyWord::price, 0.0f) *
               static_cast<float>(ItemData::ReadInt(id, E_ItemKeyWord::oneitemcount, 0));
    }

    std::unique_ptr<ui::UiTestKit> kit;
    // Keys of the tips shown since SetUp, oldest first, so back() is the latest one.
    std::vector<std::string> tips;
};

TEST_F(ShopScreenTest, OpeningPausesTheClockAndHidesTheControlsAndBackRestoresBoth) {
    OpenShop();
    UIManager* screens = UIManager::Instance();
    EXPECT_TRUE(screens->IsShown(E_UiId::Shop));
    EXPECT_FALSE(screens->IsShown(E_UiId::ScreenControl));
    EXPECT_TRUE(TimeMangaer::Instance()->IsPause());
    EXPECT_EQ(Screen()->CurrentPage(), UI_Shop::PageGoods);
    ASSERT_TRUE(Tap("Header/返回.btn"));
    Step(2);
    EXPECT_FALSE(screens->IsShown(E_UiId::Shop));
    EXPECT_TRUE(screens->IsShown(E_UiId::ScreenControl));
    EXPECT_FALSE(TimeMangaer::Instance()->IsPause());
}

TEST_F(ShopScreenTest, OpeningListsTheGoodsAndFadesEveryRowIn) {
    OpenShop();
    // Three seconds give the rows time to finish fading in; checked earlier, the alpha could still
    // be below 1.
    StepSeconds(3.0);
    int shown = 0;
    for (GoodsGrid* row : Goods()->Rows()) {
        if (!row->gameObject()->activeSelf()) continue;
        // The count keeps the test from passing on an empty list, where the loop would check
        // nothing.
        ++shown;
        EXPECT_FLOAT_EQ(row->gameObject()->GetComponent<ui::CanvasGroup>()->alpha(), 1.0f) << row->GoodsID();
    }
    EXPECT_GT(shown, 0);
    // Closing and opening again lists them again.
    UIManager::Instance()->HideSingleUI(E_UiId::Shop);
    Step(2);
    UIManager::Instance()->ShowUI(E_UiId::Shop);
    StepSeconds(3.0);
    for (GoodsGrid* row : Goods()->Rows()) {
        if (row->gameObject()->activeSelf()) {
            EXPECT_FLOAT_EQ(row->gameObject()->GetComponent<ui::CanvasGroup>()->alpha(), 1.0f);
        }
    }
}

TEST_F(ShopScreenTest, TabsSwitchPagesAndLockedPagesStayShut) {
    OpenShop();
    UI_Shop* shop = Screen();
    EXPECT_TRUE(shop->IsPageUnlocked(UI_Shop::PageGoods));
    EXPECT_TRUE(shop->IsPageUnlocked(UI_Shop::PageBuy));
    ASSERT_EQ(shop->tog_pageSwitch.size(), 4u);
    // The event is sent directly, so this covers switching without a tap on a tab; the tap is
    // covered further down.
    EventDispatcher::TriggerEvent(E_MessageType::SwitchShopPage, UI_Shop::PageBuy);
    Step(2);
    EXPECT_EQ(shop->CurrentPage(), UI_Shop::PageBuy);
    EXPECT_TRUE(shop->menuBuyMoney->gameObject()->activeInHierarchy());
    EXPECT_FALSE(shop->menuGoods->gameObject()->activeInHierarchy());
    // The pages are numbered like the four tabs, 0 to 3, so 4 is one past the last and must leave
    // the current page alone.
    EventDispatcher::TriggerEvent(E_MessageType::SwitchShopPage, 4);
    Step(2);
    EXPECT_EQ(shop->CurrentPage(), UI_Shop::PageBuy);
    ASSERT_TRUE(Tap("页面切换Tog组/商品"));
    EXPECT_EQ(shop->CurrentPage(), UI_Shop::PageGoods);
    // A page not in the game yet: its tab shows a lock and switching to it keeps the page shown.
    for (int page : {UI_Shop::PageLicence, UI_Shop::PageServer}) {
        // Pages that are already unlocked are skipped, so the test still holds when one of them
        // opens. The goods page is the one expected to stay because the tap above went back to it.
        if (shop->IsPageUnlocked(page)) continue;
        GameObject* tab = shop->tog_pageSwitch[static_cast<size_t>(page)]->gameObject();
        EXPECT_TRUE(tab->FindChild(UI_Shop::TabLockName)->activeSelf());
        EventDispatcher::TriggerEvent(E_MessageType::SwitchShopPage, page);
        Step(2);
        EXPECT_EQ(shop->CurrentPage(), UI_Shop::PageGoods);
        EXPECT_TRUE(shop->tog_pageSwitch[0]->isOn());
    }
}

TEST_F(ShopScreenTest, EveryItemOfTheTableHasARowWithItsNamePriceAndBoxSize) {
    OpenShop();
    const std::vector<GoodsGrid*> rows = Goods()->Rows();
    // Goods and racks alike have a row, listed or not, so the number of rows equals the size of
    // the item table.
    ASSERT_EQ(static_cast<int>(rows.size()), ItemData::ItemCount());
    for (GoodsGrid* row : rows) {
        const int id = row->GoodsID();
        SCOPED_TRACE(id);
        E_GoodsType type = E_GoodsType::Null;
        ASSERT_TRUE(ItemData::ReadType(id, type));
        EXPECT_EQ(row->whatType, type);
        EXPECT_EQ(TextOf(row->gameObject(), GoodsGrid::NameText), ItemData::ReadItemName(id));
        EXPECT_EQ(row->gameObject()->name(), ItemData::ReadItemName(id));
        char price[32];
        std::snprintf(price, sizeof price, "%.2f",
                      static_cast<double>(ItemData::ReadFloat(id, E_ItemKeyWord::price, 0)));
        EXPECT_EQ(TextOf(row->gameObject(), GoodsGrid::PriceText), price);
        EXPECT_EQ(TextOf(row->gameObject(), GoodsGrid::UnitCountText),
                  std::to_string(ItemData::ReadInt(id, E_ItemKeyWord::oneitemcount, 0)));
        // Exactly the chip of its type shows.
        GameObject* types = row->typeNode.Get();
        ASSERT_NE(types, nullptr);
        // The chips are matched by position: child i belongs to the goods type with the value i.
        // Reordering the children or the enum would light the wrong chip.
        for (int i = 0; i < types->childCount(); ++i)
            EXPECT_EQ(types->child(i)->activeSelf(), i == static_cast<int>(type)) << i;
    }
}

TEST_F(ShopScreenTest, FiltersListTheirGoodsUpToTheLicenceLevelAndTheSwitchListsRacks) {
    OpenShop();
    const int level = UnlockData::LevelOnThisTime(UnlockData::GoodsType);
    // Works out the expected ids from the item table, apart from the screen's own listing code.
    // Goods need a licence within the level and a type that fits the filter; racks ignore the
    // filter and need an unlocked licence or licence 1.
    auto expected = [&](const std::string& filter, int itemType) {
        std::set<int> ids;
        for (int id = 0; id < ItemData::ItemCount(); ++id) {
            E_GoodsType type = E_GoodsType::Null;
            ItemData::ReadType(id, type);
            const int ul = ItemData::ReadInt(id, E_ItemKeyWord::ul, 0);
            if (itemType == 0 && IsGoods(type) && ul <= level &&
                (filter == "all" || filter == GoodsTypeName(type)))
                ids.insert(id);
            if (itemType == 1 && !IsGoods(type) && (UnlockData::CheckServerLock(ul) || ul == 1))
                ids.insert(id);
        }
        return ids;
    };
    // "all" comes last on purpose: the check for a non-empty list and the switch to racks both
    // start from that filter.
    for (const char* filter : {"果蔬", "干", "冰鲜", "冷冻", "all"}) {
        ASSERT_TRUE(Tap(std::string("页面区/页面/MenuGoods/商品区/筛选栏/筛选/") + filter)) << filter;
        Step(3);
        EXPECT_EQ(ListedIds(), expected(filter, 0)) << filter;
        EXPECT_EQ(Goods()->onShowGoodsType, filter);
    }
    // Two empty sets would compare equal above, so this makes sure that something was really
    // listed.
    EXPECT_FALSE(ListedIds().empty());
    ASSERT_TRUE(Tap("页面区/页面/MenuGoods/商品区/筛选栏/货物货架/货架.tog"));
    Step(3);
    EXPECT_EQ(Goods()->onShowItemType, 1);
    EXPECT_EQ(ListedIds(), expected("all", 1));
    EXPECT_TRUE(ListedIds().count(43));  // the produce rack of licence 1
}

TEST_F(ShopScreenTest, CartTotalsFollowTheLinesAndTheDiscount) {
    OpenShop();
    // Enough money for every total in this test, so the text is white or green and not the red of
    // an order that cannot be paid.
    DataManager::AddMoney(1000.0f, "video", "");
    GoodsCart* cart = Cart();
    GoodsGrid* row = Row(NoodlesId);
    ASSERT_NE(row, nullptr);
    row->AddBuyCount();
    row->AddBuyCount();
    // A row starts at one box, so two additions make three. Submitting sets it back to one, which
    // is why the second submit adds a single box.
    EXPECT_EQ(row->BuyCount(), 3);
    EXPECT_EQ(TextOf(row->gameObject(), GoodsGrid::TotalText), "180.00");  // 2.50 x 24 x 3
    row->SubmitToCart();
    EXPECT_EQ(row->BuyCount(), 1);
    // The same product again is a line of its own.
    row->SubmitToCart();
    ASSERT_EQ(cart->Lines().size(), 2u);
    // Three boxes and one box are 4 x 60.00 = 240.00, summed over both lines.
    EXPECT_FLOAT_EQ(cart->allPrices, UnitTotal(NoodlesId) * 4.0f);
    EXPECT_EQ(TextOf(cart->gameObject(), GoodsCart::TotalName), "<color=white>240.00</color>");
    // A line down to no boxes disappears and the total follows.
    CartGrid* second = cart->Lines()[1];
    // The second line holds one box, so taking one away leaves none. The frames stepped afterwards
    // let the line go before the lines are counted.
    second->SubCount();
    Step(2);
    ASSERT_EQ(cart->Lines().size(), 1u);
    EXPECT_FLOAT_EQ(cart->allPrices, 180.0f);
    cart->Lines()[0]->AddCount();
    EXPECT_FLOAT_EQ(cart->allPrices, 240.0f);
    // The discount video: 25 % off, and the button then rests.
    sdk->videoReady = true;
    cart->OnBtnWatchADGetDiscount();
    Step(2);
    ASSERT_TRUE(cart->getDiscount);
    // Three boxes and the one just added make 240.00, and 240.00 x 0.75 = 180.00. The discount
    // shows in the order price and in the text, which turns green.
    EXPECT_FLOAT_EQ(cart->OrderPrice(), 180.0f);
    EXPECT_EQ(TextOf(cart->gameObject(), GoodsCart::TotalName), "<color=green>(25%off)<i>180.00</i></color>");
    EXPECT_FALSE(cart->btn_DiscountBtn->interactable());
    // Clearing keeps the discount for the next order.
    cart->ClearItem();
    Step(2);
    EXPECT_TRUE(cart->Lines().empty());
    EXPECT_TRUE(cart->getDiscount);
}

TEST_F(ShopScreenTest, PayingChargesThePriceAndQueuesOnePackagePerBoxOfEveryLine) {
    OpenShop();
    DataManager::AddMoney(500.0f, "video", "");
    GoodsCart* cart = Cart();
    Row(NoodlesId)->AddBuyCount();
    Row(NoodlesId)->SubmitToCart();  // 2 boxes
    Row(0)->SubmitToCart();          // 1 box of apples
    // A line whose object is hidden is charged and sent all the same.
    cart->Lines()[1]->gameObject()->SetActive(false);
    // The total is worked out again with the line hidden; otherwise the earlier sum would still
    // stand and the test would show nothing about hidden lines.
    cart->CalculateValue();
    const float price = UnitTotal(NoodlesId) * 2.0f + UnitTotal(0);
    EXPECT_FLOAT_EQ(cart->allPrices, price);
    const float before = DataManager::GetCurrentMoney();
    // The delivery queue may already hold packages, so only the entries from this position on
    // belong to the order: 2 boxes of noodles and 1 of apples make 3.
    const int queued = GoodsDeliveryManager::Instance()->Count();
    ASSERT_TRUE(Tap("页面区/页面/MenuGoods/购物车/购买.btn"));
    EXPECT_NEAR(DataManager::GetCurrentMoney(), before - price, 0.01f);
    const std::deque<GoodsPackage>& queue = GoodsDeliveryManager::Instance()->Packages();
    ASSERT_EQ(static_cast<int>(queue.size()), queued + 3);
    // A multiset keeps the two equal noodle ids apart while leaving the order of the packages
    // open.
    std::multiset<int> ids;
    for (std::size_t i = static_cast<size_t>(queued); i < queue.size(); ++i)
        ids.insert(queue[i].goodsID);
    EXPECT_EQ(ids, (std::multiset<int>{0, NoodlesId, NoodlesId}));
    EXPECT_TRUE(cart->Lines().empty());
    EXPECT_EQ(tips.back(), "tips.订单确认");
}

TEST_F(ShopScreenTest, WithoutEnoughMoneyNothingIsChargedAndTheMoneyVideoIsOffered) {
    OpenShop();
    GoodsCart* cart = Cart();
    GoodsGrid* row = Row(NoodlesId);
    // Starting from one box, 20 additions make 21, which is 21 x 60.00 = 1260.00. The ASSERT on
    // the money below guards this premise.
    for (int i = 0; i < 20; ++i)
        row->AddBuyCount();
    row->SubmitToCart();
    const float before = DataManager::GetCurrentMoney();
    ASSERT_LT(before, cart->OrderPrice());
    EXPECT_TRUE(GameTool::TryFindTheChildComponent<Transform>(cart->gameObject(), GoodsCart::AdName)
                    ->gameObject()
                    ->activeSelf());
    const int queued = GoodsDeliveryManager::Instance()->Count();
    // Cleared so that the last scene can only come from this attempt to pay.
    sdk->videoScenes.clear();
    cart->SubmitBill();
    Step(2);
    EXPECT_EQ(GoodsDeliveryManager::Instance()->Count(), queued);
    ASSERT_FALSE(sdk->videoScenes.empty());
    EXPECT_EQ(sdk->videoScenes.back(), "get_money");
    // The video pays 300, and the line stays to be paid.
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), before + 300.0f);
    EXPECT_EQ(cart->Lines().size(), 1u);
}

TEST_F(ShopScreenTest, AnEmptyCartPaysNothingClearsTheDiscountAndConfirms) {
    OpenShop();
    GoodsCart* cart = Cart();
    // Set directly, without the video, because only its clearing by the payment matters here.
    cart->getDiscount = true;
    const float before = DataManager::GetCurrentMoney();
    cart->SubmitBill();
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), before);
    EXPECT_FALSE(cart->getDiscount);
    // back() on an empty vector is undefined, so the test must stop here when no tip was shown.
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), "tips.订单确认");
}

TEST_F(ShopScreenTest, ATotalEqualToTheMoneyIsAffordable) {
    OpenShop();
    GoodsCart* cart = Cart();
    const float money = DataManager::GetCurrentMoney();
    // Adds the difference, which may be negative, so the player ends up with exactly the price of
    // one box. At 60.00 against 60.00 the text must be white, so the comparison has to include
    // equality.
    DataManager::AddMoney(UnitTotal(NoodlesId) - money, "video", "");
    Row(NoodlesId)->SubmitToCart();
    EXPECT_EQ(TextOf(cart->gameObject(), GoodsCart::TotalName), "<color=white>60.00</color>");
    cart->SubmitBill();
    EXPECT_NEAR(DataManager::GetCurrentMoney(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace mm
