/*
 * Stores local poses and derives world matrices only when they are read. Local setters call
 * MarkDirty, which flags the subtree, and LocalToWorld later rebuilds and caches what is stale,
 * parents first. A pose owed by a PoseSource is applied during such a read, before the local
 * values are used. World setters convert through the parent's pose and end in the local setters,
 * so they share the same dirty flags and version counters.
 */
#include "host/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "host/GameObject.h"

namespace mm {
namespace {

// Wraps into 0 up to 360: fmod keeps the sign, so -90 becomes 270. A tiny negative such as
// -0.00001 would round to 360 after the addition; the last test turns it into 0.
float NormalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

// The rightmost factor acts first. ToEuler inverts exactly this order, so the two must change
// together.
glm::quat Transform::Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Row 1, column 2 of R is -sin(x), which gives x directly; y and z come from pairs of elements
// that share the factor cos(x). A pitch of -30 is answered as 330.
glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[c][r] is row r, column c of R = Ry * Rx * Rz.
    const float m12 = m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees cos(x) vanishes, and y and z turn about the same axis. The
        // whole turn goes into y: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)),
            NormalizeDegrees(glm::degrees(z))};
}

// --- local pose ---

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;  // nothing moved: the world poses below stay valid
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalised before the comparison, so a scaled copy of the current rotation does not count as
    // a move.
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Euler(degrees));
}

// Sets both values before a single MarkDirty, so the subtree is marked once.
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    if (p == localPosition_ && n == localRotation_) return;
    localPosition_ = p;
    localRotation_ = n;
    MarkDirty();
}

// --- world pose ---

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

// Multiplies local rotations up the chain rather than taking them from the world matrix, which
// also carries scale. The same walk notes whether a pose is owed.
glm::quat Transform::Rotation() const {
    glm::quat q = localRotation_;
    bool pending = pendingPose_ != nullptr;
    for (const Transform* p = Parent(); p; p = p->Parent()) {
        pending = pending || p->pendingPose_ != nullptr;
        q = p->localRotation_ * q;
    }
    if (!pending) return glm::normalize(q);
    // A pose owed above (or here) sets local rotations on this chain: apply it (the topmost first), then
    // multiply again.
    ApplyPendingPosesFromTheRoot();
    q = localRotation_;
    for (const Transform* p = Parent(); p; p = p->Parent())
        q = p->localRotation_ * q;
    return glm::normalize(q);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

// Multiplies scales axis by axis and ignores the rotations between them, so it is only approximate
// when a rotated child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = Parent(); p; p = p->Parent())
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = Parent();
    // World is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Euler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    const Transform* parent = Parent();
    if (parent) {
        SetLocalPositionAndRotation(parent->InverseTransformPoint(p), glm::inverse(parent->Rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 d = target - Position();
    // A target closer than 1e-6 gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    const glm::vec3 z = glm::normalize(d);
    glm::vec3 x = glm::cross(up, z);
    // Looking along `up` makes the cross product vanish. Straight up with the default `up`, +Z
    // steps in and gives x = (-1, 0, 0), y = (0, 0, 1).
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1), z);
    if (glm::dot(x, x) < 1e-12f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

void Transform::Rotate(const glm::vec3& degrees, bool worldSpace) {
    if (worldSpace) {
        // A turn multiplied on the left is about the world axes; on the right, about the object's
        // own.
        SetRotation(Euler(degrees) * Rotation());
    } else {
        SetLocalRotation(localRotation_ * Euler(degrees));
    }
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // Directions are rotated but not scaled: a local delta of (0, 0, 1) moves one world unit
    // forward at any scale.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (worldDirty_) {
        // The parent first: a pose owed above sets this transform's local values.
        const Transform* parent = Parent();
        const glm::mat4* parentWorld = parent ? &parent->LocalToWorld() : nullptr;
        // Runs while worldDirty_ is still set, so setters the source calls on this transform only
        // bump counters and stop. It must precede the matrix below, which reads the values they
        // change.
        ApplyPendingPose();
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parentWorld ? *parentWorld * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::WorldToLocal() const {
    // Needs a non-zero scale on each axis up the chain; otherwise the matrix has no inverse.
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

// --- hierarchy ---

Transform* Transform::Parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject()->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const {
    return gameObject()->childCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject()->child(index);
    return c ? c->transform() : nullptr;
}

// Takes one name per pass: "a/b/c" looks up "a" and leaves "b/c". An empty path answers this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* g = gameObject();
    while (g && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        g = g->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return g ? g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return gameObject()->siblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    gameObject()->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    gameObject()->SetSiblingIndex(1 << 30);
}

unsigned Transform::worldVersion() const {
    // The read applies an owed pose, which may bump the version, and clears the dirty flag.
    // Without that, MarkDirty would stop at a dirty ancestor and later parent moves would go
    // unnoticed here.
    LocalToWorld();
    return version_;
}

void Transform::SetPendingPose(PoseSource* source) {
    pendingPose_ = source;
    MarkDirty();
}

void Transform::ClearPendingPose(const PoseSource* source) {
    // A newer source may have taken the slot; its pose stays owed.
    if (pendingPose_ == source) pendingPose_ = nullptr;
}

void Transform::ApplyPendingPose() const {
    PoseSource* source = pendingPose_;
    if (!source) return;
    pendingPose_ = nullptr;  // first: the source sets poses below, which may read this chain
    source->ApplyPendingPose();
}

void Transform::ApplyPendingPosesFromTheRoot() const {
    // Ancestors first, since their sources may set local values further down.
    if (const Transform* parent = Parent()) parent->ApplyPendingPosesFromTheRoot();
    ApplyPendingPose();
}

void Transform::MarkDirty() {
    // Counted per transform reached: moving a clean root with two clean children adds 3.
    ++movesVersion_;
    if (watches_ > 0) ++watchedMovesVersion_;
    if (worldDirty_) {
        // Descendants of a dirty transform are dirty already.
        ++version_;
        return;
    }
    // Keeps the rule the early return relies on: below a dirty transform everything is dirty.
    // LocalToWorld upholds it by cleaning parents before children.
    worldDirty_ = true;
    ++version_;
    GameObject* g = gameObject();
    if (!g) return;
    for (int i = 0; i < g->childCount(); ++i)
        g->child(i)->transform()->MarkDirty();
}

}  // namespace mm
