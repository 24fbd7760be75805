#pragma once
// A fresh engine with helpers that build floors, boxes and bodies, and a component that records the
// physics notifications its object receives.

#include <string>
#include <string_view>
#include <vector>

#include "host/GameObject.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/RigidBody.h"
#include "support/EngineFixture.h"

namespace mm::test {

// Records every trigger and collision notification, with the name of the other collider's object.
class EventLog : public Component {
public:
    struct Entry {
        std::string kind;
        std::string other;
    };
    std::vector<Entry> entries;

    int Count(std::string_view kind, std::string_view other = {}) const {
        int n = 0;
        for (const auto& e : entries)
            if (e.kind == kind && (other.empty() || e.other == other)) ++n;
        return n;
    }
    void OnTriggerEnter(Collider& o) override { entries.push_back({"enter", o.name()}); }
    void OnTriggerStay(Collider& o) override { entries.push_back({"stay", o.name()}); }
    void OnTriggerExit(Collider& o) override { entries.push_back({"exit", o.name()}); }
    void OnCollisionEnter(Collider& o) override { entries.push_back({"hit", o.name()}); }
    void OnCollisionExit(Collider& o) override { entries.push_back({"apart", o.name()}); }
};

class PhysicsFixture : public EngineFixture {
protected:
    // A 40 x 1 x 40 floor whose top is at y = 0.
    GameObject* MakeFloor(const std::string& name = "Floor") {
        GameObject* floor = MakeBox(name, {0, -0.5f, 0}, {40, 1, 40});
        return floor;
    }
    // A static box collider (no body) centred at pos.
    GameObject* MakeBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    // A box with a dynamic (or kinematic) body.
    GameObject* MakeBody(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                         float mass = 1.0f, bool kinematic = false) {
        GameObject* g = MakeBox(name, pos, size);
        auto* rb = g->AddComponent<RigidBody>();
        rb->SetMass(mass);
        rb->SetKinematic(kinematic);
        return g;
    }
    static RigidBody* Body(GameObject* g) { return g->GetComponent<RigidBody>(); }
    static glm::vec3 Pos(GameObject* g) { return g->transform()->Position(); }
};

}  // namespace mm::test
