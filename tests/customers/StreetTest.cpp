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

// A customer whose walk home has ended is switched off and kept; the next character of its template is that
// one again, starting as a new one would: nothing in its hands, no shop behaviour, its made name, the
// animator's values and state from the start, a new dress, and walking (or shopping) from where the new one
// is put.
TEST_F(Street, ACustomerHomeAgainIsKeptAndComesBackAsTheNextCharacter) {
    NpcManager* m = BuildManager();
    Step();
    Npc_Behaviour* customer = m->CreateInShopNpc(1, "");
    ASSERT_NE(customer, nullptr);
    GameObject* body = customer->gameObject();
    const std::string madeName = "Man" + std::string(PrefabAsset::CloneSuffix);
    EXPECT_NE(body->name(), madeName);
    Step();
    // What a visit leaves on it: a bag in the hand, goods in the other, the walk of someone carrying.
    const Handle<GameObject> bag(GameObject::Create("Bag", GameObject::Find("Hand.L")));
    const Handle<GameObject> goods(GameObject::Create("Goods", GameObject::Find("Hand.R")));
    Animator* animator = body->GetComponentInChildren<Animator>(true);
    animator->SetFloat("WalkType", 1.0f);
    animator->SetTrigger("CashCollect_Trigger");
    m->ReleaseInShopNpc();
    customer->GoBackMyHome();
    ASSERT_TRUE(StepUntil([&] { return m->PooledCount() == 1; }, 30.0));
    Step();
    const Handle<GameObject> kept(body);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(bag) << "carried models go with the visit";
    EXPECT_FALSE(goods);
    EXPECT_EQ(body->GetComponent<Npc_InShop>(), nullptr);
    EXPECT_EQ(body->name(), madeName);
    EXPECT_TRUE(LiveCustomers().empty());

    // A woman is not taken from a pool that keeps a man.
    GameObject* woman = m->CreateAWalkMan(m->walkWoMan, false);
    ASSERT_NE(woman, nullptr);
    EXPECT_NE(woman, body);
    EXPECT_EQ(m->PooledCount(), 1);

    // The next man is the one kept, a passer-by now.
    const std::string dressBefore = customer->Dressed()->DressedID();
    bool redressed = false;
    for (int tries = 0; tries < 8 && !redressed; ++tries) {
        GameObject* passer = m->CreateAWalkMan(m->walkMan, false);
        ASSERT_EQ(passer, body);
        EXPECT_EQ(m->PooledCount(), 0);
        EXPECT_TRUE(body->activeSelf());
        EXPECT_FALSE(customer->isCustomer);
        EXPECT_TRUE(customer->npcID.empty());
        EXPECT_EQ(animator->GetFloat("WalkType"), 0.0f);
        EXPECT_FALSE(animator->IsTriggerSet("CashCollect_Trigger"));
        EXPECT_EQ(animator->GetInteger("GenderType"), 1);
        EXPECT_EQ(animator->GetInteger("MainState"), 1);
        EXPECT_EQ(animator->currentState(), animator->defaultState());
        Npc_Wandering* walker = customer->WanderingCtrl();
        EXPECT_TRUE(walker->enabled());
        EXPECT_TRUE(walker->walking());
        redressed = customer->Dressed()->DressedID() != dressBefore;
        // Back into the pool by hand for the next draw.
        if (!redressed) {
            ASSERT_TRUE(m->Retire(customer));
            Step();
        }
    }
    EXPECT_TRUE(redressed) << "the dress is drawn again";
    const glm::vec3 start = body->transform()->Position();
    StepSeconds(2.0);
    EXPECT_GT(glm::length(body->transform()->Position() - start), 1.0f) << "it walks its new line";

    // Made a customer again, it shops as a new one: a fresh shop behaviour and a new id.
    customer->isCustomer = true;
    customer->GoBackMyHome();
    ASSERT_TRUE(StepUntil([&] { return m->PooledCount() == 1; }, 60.0));
    Step();
    Npc_Behaviour* again = m->CreateInShopNpc(1, "");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject(), body);
    EXPECT_TRUE(again->isCustomer);
    EXPECT_EQ(body->name(), again->npcID);
    Npc_InShop* shopping = body->GetComponent<Npc_InShop>();
    ASSERT_NE(shopping, nullptr);
    EXPECT_TRUE(shopping->onBuyGoods.empty());
    EXPECT_TRUE(shopping->enabled());
    EXPECT_FALSE(again->WanderingCtrl()->enabled());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A former cashier worker is not kept: what the job gave it stays on it.
TEST_F(Street, AFormerWorkerIsNotKept) {
    NpcManager* m = BuildManager();
    Step();
    GameObject* c = m->CreateAWalkMan(m->walkMan, false);
    ASSERT_NE(c, nullptr);
    auto* brain = c->GetComponent<Npc_Behaviour>();
    brain->servedAsWoker = true;
    EXPECT_FALSE(m->Retire(brain));
    brain->servedAsWoker = false;
    EXPECT_TRUE(m->Retire(brain));
}

}  // namespace
}  // namespace mm::test
