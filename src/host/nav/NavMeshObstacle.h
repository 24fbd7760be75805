#pragma once
// A box that agents walk around. Carving obstacles cut their box (grown by the agent radius) out of the
// walkable surface without a rebake; "carve only while stationary" lifts the cut while the obstacle moves and
// cuts again once it has stood still for a while. Non-carving obstacles are solid geometry of the bake.

#include <glm/glm.hpp>

#include "host/Component.h"
#include "host/physics/Obb.h"

namespace mm {

class NavSystem;

class NavMeshObstacle final : public Component {
public:
    static constexpr float DefaultMoveThreshold = 0.1f;
    static constexpr float DefaultTimeToStationary = 0.5f;

    // --- shape (local space, scaled with the object; taken from a BoxCollider on the object when added) ---
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    Obb WorldBox() const;

    // --- carving ---
    bool carving() const { return carving_; }
    void SetCarving(bool carve);
    bool carveOnlyStationary() const { return carveOnlyStationary_; }
    void SetCarveOnlyStationary(bool only);
    // Moves smaller than this (metres) do not count as moving.
    float carvingMoveThreshold() const { return moveThreshold_; }
    void SetCarvingMoveThreshold(float metres);
    // Seconds of standing still before a stationary-only obstacle carves again.
    float carvingTimeToStationary() const { return timeToStationary_; }
    void SetCarvingTimeToStationary(float seconds);
    // True while the obstacle's box is cut out of the walkable surface.
    bool isCarved() const { return carved_; }

    // --- lifecycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    void Changed();

    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
    bool carving_ = false;
    bool carveOnlyStationary_ = true;
    float moveThreshold_ = DefaultMoveThreshold;
    float timeToStationary_ = DefaultTimeToStationary;
    // Kept by the navigation system.
    bool carved_ = false;
    NavSystem* nav_ = nullptr;  // while registered
};

}  // namespace mm
