#pragma once
// Position, rotation and scale of an object relative to its parent. Space is left-handed with Y up,
// +Z forward and +X right (rotating +90 degrees about Y turns forward into right); Euler angles are degrees,
// applied Z, then X, then Y.

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/Component.h"

namespace mm {

// Sets the local poses of a subtree only when they are read: an animated body whose pose nothing looks at
// (a headless frame draws nothing) is not posed at all. See Transform::SetPendingPose.
class PoseSource {
public:
    // Sets the local poses the source owes; called at most once per SetPendingPose.
    virtual void ApplyPendingPose() = 0;

protected:
    PoseSource() = default;
    PoseSource(const PoseSource&) = default;
    PoseSource& operator=(const PoseSource&) = default;
    ~PoseSource() = default;
};

class Transform final : public Component {
public:
    Transform() = default;

    // --- local pose ---
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // --- world pose ---
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the object so that +Z points at target (with the given world up).
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    // Rotates by Euler angles in local space (self) or world space.
    void Rotate(const glm::vec3& degrees, bool worldSpace = false);
    void Translate(const glm::vec3& delta, bool worldSpace = false);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // --- hierarchy (the object tree lives in GameObject; these are shortcuts) ---
    Transform* Parent() const;
    // Re-parents the object; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of names ("a/b/c"), inactive objects included; nullptr when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Bumped on every change of this transform's world pose (also by parent moves); lets physics and
    // rendering notice moves cheaply.
    unsigned worldVersion() const;
    // Bumped whenever any transform's world pose changes (every bump of a worldVersion): a system that
    // polls the versions of many transforms skips the poll while it has not moved.
    static unsigned long movesVersion() { return movesVersion_; }
    // A system that polls the world poses of some transforms (physics: those that carry a collider or a body)
    // watches them; a change of a watched transform's world pose (its own move or a parent's) bumps
    // watchedMovesVersion, so the poll is skipped while nothing it reads moved, whatever else moves (widgets,
    // drawn parts).
    void AddWatch() { ++watches_; }
    void RemoveWatch() {
        if (watches_ > 0) --watches_;
    }
    bool watched() const { return watches_ > 0; }
    static unsigned long watchedMovesVersion() { return watchedMovesVersion_; }

    // --- deferred poses ---
    // `source` owes the local poses of this transform and the ones below it: the first read of a world pose
    // at or below this transform (position, rotation, matrix, version) has the source apply them first, so
    // every read sees the pose as if it had been set now. Marks the subtree moved. Until then the local
    // values (`localPosition()` ...) of the transforms below are the last ones applied.
    void SetPendingPose(PoseSource* source);
    // Forgets the source's pending pose without applying it (the source is going away).
    void ClearPendingPose(const PoseSource* source);
    bool HasPendingPose() const { return pendingPose_ != nullptr; }

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class GameObject;
    void MarkDirty();
    void ApplyPendingPose() const;
    void ApplyPendingPosesFromTheRoot() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable unsigned version_ = 1;
    mutable PoseSource* pendingPose_ = nullptr;
    unsigned watches_ = 0;
    static inline unsigned long movesVersion_ = 0;
    static inline unsigned long watchedMovesVersion_ = 0;
};

}  // namespace mm
