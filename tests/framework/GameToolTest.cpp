/*
 * Checks the game's shared helpers: stored settings, lookup in the object tree, switchable
 * logging, text splitting, time and two forms of singleton. Tests that look at log output hook a
 * callback into Log, collect lines in a local vector and unhook it by id before that vector is
 * gone. Settings go through GameTool into one shared PrefStore, which the batch test points at a
 * real file for a while so that a second store can read what has reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/ComponentSingleton.h"
#include "framework/GameTool.h"
#include "framework/RoutineController.h"
#include "framework/Singleton.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

using GameToolTest = test::EngineFixture;

// The result tells whether usable text was stored; data receives a value either way. Anything else
// under the key, or nothing, is replaced by the default as text: "yes" with default false becomes
// "False". Accepted text stays as it was, so "true" is not rewritten to "True".
TEST_F(GameToolTest, CheckBoolKeyReadsBooleanTextOrWritesTheDefault) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool stillInt;  // store an int instead of text
        bool defaultValue;
        bool expectedResult;
        bool expectedData;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false, true, false, true, "True"},
        {"True", std::string("True"), false, false, true, true, "True"},
        {"False", std::string("False"), false, true, true, false, "False"},
        {"lower case", std::string("true"), false, false, true, true, "true"},
        {"garbage", std::string("yes"), false, false, false, false, "False"},
        {"empty text", std::string(""), false, true, false, true, "True"},
        {"an int", std::nullopt, true, true, false, true, "True"},
    };
    for (const Case& c : cases) {
        // The cases share the key K, so each one has to start without it.
        PrefStore::Get().DeleteAll();
        if (c.stored) GameTool::SetString("K", *c.stored);
        if (c.stillInt) GameTool::SetInt("K", 1);
        // Starts as the opposite of the expected value, so a call that leaves data untouched is
        // caught.
        bool data = !c.expectedData;
        EXPECT_EQ(GameTool::CheckBoolKey("K", data, c.defaultValue), c.expectedResult) << c.name;
        EXPECT_EQ(data, c.expectedData) << c.name;
        EXPECT_EQ(GameTool::GetString("K"), c.storedAfter) << c.name;
    }
}

TEST_F(GameToolTest, CheckBoolKeyWithAnEmptyKeyWarnsAndYieldsTheDefault) {
    GameTool::needDebugLogShow = true;
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    bool data = false;
    EXPECT_FALSE(GameTool::CheckBoolKey("", data, true));
    EXPECT_TRUE(data);
    Log::RemoveListener(id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Invalid key provided for CheckBoolKey.");
    // The default is handed out but not stored, unlike in the absent case above.
    EXPECT_FALSE(GameTool::HasKey(""));
}

TEST_F(GameToolTest, CheckKeysReplaceOnlyWhenPresentAndWriteNothing) {
    int i = 5;
    float f = 1.5f;
    std::string s = "x";
    EXPECT_FALSE(GameTool::CheckIntKey("I", i));
    EXPECT_FALSE(GameTool::CheckFloatKey("F", f));
    EXPECT_FALSE(GameTool::CheckStringKey("S", s));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(GameTool::HasKey("I"));
    GameTool::SetInt("I", 9);
    GameTool::SetFloat("F", 2.5f);
    GameTool::SetString("S", "y");
    EXPECT_TRUE(GameTool::CheckIntKey("I", i));
    EXPECT_TRUE(GameTool::CheckFloatKey("F", f));
    EXPECT_TRUE(GameTool::CheckStringKey("S", s));
    EXPECT_EQ(i, 9);
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_EQ(s, "y");
}

TEST_F(GameToolTest, FindTheChildSearchesDirectChildrenFirstThenSubtreesDepthFirst) {
    //  root
    //  ├─ a
    //  │  └─ a1
    //  │     └─ target (deep, found second)
    //  ├─ b
    //  │  └─ target (found first among subtrees: a's subtree is searched before b's... see below)
    //  └─ target? (a direct child wins over everything)
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* a1 = GameObject::Create("a1", a);
    GameObject* deepInA = GameObject::Create("target", a1);
    GameObject* b = GameObject::Create("b", root);
    GameObject* inB = GameObject::Create("target", b);
    (void)inB;
    // a's subtree comes first in child order; inside it a's direct children before a1's subtree.
    EXPECT_EQ(GameTool::FindTheChild(root, "target"), deepInA->transform());
    // Created last, yet it wins: direct children are compared by name before any subtree is
    // entered.
    GameObject* direct = GameObject::Create("target", root);
    EXPECT_EQ(GameTool::FindTheChild(root, "target"), direct->transform());
    // Within a subtree, a shallower match of a later child does not beat an earlier child's subtree.
    GameObject::DestroyImmediate(direct);
    GameObject* a2 = GameObject::Create("a2", a);
    GameObject* shallowInA = GameObject::Create("target", a2);
    (void)shallowInA;
    // Child a1 comes before a2, so its subtree is searched to the end first; the two targets lie
    // equally deep.
    EXPECT_EQ(GameTool::FindTheChild(root, "target"), deepInA->transform());
    // Inactive children count.
    a->SetActive(false);
    EXPECT_EQ(GameTool::FindTheChild(root, "a1"), a1->transform());
}

TEST_F(GameToolTest, FindTheChildLogsWhenNothingMatches) {
    GameTool::needDebugLogShow = true;
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    GameObject* root = GameObject::Create("根");
    GameObject::Create("x", root);
    EXPECT_EQ(GameTool::FindTheChild(root, "内容"), nullptr);
    Log::RemoveListener(id);
    ASSERT_EQ(lines.size(), 1u);
    // The text is put together from the root's name 根 and the wanted name 内容.
    EXPECT_EQ(lines[0], "在根下未找到目标内容");
}

// With the switch off, the overload of LogError decides: an exception object stays silent like Log
// and LogWarning, while plain text is written anyway. So of a, b, c and d only d appears, followed
// by 50 dashes once the switch is on.
TEST_F(GameToolTest, DiagnosticLogWritesOnlyWhileSwitchedOnExceptErrorTexts) {
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    GameTool::needDebugLogShow = false;
    GameTool::Log("a");
    GameTool::LogWarning("b");
    GameTool::LogError(std::runtime_error("c"));
    GameTool::LogError("d");
    GameTool::needDebugLogShow = true;
    GameTool::LogDivider(50);
    Log::RemoveListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"d", std::string(50, '-')}));
}

TEST_F(GameToolTest, ChildHelpersReparentAndReplaceComponents) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* loose = GameObject::Create("L");
    loose->transform()->SetPosition({1, 2, 3});
    loose->transform()->SetLocalScale({2, 2, 2});
    // Reparenting resets the local values and does not keep the place in the world: position (1,
    // 2, 3) becomes 0 and scale 2 becomes 1, so the object ends up at its parent's position.
    GameTool::AddChildToParent(parent, loose);
    EXPECT_EQ(loose->parent(), parent);
    EXPECT_EQ(loose->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(loose->transform()->localScale(), glm::vec3(1.0f));
    GameObject* made = GameTool::CreateChildToParent(parent, "Made");
    EXPECT_EQ(made->parent(), parent);

    struct Tag : Component {
        int v = 0;
    };
    loose->AddComponent<Tag>()->v = 1;
    // A second Tag shows that AddTheChildComponent clears out every existing one; the count below
    // must be 1, not 2 or 3.
    loose->AddComponent<Tag>()->v = 2;
    Tag* fresh = GameTool::AddTheChildComponent<Tag>(parent, "L");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(loose->GetComponents<Tag>().size(), 1u);
    EXPECT_EQ(GameTool::FindTheChildComponent<Tag>(parent, "L"), fresh);
    EXPECT_EQ(GameTool::TryFindTheChildComponent<Tag>(parent, "missing"), nullptr);
}

// There is one part more than there are separators: "a,,b" has two commas and gives three parts,
// and separators at the ends give empty parts there too.
TEST(GameToolSplit, KeepsEmptyParts) {
    EXPECT_EQ(GameTool::SplitString("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(GameTool::SplitString("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(GameTool::SplitString(",x,", ','), (std::vector<std::string>{"", "x", ""}));
    EXPECT_EQ(GameTool::SplitString("1|2", '|'), (std::vector<std::string>{"1", "2"}));
}

TEST_F(GameToolTest, UnixTimeComesFromTheEngineClock) {
    EXPECT_EQ(GameTool::GetCurrentUnixTimestamp(), static_cast<int64_t>(test::FixedUnixTime));
    // Moves the engine's clock on by 61 seconds; the exact sum expected below leaves no room for
    // the system time.
    engine->clock().Advance(61);
    EXPECT_EQ(GameTool::GetCurrentUnixTimestampString(),
              std::to_string(static_cast<int64_t>(test::FixedUnixTime) + 61));
}

class ManagerA : public ComponentSingleton<ManagerA> {};

TEST_F(GameToolTest, ComponentSingletonFindsItsHostOrLogsAndTriesAgain) {
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    // No host object exists yet, so this logs an error and returns null. The failure must not be
    // remembered: once an object with the expected name carries the component, the same call finds
    // it.
    EXPECT_EQ(ManagerA::Instance(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "场景里面找不到ComponentSingletonObj这个物体");
    GameObject* host = GameObject::Create("ComponentSingletonObj");
    ManagerA* a = host->AddComponent<ManagerA>();
    RoutineController* rc = host->AddComponent<RoutineController>();
    EXPECT_EQ(ManagerA::Instance(), a);
    EXPECT_EQ(RoutineController::Instance(), rc);
    EXPECT_FALSE(a->IsAllInit());
    Log::RemoveListener(id);
}

// Several owners' saves inside a batch reach the file together when the outermost batch ends, not one by one.
TEST_F(GameToolTest, SavesInsideABatchReachTheFileInOneFlushAtItsEnd) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("mm-savebatch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.sqlite").string();
    PrefStore::Get().Close();
    ASSERT_TRUE(PrefStore::Get().Open(file));
    // Reads through a separate store, because the shared one also returns values it has not saved
    // yet. A result of -1 means the key is not on disk; the test itself stores 1, 2 and 3.
    auto onDisk = [&](const char* key) {
        PrefStore disk;
        EXPECT_TRUE(disk.Open(file));
        const int value = disk.GetInt(key, -1);
        disk.Close();
        return value;
    };
    {
        // A batch lasts as long as its object, so the closing brace brings the flush. The variable
        // needs a name, or the batch would end at once.
        const GameTool::SaveBatch outer;
        GameTool::SetInt("Batch.A", 1);
        GameTool::Save();
        {
            // Ending this nested batch leaves the outer one open, so both values wait for the
            // outer brace.
            const GameTool::SaveBatch inner;
            GameTool::SetInt("Batch.B", 2);
            GameTool::Save();
        }
        // Neither the first owner's save nor the nested batch's end wrote anything yet.
        EXPECT_EQ(onDisk("Batch.A"), -1);
        EXPECT_EQ(onDisk("Batch.B"), -1);
    }
    EXPECT_EQ(onDisk("Batch.A"), 1);
    EXPECT_EQ(onDisk("Batch.B"), 2);
    // Outside a batch a save writes at once again.
    GameTool::SetInt("Batch.A", 3);
    GameTool::Save();
    EXPECT_EQ(onDisk("Batch.A"), 3);
    // Closed first, so that the file is no longer in use when its directory is deleted.
    PrefStore::Get().Close();
    PrefStore::Get().Open("");
    std::filesystem::remove_all(dir);
}

struct Counter : Singleton<Counter> {
    int value = 0;
};

// The 3 written through one access is read through the next, so both reach the same object, which
// the address comparison confirms.
TEST(SingletonTest, CreatedOnceOnFirstAccess) {
    Counter::Instance().value = 3;
    EXPECT_EQ(Counter::Instance().value, 3);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

}  // namespace
}  // namespace mm
