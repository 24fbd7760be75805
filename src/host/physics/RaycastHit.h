#pragma once
// One hit of a ray cast. The pointers are valid for the frame in which the query ran.

#include <glm/glm.hpp>

namespace mm {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;    // the body the collider belongs to, if any
    GameObject* gameObject = nullptr;  // the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // outward normal of the face the ray entered
    float distance = 0.0f;

    // The body's transform when the collider belongs to one, otherwise the collider's.
    Transform* transform() const;
};

}  // namespace mm
