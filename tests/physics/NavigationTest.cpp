#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/nav/NavSurfaceSource.h"
#include "host/nav/NavSystem.h"
#include "physics/PhysicsFixture.h"

namespace mm {
namespace {

constexpr float WalkSpeed = 1.5f;
constexpr float TurnSpeed = 180.0f;
constexpr float Stopping = 0.3f;

// A 20 x 14 m floor (top at y = 0) marked walkable.
class NavigationTest : public test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        floor_ = MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 14});
        floor_->AddComponent<NavSurfaceSource>();
    }
    NavSystem& Nav() { return NavSystem::Get(); }

    NavMeshAgent* MakeAgent(const std::string& name, const glm::vec3& pos) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        auto* agent = g->AddComponent<NavMeshAgent>();
        agent->SetSpeed(WalkSpeed);
        agent->SetAngularSpeed(TurnSpeed);
        agent->SetStoppingDistance(Stopping);
        agent->SetObstacleAvoidance(false);
        return agent;
    }
    NavMeshObstacle* MakeObstacle(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                                  bool carve = true) {
        GameObject* g = MakeBox(name, pos, size);
        auto* obstacle = g->AddComponent<NavMeshObstacle>();
        obstacle->SetCarving(carve);
        return obstacle;
    }
    static bool Arrived(const NavMeshAgent* a) {
        return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance();
    }
    // Steps until the agent reports arrival (or the time runs out); answers the seconds it took.
    double WalkUntilArrived(NavMeshAgent* a, double maxSeconds, const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(maxSeconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (eachFrame) eachFrame();
            if (Arrived(a)) return (i + 1) / 60.0;
        }
        return maxSeconds;
    }
    bool Walkable(const glm::vec3& p, float within = 0.05f) {
        return Nav().SamplePosition(p, within, nullptr);
    }

    GameObject* floor_ = nullptr;
};

TEST_F(NavigationTest, SamplePositionFindsTheSurfaceWithinTheDistanceOnly) {
    struct Case {
        glm::vec3 point;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, 1.0f, true},   // half a unit above the floor
        {{3, -0.5f, 2}, 1.0f, true},  // half a unit below it
        {{0, 3.0f, 0}, 1.0f, false},  // three units above
        {{13, 0, 0}, 1.0f, false},    // three units beyond the edge
        {{0, 0, 10}, 1.0f, false},    // three units beyond the other edge
        {{10.3f, 0, 0}, 1.0f, true},  // just past the edge, the eroded border within reach
        {{0, 0.5f, 0}, 0.4f, false},  // too short a reach
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(Nav().SamplePosition(c.point, c.maxDistance, &hit), c.found)
            << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.y, 0.0f, 0.02f);
            EXPECT_LE(hit.distance, c.maxDistance);
        }
    }
    NavMeshHit hit;
    ASSERT_TRUE(Nav().SamplePosition({1, 0.5f, 2}, 1.0f, &hit));
    EXPECT_NEAR(hit.position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.position.z, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.02f);
}

TEST_F(NavigationTest, AnAgentWalksToItsDestinationTurningTowardWhereItGoes) {
    NavMeshAgent* agent = MakeAgent("Customer", {-6, 0, 0});
    agent->transform()->SetEulerAngles({0, 180, 0});  // facing away
    ASSERT_TRUE(agent->SetDestination({6, 0, 3}));
    EXPECT_TRUE(agent->pathPending());
    Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), std::hypot(12.0f, 3.0f), 0.1f);
    StepSeconds(1.5);
    // Up to speed and turned toward the destination (+X) within about a second at 180 degrees a second.
    EXPECT_NEAR(glm::length(agent->velocity()), WalkSpeed, 0.05f);
    EXPECT_GT(agent->transform()->Forward().x, 0.9f);

    const double seconds = WalkUntilArrived(agent, 20.0);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_LT(seconds, 12.0);  // about 12.4 m at 1.5 m/s
    const glm::vec3 pos = agent->transform()->Position();
    EXPECT_NEAR(glm::length(pos - glm::vec3(6, 0, 3)), Stopping, 0.1f);
    EXPECT_NEAR(pos.y, 0.0f, 0.02f);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    StepSeconds(1.0);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);  // it stays where it stopped
}

TEST_F(NavigationTest, AnAgentWalksAroundACarvedObstacle) {
    // A wall across the middle, open at both ends (the floor is 14 m deep, the wall 8 m).
    NavMeshObstacle* wall = MakeObstacle("Wall", {0, 1, 0}, {1, 2, 8});
    NavMeshAgent* agent = MakeAgent("Customer", {-5, 0, 0});
    Step();
    EXPECT_TRUE(wall->isCarved());
    EXPECT_FALSE(Walkable({0, 0, 0}));
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    float widest = 0.0f;
    bool crossedTheWall = false;
    WalkUntilArrived(agent, 30.0, [&] {
        const glm::vec3 p = agent->transform()->Position();
        widest = std::max(widest, std::fabs(p.z));
        if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 4.0f) crossedTheWall = true;
    });
    EXPECT_TRUE(Arrived(agent));
    EXPECT_FALSE(crossedTheWall);
    EXPECT_GT(widest, 4.0f);
    EXPECT_NEAR(glm::length(agent->transform()->Position() - glm::vec3(5, 0, 0)), Stopping, 0.1f);
}

TEST_F(NavigationTest, WhereTheDestinationCannotBeReachedTheAgentStopsAtTheNearestPoint) {
    // A wall across the whole floor.
    MakeObstacle("Wall", {0, 1, 0}, {1, 2, 16});
    NavMeshAgent* agent = MakeAgent("Customer", {-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    WalkUntilArrived(agent, 20.0);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    const glm::vec3 pos = agent->transform()->Position();
    EXPECT_LT(pos.x, -0.5f);  // on its own side of the wall
    EXPECT_GT(pos.x, -1.5f);  // as near to the destination as it gets
    EXPECT_GT(glm::length(pos - glm::vec3(5, 0, 0)), 5.0f);
    StepSeconds(2.0);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
    EXPECT_NEAR(agent->transform()->Position().x, pos.x, 0.05f);
}

TEST_F(NavigationTest, AStationaryOnlyObstacleCarvesOnceItHasStoodStill) {
    NavMeshObstacle* rack = MakeObstacle("Rack", {-4, 1, 0}, {2, 2, 2});
    rack->SetCarveOnlyStationary(true);
    Step();
    ASSERT_TRUE(rack->isCarved());
    EXPECT_FALSE(Walkable({-4, 0, 0}));
    // Carried across the floor: the cut goes while it moves and the old place is walkable again.
    for (int i = 1; i <= 30; ++i) {
        rack->transform()->SetPosition({-4.0f + 0.2f * static_cast<float>(i), 1, 0});
        Step();
        EXPECT_FALSE(rack->isCarved()) << "frame " << i;
    }
    EXPECT_TRUE(Walkable({-4, 0, 0}));
    EXPECT_TRUE(Walkable({2, 0, 0}));
    // Put down: after the still time it cuts at its new place.
    StepSeconds(NavMeshObstacle::DefaultTimeToStationary - 0.1);
    EXPECT_FALSE(rack->isCarved());
    StepSeconds(0.2);
    EXPECT_TRUE(rack->isCarved());
    EXPECT_FALSE(Walkable({2, 0, 0}));
    // Switched off, the surface is whole again.
    rack->SetEnabled(false);
    Step();
    EXPECT_TRUE(Walkable({2, 0, 0}));
    EXPECT_EQ(Nav().carvedObstacleCount(), 0);
}

TEST_F(NavigationTest, ATurnedObstacleCarvesAlongItsOwnAxes) {
    // 8 m long, 0.4 m thin, turned 45 degrees: it covers the diagonal x = z, not the other one.
    NavMeshObstacle* beam = MakeObstacle("Beam", {0, 1, 0}, {0.4f, 2, 8});
    beam->transform()->SetEulerAngles({0, 45, 0});
    Step();
    EXPECT_FALSE(Walkable({2, 0, 2}));
    EXPECT_FALSE(Walkable({-2, 0, -2}));
    EXPECT_TRUE(Walkable({2, 0, -2}));
    EXPECT_TRUE(Walkable({-2, 0, 2}));
}

TEST_F(NavigationTest, SolidObstaclesAndBlockingSourcesAreBakedAsNonWalkable) {
    MakeObstacle("Counter", {-5, 0.5f, 0}, {2, 1, 2}, false);
    GameObject* pillar = MakeBox("Pillar", {5, 1.5f, 0}, {1, 3, 1});
    pillar->AddComponent<NavSurfaceSource>()->SetWalkable(false);
    ASSERT_TRUE(Nav().Bake());
    EXPECT_EQ(Nav().carvedObstacleCount(), 0);
    EXPECT_FALSE(Walkable({-5, 0, 0}, 1.0f));  // not even on its top
    EXPECT_FALSE(Walkable({5, 0, 0}, 0.5f));
    EXPECT_TRUE(Walkable({0, 0, 0}));
}

TEST_F(NavigationTest, TheSurfaceFollowsItsSourcesAndAgentsNeedIt) {
    NavMeshAgent* agent = MakeAgent("Customer", {0, 0, 0});
    Step();
    EXPECT_TRUE(Nav().hasSurface());
    EXPECT_TRUE(agent->isOnNavMesh());
    // Switching the floor off drops the surface; the agent is off it and cannot walk.
    floor_->SetActive(false);
    Step();
    EXPECT_FALSE(Nav().hasSurface());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    EXPECT_FALSE(Walkable({0, 0, 0}, 1.0f));
    floor_->SetActive(true);
    Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({3, 0, 0}));
}

TEST_F(NavigationTest, AnAgentFarFromTheSurfaceIsNotOnItAndSwitchingOffDropsThePath) {
    NavMeshAgent* stray = MakeAgent("Stray", {40, 0, 40});
    NavMeshAgent* walker = MakeAgent("Walker", {-3, 0, 0});
    Step();
    EXPECT_FALSE(stray->isOnNavMesh());
    EXPECT_FALSE(stray->SetDestination({0, 0, 0}));
    ASSERT_TRUE(walker->SetDestination({5, 0, 0}));
    StepSeconds(1.0);
    const glm::vec3 where = walker->transform()->Position();
    EXPECT_GT(where.x, -2.5f);
    walker->SetEnabled(false);
    StepSeconds(1.0);
    EXPECT_FALSE(walker->isOnNavMesh());
    EXPECT_FALSE(walker->hasPath());
    EXPECT_NEAR(walker->transform()->Position().x, where.x, 1e-4f);  // nothing moves it while off
    walker->SetEnabled(true);
    Step();
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_FALSE(walker->hasPath());
}

TEST_F(NavigationTest, StoppedAgentsHoldAndMovedAgentsContinueFromTheirNewPlace) {
    NavMeshAgent* agent = MakeAgent("Customer", {-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    StepSeconds(1.0);
    agent->SetStopped(true);
    StepSeconds(0.5);
    const float heldAt = agent->transform()->Position().x;
    StepSeconds(1.0);
    EXPECT_NEAR(agent->transform()->Position().x, heldAt, 1e-3f);
    agent->SetStopped(false);
    // Put somewhere else by the game, it walks on from there.
    agent->transform()->SetPosition({2, 0, 4});
    WalkUntilArrived(agent, 10.0);
    EXPECT_TRUE(Arrived(agent));
    EXPECT_NEAR(agent->transform()->Position().x, 6.0f - Stopping, 0.15f);
    ASSERT_TRUE(agent->Warp({-8, 0, -5}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->Position().x, -8.0f, 0.01f);
}

TEST_F(NavigationTest, DebugTrianglesCoverTheSurface) {
    ASSERT_TRUE(Nav().Bake());
    float area = 0.0f;
    for (const DebugTriangle& t : Nav().DebugTriangles())
        area += 0.5f * glm::length(glm::cross(t.b - t.a, t.c - t.a));
    // The floor less its border: the ledge cell (0.1 m) and the agent radius (0.3 m) on every side.
    EXPECT_NEAR(area, (20.0f - 0.8f) * (14.0f - 0.8f), 1.0f);
}

TEST_F(NavigationTest, CalculatePathGoesAroundACarvedWallAndEndsAtTheTarget) {
    // A wall across the floor from its left edge (x = -10) to x = 6, leaving a gap on the right.
    MakeObstacle("Wall", {-2.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 0.4f});
    Step(2);
    std::vector<glm::vec3> corners;
    const glm::vec3 from{-2.0f, 0.0f, -4.0f}, to{-2.0f, 0.0f, 4.0f};
    ASSERT_TRUE(Nav().CalculatePath(from, to, 1.0f, corners));
    ASSERT_GE(corners.size(), 3u) << "straight through the wall would be two corners";
    EXPECT_NEAR(glm::length(corners.back() - to), 0.0f, 0.2f);
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    EXPECT_GT(length, glm::length(to - from) + 4.0f) << "the way round the wall's end";
    // Every corner lies on the floor and the path never crosses the wall's line inside the wall.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1], b = corners[i];
        if ((a.z < 0.0f) == (b.z < 0.0f)) continue;
        const float x = a.x + (b.x - a.x) * (0.0f - a.z) / (b.z - a.z);
        EXPECT_GT(x, 6.0f) << "crossed the wall at x = " << x;
    }

    // Without a surface near either end there is no path.
    EXPECT_FALSE(Nav().CalculatePath({0, 5.0f, 0}, to, 1.0f, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(Nav().CalculatePath(from, {30.0f, 0.0f, 0.0f}, 1.0f, corners));
}

}  // namespace
}  // namespace mm
