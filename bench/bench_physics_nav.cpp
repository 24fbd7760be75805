// Frame costs of physics and navigation in a shop-sized scene: a 20 x 14 m floor, 20 racks that carve the
// walkable surface, 50 dynamic boxes lying on the floor and 50 agents walking from rack to rack.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/nav/NavSurfaceSource.h"
#include "host/nav/NavSystem.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsSystem.h"
#include "host/physics/RigidBody.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr float FloorWidth = 20.0f;
constexpr float FloorDepth = 14.0f;
constexpr int Racks = 20;
constexpr int Boxes = 50;
constexpr int Agents = 50;
constexpr float WalkSpeed = 1.5f;

// Walks to a random free point of the floor, and on to the next one on arrival.
class Wanderer : public mm::Component {
public:
    explicit Wanderer(unsigned seed) : rng_(seed) {}
    void Update() override {
        auto* agent = gameObject()->GetComponent<mm::NavMeshAgent>();
        if (!agent->hasPath() ||
            (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance())) {
            agent->SetDestination(RandomAisle());
        }
    }

private:
    glm::vec3 RandomAisle() {
        // Aisles run between the rack rows (racks stand at z = -4, 0, 4 and along the back wall).
        static constexpr float AisleZ[] = {-6.0f, -2.0f, 2.0f, 5.2f};
        std::uniform_real_distribution<float> x(-9.0f, 9.0f);
        std::uniform_int_distribution<int> aisle(0, 3);
        return {x(rng_), 0.0f, AisleZ[aisle(rng_)]};
    }
    std::mt19937 rng_;
};

struct Shop {
    enum class Agents { None, Walking, WalkingWithBodies };

    explicit Shop(Agents agents, bool avoidance = false) {
        engine.SetSimulatedTime(true);
        mm::GameObject* floor = mm::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.25f, 0});
        floor->AddComponent<mm::BoxCollider>(glm::vec3(FloorWidth, 0.5f, FloorDepth));
        floor->AddComponent<mm::NavSurfaceSource>();
        // Four rows of five racks along X at z = -4, 0, 4 and a row against the back wall.
        std::vector<glm::vec3> racks;
        for (int i = 0; i < Racks; ++i) {
            const int row = i / 5;
            const int col = i % 5;
            const glm::vec3 pos(-8.0f + 4.0f * static_cast<float>(col), 1.0f,
                                row < 3 ? -4.0f + 4.0f * static_cast<float>(row) : 6.4f);
            mm::GameObject* rack = mm::GameObject::Create("Rack");
            rack->transform()->SetPosition(pos);
            rack->AddComponent<mm::BoxCollider>(glm::vec3(2.0f, 2.0f, 0.6f));
            auto* obstacle = rack->AddComponent<mm::NavMeshObstacle>();
            obstacle->SetCarving(true);
            obstacle->SetCarveOnlyStationary(true);
            racks.push_back(pos);
        }
        // Boxes put away on top of the racks: two side by side on each, a third on some of them.
        for (int i = 0; i < Boxes; ++i) {
            const int slot = i / Racks;
            const glm::vec3 top = racks[static_cast<std::size_t>(i % Racks)] + glm::vec3(0, 1.0f, 0);
            mm::GameObject* box = mm::GameObject::Create("Box");
            box->transform()->SetPosition(
                top + glm::vec3(slot == 1 ? 0.5f : -0.5f, 0.25f + (slot == 2 ? 0.45f : 0.0f), 0));
            box->AddComponent<mm::BoxCollider>(glm::vec3(0.5f, 0.4f, 0.5f));
            box->AddComponent<mm::RigidBody>()->SetMass(2.0f);
        }
        if (agents != Agents::None) {
            for (int i = 0; i < ::Agents; ++i) {
                mm::GameObject* npc = mm::GameObject::Create("Customer");
                npc->transform()->SetPosition(
                    {-9.0f + 0.36f * static_cast<float>(i), 0.0f, (i % 2) ? -2.0f : 2.0f});
                auto* agent = npc->AddComponent<mm::NavMeshAgent>();
                agent->SetSpeed(WalkSpeed);
                agent->SetAngularSpeed(180.0f);
                agent->SetStoppingDistance(0.3f);
                agent->SetObstacleAvoidance(avoidance);
                if (agents == Agents::WalkingWithBodies) {
                    npc->AddComponent<mm::BoxCollider>(glm::vec3(0.5f, 1.7f, 0.5f), glm::vec3(0, 0.85f, 0));
                    npc->AddComponent<mm::RigidBody>()->SetKinematic(true);
                }
                npc->AddComponent<Wanderer>(1234u + static_cast<unsigned>(i));
            }
        }
        // Let the boxes settle and fall asleep, and the agents spread out.
        for (int i = 0; i < 300; ++i)
            engine.Step(Frame);
    }

    mm::Engine engine;
};

void Report(benchmark::State& state, const Shop& shop) {
    auto* physics = mm::PhysicsSystem::Find();
    state.counters["awake_bodies"] = physics ? physics->awakeBodyCount() : 0;
    auto* nav = mm::NavSystem::Find();
    state.counters["carved"] = nav ? nav->carvedObstacleCount() : 0;
    (void)shop;
}

// The whole frame with the resting boxes and the walking agents (no avoidance, as the customers walk).
void BM_ShopFrame_RestingBoxesAndWalkingAgents(benchmark::State& state) {
    Shop shop(Shop::Agents::Walking);
    for (auto _ : state)
        shop.engine.Step(Frame);
    Report(state, shop);
}
BENCHMARK(BM_ShopFrame_RestingBoxesAndWalkingAgents)->Unit(benchmark::kMicrosecond);

// As above, with every agent also carrying a kinematic body and a collider that follow it.
void BM_ShopFrame_AgentsWithKinematicBodies(benchmark::State& state) {
    Shop shop(Shop::Agents::WalkingWithBodies);
    for (auto _ : state)
        shop.engine.Step(Frame);
    Report(state, shop);
}
BENCHMARK(BM_ShopFrame_AgentsWithKinematicBodies)->Unit(benchmark::kMicrosecond);

// As the first, with the agents steering around each other.
void BM_ShopFrame_AgentsAvoidingEachOther(benchmark::State& state) {
    Shop shop(Shop::Agents::Walking, true);
    for (auto _ : state)
        shop.engine.Step(Frame);
    Report(state, shop);
}
BENCHMARK(BM_ShopFrame_AgentsAvoidingEachOther)->Unit(benchmark::kMicrosecond);

// The physics step alone with the 50 resting boxes.
void BM_PhysicsStep_RestingBoxes(benchmark::State& state) {
    Shop shop(Shop::Agents::None);
    mm::PhysicsSystem& physics = mm::PhysicsSystem::Get();
    for (auto _ : state)
        physics.FixedStep(Frame);
    Report(state, shop);
}
BENCHMARK(BM_PhysicsStep_RestingBoxes)->Unit(benchmark::kMicrosecond);

// Carving: one rack's cut lifted and made again, each rebuilding the tiles it covers.
void BM_CarveOffAndOn(benchmark::State& state) {
    Shop shop(Shop::Agents::None);
    mm::NavMeshObstacle* rack = nullptr;
    for (int i = 0; i < shop.engine.activeScene().rootCount() && !rack; ++i)
        rack = shop.engine.activeScene().root(i)->GetComponent<mm::NavMeshObstacle>();
    mm::NavSystem& nav = mm::NavSystem::Get();
    for (auto _ : state) {
        rack->SetEnabled(false);
        nav.Update();
        rack->SetEnabled(true);
        nav.Update();
    }
    state.counters["carved"] = rack->isCarved() ? 1 : 0;
}
BENCHMARK(BM_CarveOffAndOn)->Unit(benchmark::kMicrosecond);

// Baking the shop's walkable surface from scratch.
void BM_BakeShopSurface(benchmark::State& state) {
    Shop shop(Shop::Agents::None);
    mm::NavSystem& nav = mm::NavSystem::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.Bake());
}
BENCHMARK(BM_BakeShopSurface)->Unit(benchmark::kMillisecond);

}  // namespace
