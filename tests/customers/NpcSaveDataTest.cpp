// The saved customers' index and records: adding and removing entries, the record's round trip, and
// damaged or hostile records refused.

#include <gtest/gtest.h>

#include <string>

#include "customers/NpcSaveData.h"

namespace mm::test {
namespace {

using S = E_NpcInShopBehaviourState;

TEST(NpcSaveIndex, EntriesAreAddedAndRemovedKeepingTheCountTrue) {
    struct Case {
        const char* name;
        const char* before;
        bool add;
        const char* id;
        int sex;
        const char* after;
    };
    const Case cases[] = {
        {"first into the default", "0@-1", true, "A", 1, "1@A,1"},
        {"appended", "1@A,1", true, "B", 0, "2@A,1;B,0"},
        {"into an unreadable index", "garbage", true, "A", 0, "1@A,0"},
        {"B leaves", "2@A,1;B,0", false, "B", 0, "1@A,1"},
        {"then A leaves", "1@A,1", false, "A", 0, "0@"},
        {"one that never saved leaves the default", "0@-1", false, "C", 0, "0@"},
        {"an unknown id keeps the others", "2@A,1;B,0", false, "Z", 0, "2@A,1;B,0"},
        {"empty and comma-less entries of old saves are dropped", "4@A,1;;junk;B,0", false, "B", 0,
         "2@A,1;junk"},
    };
    for (const Case& c : cases) {
        const std::string after =
            c.add ? NpcSaveData::AddEntry(c.before, c.id, c.sex) : NpcSaveData::RemoveEntry(c.before, c.id);
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(NpcSaveIndex, UnreadableIndexesSayWhy) {
    std::string error;
    EXPECT_FALSE(NpcSaveData::ParseIndex("", &error));
    EXPECT_EQ(error, "NPC管理：无顾客NPC存档数据");
    EXPECT_FALSE(NpcSaveData::ParseIndex("3;A,1", &error));
    EXPECT_EQ(error, "NPC管理：存档数据格式不正确");
    EXPECT_FALSE(NpcSaveData::ParseIndex("x@A,1", &error));
    EXPECT_EQ(error, "NPC管理：无法解析存档NPC数量");
    const auto index = NpcSaveData::ParseIndex("2@A,1;B,0");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->count, 2);
    EXPECT_EQ(index->entries, (std::vector<std::string>{"A,1", "B,0"}));
    EXPECT_TRUE(NpcSaveData::ParseIndex("0@-1")->entries.empty());
}

TEST(NpcSaveRecord, RoundTripKeepsStatePositionLookAndGoodsInOrder) {
    NpcSaveData::Record r;
    r.state = S::去排队;
    r.position = {6.25f, 0.0f, -1.5f};
    r.dressedID = "3,1,0";
    r.goods = {12, 4, 4};
    const std::string text = NpcSaveData::BuildRecord(r);
    EXPECT_EQ(text, "去排队;6.25,0,-1.5;3,1,0;3@12,4,4");
    const auto back = NpcSaveData::ParseRecord(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state, S::去排队);
    EXPECT_EQ(back->position, r.position);
    EXPECT_EQ(back->dressedID, "3,1,0");
    EXPECT_EQ(back->goods, r.goods);

    r.goods.clear();
    r.state = S::抉择选购商品;
    EXPECT_EQ(NpcSaveData::BuildRecord(r), "抉择选购商品;6.25,0,-1.5;3,1,0;0");
    EXPECT_TRUE(NpcSaveData::ParseRecord("抉择选购商品;6.25,0,-1.5;3,1,0;0")->goods.empty());
}

TEST(NpcSaveRecord, DamagedAndHostileRecordsAreRefused) {
    const char* refused[] = {
        "",
        "去排队",
        "去排队;1,0,1",                          // two groups: the old check let these through
        "去排队;1,0,1;0,0,0",                    // three groups
        "去排队;1,0,1;0,0,0;0;extra",            // five
        "Walking;1,0,1;0,0,0;0",                 // unknown state
        "去排队;1,0;0,0,0;0",                    // two coordinates
        "去排队;1,nan,1;0,0,0;0",                // not a number
        "去排队;1,0,1;0,0;0",                    // look of two numbers
        "去排队;1,0,1;a,b,c;0",                  // look that is no number
        "去排队;1,0,1;0,0,0;3@1,2",              // fewer ids than the count
        "去排队;1,0,1;0,0,0;1@1,2",              // more ids than the count
        "去排队;1,0,1;0,0,0;-1@",                // negative count
        "去排队;1,0,1;0,0,0;999999999@1",        // absurd count
        "去排队;1,0,1;0,0,0;2@1,x",              // id that is no number
        "去排队;1,0,1;0,0,0;0@5",                // ids after a count of 0
        "去排队;1,0,1;0,0,0;2147483648@1",       // count beyond int
    };
    for (const char* text : refused) {
        std::string error;
        EXPECT_FALSE(NpcSaveData::ParseRecord(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace mm::test
