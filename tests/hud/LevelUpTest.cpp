// The level-up screen in the booted game: the rows of the shipped licence table for the new level, the
// go-to-the-shop row, rows adding up over several levels, emptied on hiding; its sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/UnlockData.h"
#include "framework/AudioManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "hud/HudFixture.h"

namespace mm {
namespace {

using Rows = std::vector<std::string>;

class LevelUpTest : public test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
    }
    // Raises the level by `levels` from the current one and waits for the list to show.
    void LevelUpBy(int levels) {
        DataManager::AddLevel(levels);
        StepSeconds(0.5);
    }
};

TEST_F(LevelUpTest, ALevelListsTheLicencesThatBecomeAvailableAtIt) {
    struct Case {
        int from;
        Rows rows;
    };
    // From the shipped table: level 2 opens shop space 2; level 3 goods licence 2 and the counter
    // service; level 19 opens nothing.
    const Case cases[] = {
        {1, {"Shop Space 2 unlocked"}},
        {2, {"Goods Licence 2 unlocked", "Checkout Upgrades unlocked"}},
        {18, {"Go to the shop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        GameTool::SetInt(DataManager::CurrentLevelKey, c.from);
        LevelUpBy(1);
        ASSERT_TRUE(Shown(E_UiId::LevelUp));
        EXPECT_EQ(LevelUp()->RowTexts(), c.rows);
        EXPECT_EQ(LevelUp()->HasNewUnlock(), c.rows.front() != "Go to the shop");
        EXPECT_TRUE(LevelUp()->ItemRoot()->gameObject()->activeSelf());
        EXPECT_EQ(TextOf(LevelUp(), UI_LevelUp::LevelTextName),
                  "Your shop is now level " + std::to_string(c.from + 1));
        ASSERT_TRUE(Press(LevelUp(), UI_LevelUp::OkButtonName));
        EXPECT_FALSE(Shown(E_UiId::LevelUp));
    }
}

TEST_F(LevelUpTest, EveryRowMatchesTheTableAndTheTemplateStaysHidden) {
    GameTool::SetInt(DataManager::CurrentLevelKey, 6);
    LevelUpBy(1);
    Rows expected;
    for (int id = 0; id < UnlockData::ItemCount(); ++id)
        if (UnlockData::ReadInt(id, "ul") == 7) expected.push_back(UI_LevelUp::UnlockedText(id));
    ASSERT_EQ(expected.size(), 2u);  // shop space 4 and the cashier service
    EXPECT_EQ(LevelUp()->RowTexts(), expected);
    EXPECT_FALSE(LevelUp()->ItemRoot()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(LevelUpTest, TwoLevelsAtOnceAddUpAndHidingEmptiesTheList) {
    // 16 experience at level 1: level 2 (7), level 3 (9).
    DataManager::AddExp(16);
    StepSeconds(0.5);
    EXPECT_EQ(DataManager::GetCurrentLevel(), 3);
    EXPECT_EQ(LevelUp()->RowTexts(), (Rows{"Shop Space 2 unlocked", "Goods Licence 2 unlocked",
                                           "Checkout Upgrades unlocked"}));
    EXPECT_EQ(TextOf(Hud(), UI_Hud::LevelTextName), "Lv.3");

    // A row leads to the shop computer: this screen hides and the shop opens.
    GameObject* row = LevelUp()->ItemRoot()->GetChild(1)->gameObject();
    ASSERT_TRUE(kit->Click(GameTool::FindTheChild(row, UI_LevelUp::RowButtonName)->gameObject()));
    EXPECT_FALSE(Shown(E_UiId::LevelUp));
    EXPECT_TRUE(Shown(E_UiId::Shop));
    EXPECT_TRUE(LevelUp()->RowTexts().empty());
    EXPECT_FALSE(LevelUp()->HasNewUnlock());

    // Shown again without a new level: an empty list.
    UIManager::Instance()->ShowUI(E_UiId::LevelUp);
    StepSeconds(0.5);
    EXPECT_TRUE(LevelUp()->RowTexts().empty());
}

TEST_F(LevelUpTest, ShowingPlaysTheLevelUpSound) {
    LevelUpBy(1);
    AudioSource* effect = AudioManager::Instance()->EffectSource();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->clip(), nullptr);
    EXPECT_EQ(effect->clip()->name(), UI_LevelUp::SoundName);
}

}  // namespace
}  // namespace mm
