#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "framework/UIManager.h"
#include "host/Transform.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "menus/UI_SetValue.h"
#include "racks/RackGameFixture.h"
#include "shopfloor/GoodsLabel.h"
#include "shopfloor/TutorialLink.h"

namespace mm::test {
namespace {

class PriceScreen : public RackGameFixture {
protected:
    UI_SetValue* OpenOnAppleLabel() {
        EXPECT_EQ(Stock(Layer(0, 0), Apple, 1), 1);
        Layer(0, 0)->goodsLabel->OpenPriceScreen();
        Step(2);
        auto* screen = dynamic_cast<UI_SetValue*>(UIManager::Instance()->GetUI(E_UiId::SetValue));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(UIManager::Instance()->IsShown(E_UiId::SetValue));
        return screen;
    }
    // Tips raised for the player since the listener was set up.
    void FollowTips() {
        EventDispatcher::AddListener(E_MessageType::ShowTips, static_cast<const void*>(this),
                                     [this](const std::string& key) { tips.push_back(key); });
    }
    int EnergyTips() const {
        return static_cast<int>(std::count(tips.begin(), tips.end(), UI_SetValue::NoEnergyTip));
    }
    std::vector<std::string> tips;
};

TEST_F(PriceScreen, TheScreenShowsTheProductWithinItsBoundsAndStepsByACentEveryFifthOfASecond) {
    BootToShop();
    UI_SetValue* screen = OpenOnAppleLabel();
    ASSERT_NE(screen, nullptr);
    ui::Slider* slider = screen->s_Price.Get();
    ASSERT_NE(slider, nullptr);
    // Apples cost 1.50: from 40 % to 1.50 x 4.25 with M = 10, the market price half of that.
    EXPECT_FLOAT_EQ(slider->minValue(), 0.6f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 6.375f);
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);
    EXPECT_FLOAT_EQ(screen->itemInfo.f_MarketPrice, 3.1875f);
    EXPECT_EQ(screen->t_GoodsName->text(), "Apple");
    EXPECT_EQ(screen->i_NeedSanCost, 0);

    // Holding + for one second: a step now and one every 0.2 s after it.
    for (int frame = 0; frame < 60; ++frame) {
        screen->AddPrices();
        Step();
    }
    EXPECT_NEAR(slider->value(), 1.55f, 0.0051f);
    screen->SubmitPrice();
    Step(2);
    EXPECT_FALSE(UIManager::Instance()->IsShown(E_UiId::SetValue));
    const float stored = GameTool::GetFloat("ProductPrice_0");
    EXPECT_NEAR(stored, slider->value(), 0.006f);
    EXPECT_EQ(Layer(0, 0)->goodsLabel->PriceText().substr(0, 3), "1.5");
}

TEST_F(PriceScreen, AHighPriceCostsEnergyAndIsRefusedWithoutEnoughOfIt) {
    BootToShop();
    DataManager::AddEnergy(10 - DataManager::GetCurrentEnergy(), "test", "");
    ASSERT_EQ(DataManager::GetCurrentEnergy(), 10);
    FollowTips();
    UI_SetValue* screen = OpenOnAppleLabel();
    ASSERT_NE(screen, nullptr);
    screen->s_Price->SetValue(6.375f);
    EXPECT_EQ(screen->i_NeedSanCost, 10);
    EXPECT_TRUE(screen->t_NeedSanCount->gameObject()->activeInHierarchy());
    // Exactly as much energy as the cost is not enough.
    screen->SubmitPrice();
    Step(2);
    EXPECT_EQ(EnergyTips(), 1);
    EXPECT_TRUE(UIManager::Instance()->IsShown(E_UiId::SetValue));
    EXPECT_FALSE(GameTool::HasKey("ProductPrice_0") && GameTool::GetFloat("ProductPrice_0") > 1.5f);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 10);
    // A cheaper high price: 1.50 x 2.05 + 3 steps of 0.30 costs 3.
    screen->s_Price->SetValue(4.0f);
    EXPECT_EQ(screen->i_NeedSanCost, 3);
    screen->SubmitPrice();
    Step(2);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 7);
    EXPECT_FLOAT_EQ(GameTool::GetFloat("ProductPrice_0"), 4.0f);
    EXPECT_EQ(Layer(0, 0)->goodsLabel->PriceText(), "4.00");
}

// The tutorial's price step: the label it points at breathes its highlight until it is opened, and the price
// screen shows its pointing hand then only; confirming a price moves the tutorial on to opening the shop.
TEST_F(PriceScreen, TheHighlightedLabelStopsWhenOpenedAndTheHandShowsOnlyAtThePriceStep) {
    BootToShop();
    ASSERT_EQ(Stock(Layer(0, 0), Apple, 1), 1);
    GoodsLabel* label = Layer(0, 0)->goodsLabel.Get();
    ASSERT_NE(label, nullptr);
    GameObject* glow = label->gameObject()->FindChild(GoodsLabel::GlowName);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->activeSelf());
    label->StartHighlight();
    float widest = 1.0f;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        widest = std::max(widest, glow->transform()->localScale().y);
    }
    EXPECT_TRUE(label->Highlighted());
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_GT(widest, 1.2f);

    int step = 8;
    TutorialLink::InTuorialState = [] { return true; };
    TutorialLink::TutorialStep = [&step] { return step; };
    TutorialLink::SetTutorialStep = [&step](int s) { step = s; };
    label->OpenPriceScreen();
    Step(2);
    auto* screen = dynamic_cast<UI_SetValue*>(UIManager::Instance()->GetUI(E_UiId::SetValue));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UIManager::Instance()->IsShown(E_UiId::SetValue));
    ASSERT_NE(screen->rt_hand.Get(), nullptr);
    EXPECT_TRUE(screen->rt_hand->gameObject()->activeInHierarchy());
    EXPECT_FALSE(label->Highlighted());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FLOAT_EQ(glow->transform()->localScale().y, 1.0f);
    screen->SubmitPrice();
    Step(2);
    EXPECT_FALSE(UIManager::Instance()->IsShown(E_UiId::SetValue));
    EXPECT_EQ(step, 9);

    // Past the price step (and with no tutorial) the hand stays hidden.
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial);
        if (!tutorial) TutorialLink::Reset();
        label->OpenPriceScreen();
        Step(2);
        ASSERT_TRUE(UIManager::Instance()->IsShown(E_UiId::SetValue));
        EXPECT_FALSE(screen->rt_hand->gameObject()->activeSelf());
        screen->SubmitPrice();
        Step(2);
    }
    TutorialLink::Reset();
}

}  // namespace
}  // namespace mm::test
