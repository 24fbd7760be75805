// The street: the line map, walkers following their cursors, new starts at a line's end, the passers-by
// at start, and customers walking home along Line00.

#include "customers/CustomersFixture.h"

namespace mm::test {
namespace {

using Street = CustomersFixture;

TEST_F(Street, TheLineMapIsCopiedAndTheLineObjectsDropped) {
    NpcManager* m = BuildManager();
    ASSERT_EQ(m->lineDic.size(), 3u);
    EXPECT_EQ(m->lineDic["Line00"].size(), 6u);
    EXPECT_EQ(m->lineDic["Line00"][2], glm::vec3(-1, 0, -6));
    Step(2);
    EXPECT_EQ(m->gameObject()->childCount(), 0);
    // A second manager gives way to the first.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<NpcManager>();
    Step();
    EXPECT_EQ(NpcManager::Instance(), m);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
}

TEST_F(Street, CursorsStepAlongALineUntilItEnds) {
    NpcManager* m = BuildManager();
    std::string cursor = "Line00,2,-1";
    glm::vec3 target{0.0f};
    EXPECT_FALSE(m->NextPos(cursor, target));
    EXPECT_EQ(target, glm::vec3(-1, 0, -6));
    EXPECT_EQ(cursor, "Line00,1,-1");
    EXPECT_FALSE(m->NextPos(cursor, target));
    EXPECT_FALSE(m->NextPos(cursor, target));
    EXPECT_EQ(target, glm::vec3(-7, 0, -6));
    EXPECT_TRUE(m->NextPos(cursor, target));
    for (std::string bad : {"Line09,0,1", "Line00,x,1", "Line00", "Line00,6,1", ""})
        EXPECT_TRUE(m->NextPos(bad, target)) << bad;
}

TEST_F(Street, PassersByWalkTheirLinesAndStartAnotherAtTheEnd) {
    NpcManager* m = BuildManager(4);
    StepSeconds(9.0);
    std::vector<Npc_Behaviour*> walkers;
    const Scene& scene = engine->activeScene();
    for (int i = 0; i < scene.rootCount(); ++i)
        if (auto* b = scene.root(i)->GetComponent<Npc_Behaviour>()) walkers.push_back(b);
    ASSERT_EQ(walkers.size(), 4u);
    EXPECT_EQ(std::count_if(walkers.begin(), walkers.end(), [](auto* b) { return b->Man(); }), 2);
    // Watch them for a minute: they move, stay on the lines' ground and never end up stuck.
    std::vector<glm::vec3> before;
    for (auto* b : walkers)
        before.push_back(b->transform()->Position());
    StepSeconds(60.0);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_GT(glm::length(walkers[i]->transform()->Position() - before[i]), 0.5f);
        EXPECT_NEAR(walkers[i]->transform()->Position().y, 0.0f, 1e-3f);
        EXPECT_FALSE(walkers[i]->isCustomer);
    }
    // Recent start points are kept to one fewer than the lines.
    EXPECT_LE(m->lastUsePoint.size(), 2u);
}

TEST_F(Street, AWalkerTurnsAwayFromWhatIsOnItsLeftOrRight) {
    BuildManager();
    GameObject* c = BuildCharacter(true);
    auto* walker = c->GetComponent<Npc_Wandering>();
    Step();
    walker->CheckDirection({-1.0f, 0.0f, 1.0f});  // ahead on the left
    EXPECT_FLOAT_EQ(walker->avoidAngle, 45.0f);
    walker->CheckDirection({1.0f, 0.0f, 1.0f});  // already turned: nothing
    EXPECT_FLOAT_EQ(walker->avoidAngle, 45.0f);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(walker->avoidAngle, 0.0f);
    walker->CheckDirection({1.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(walker->avoidAngle, -45.0f);
}

}  // namespace
}  // namespace mm::test
