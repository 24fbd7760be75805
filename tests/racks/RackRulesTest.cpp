/*
 * Calls the shop's rules with plain numbers, without an engine, so no test depends on what another
 * one did. The tables pair inputs with expected results, and SCOPED_TRACE names the row that
 * failed. Covered are the storage class of goods and racks, the price slider with its energy cost,
 * and the angle and spot at which a carried item is placed.
 */
#include <gtest/gtest.h>

#include "menus/UI_SetValue.h"
#include "shopfloor/BaseMovableItem.h"
#include "shopfloor/LookForPlace.h"
#include "shopfloor/StorageType.h"

namespace mm {
namespace {

TEST(StorageType, GoodsAndRackTypesMapToTheirStorageClass) {
    struct Case {
        E_GoodsType type;
        StorageType goods;
        StorageType rack;
    };
    // A rack type has two separate answers: 果蔬架 counts as 常温包装 when treated as goods, but as 果蔬
    // when asked for its rack class. Types without a rack class give 无, and 储物架 is one of them.
    const Case cases[] = {
        {E_GoodsType::Null, StorageType::常温包装, StorageType::无},
        {E_GoodsType::干, StorageType::常温包装, StorageType::无},
        {E_GoodsType::果蔬, StorageType::果蔬, StorageType::无},
        {E_GoodsType::冰鲜, StorageType::冰鲜, StorageType::无},
        {E_GoodsType::冷冻, StorageType::冷冻, StorageType::无},
        {E_GoodsType::干架, StorageType::常温包装, StorageType::常温包装},
        {E_GoodsType::果蔬架, StorageType::常温包装, StorageType::果蔬},
        {E_GoodsType::冰鲜架, StorageType::常温包装, StorageType::冰鲜},
        {E_GoodsType::冷冻架, StorageType::常温包装, StorageType::冷冻},
        {E_GoodsType::储物架, StorageType::常温包装, StorageType::无},
        {E_GoodsType::许可证, StorageType::常温包装, StorageType::无},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(GoodsStorageType(c.type), c.goods);
        EXPECT_EQ(RackStorageType(c.type), c.rack);
    }
}

TEST(PriceRules, SliderRunsFromFortyPercentToTheCapOfM) {
    EXPECT_FLOAT_EQ(UI_SetValue::SliderMin(10.0f), 4.0f);
    // These values fit 225 % of the first argument plus 20 % per unit of M: 22.5 + 10 * 2 = 42.5.
    // The market price below is half of that maximum.
    EXPECT_FLOAT_EQ(UI_SetValue::SliderMax(10.0f, 10.0f), 42.5f);
    EXPECT_FLOAT_EQ(UI_SetValue::MarketPrice(10.0f, 10.0f), 21.25f);
    // A negative remote M counts as 0: the maximum stays above the minimum.
    EXPECT_FLOAT_EQ(UI_SetValue::SliderMax(10.0f, -50.0f), 22.5f);
    // Unclamped, -50 would give 22.5 - 100 = -77.5, far below the minimum of 4.
    EXPECT_GT(UI_SetValue::SliderMax(10.0f, -50.0f), UI_SetValue::SliderMin(10.0f));
}

TEST(PriceRules, EnergyCostCountsTwentyPercentStepsAbove205NotYetPaidFor) {
    struct Case {
        float chosen, selling;
        float m;
        int cost;
    };
    // Whole steps of 2 above 20.5 are counted for both prices and subtracted. For 29 against 25
    // that is 4.25 and 2.25, so 4 - 2 = 2. M limits the result: 42.5 holds 11 steps, but M = 10
    // lets only 10 count.
    const Case cases[] = {
        {20.5f, 10.0f, 10.0f, 0},                             // the free range ends at 205 %
        {22.5f, 10.0f, 10.0f, 1},                             // one whole step above it
        {30.5f, 10.0f, 10.0f, 5}, {42.5f, 10.0f, 10.0f, 10},  // the cap M
        {42.5f, 10.0f, 4.0f, 4},                              // a smaller cap
        {29.0f, 25.0f, 10.0f, 2},                             // two steps already paid by the selling price
        {24.0f, 25.0f, 10.0f, 0},                             // lowering costs nothing
        {25.0f, 25.0f, 10.0f, 0},                             // neither does keeping it
        {30.0f, 10.0f, -3.0f, 0},                             // a negative M allows no cost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(UI_SetValue::EnergyCost(c.chosen, c.selling, 10.0f, c.m), c.cost);
    }
}

TEST(Placement, PickUpSnapsToTheNearestQuarterTurnAndTiesGoToTheEarlierAngle) {
    struct Case {
        float yaw, snapped;
    };
    // Yaw is treated as lying on a circle: -90 equals 270, 450 equals 90, and 359.9 is nearest to
    // 0 across the wrap. 315 lies midway between 270 and 360, and 0 wins the tie as the first of
    // the four angles.
    const Case cases[] = {{0.0f, 0.0f},     {44.0f, 0.0f},    {45.0f, 0.0f},  {46.0f, 90.0f},
                          {190.0f, 180.0f}, {225.0f, 180.0f}, {316.0f, 0.0f}, {315.0f, 0.0f},
                          {-90.0f, 270.0f}, {450.0f, 90.0f},  {359.9f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        EXPECT_FLOAT_EQ(BaseMovableItem::SnapYaw(c.yaw), c.snapped);
    }
}

TEST(Placement, GazeTargetIsTheFloorHitWithinFiveUnitsElseFiveUnitsAhead) {
    const glm::vec3 player(1.0f, 0.0f, 1.0f);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    const glm::vec3 near(2.0f, 0.0f, 3.0f);
    EXPECT_EQ(LookForPlace::Target(player, forward, &near, 5.0f), near);
    // This hit is 8 units away, out of reach, so the target becomes player + forward * 5, with z =
    // 1 + 5 = 6. A null hit gives the same point.
    const glm::vec3 far(1.0f, 0.0f, 9.0f);
    EXPECT_EQ(LookForPlace::Target(player, forward, &far, 5.0f), glm::vec3(1.0f, 0.0f, 6.0f));
    EXPECT_EQ(LookForPlace::Target(player, forward, nullptr, 5.0f), glm::vec3(1.0f, 0.0f, 6.0f));
}

}  // namespace
}  // namespace mm
