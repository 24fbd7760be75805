#pragma once
// The saved record of one rack, a JSON object stored under the rack's own id:
// {"OnSet":true,"Pos":[x,0,z],"Rot":[x,y,z,w],"RackGoodsID":31,"RackID":"...","RackLayoutDatas":[...]},
// members in this order.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "data/RackLayoutData.h"

namespace mm {

class Transform;

struct RackItemData {
    // The rack has been placed; false while it is a delivered, unplaced rack.
    bool OnSet = false;
    // Local position (x, y, z); y is 0 once placed.
    std::array<float, 3> Pos{0.0f, 0.0f, 0.0f};
    // Local rotation as a quaternion (x, y, z, w).
    std::array<float, 4> Rot{0.0f, 0.0f, 0.0f, 1.0f};
    // Item id of the rack.
    int RackGoodsID = -1;
    // Unique rack id; "null" until the registry gives one.
    std::string RackID;
    // One per layer, in layer order.
    std::vector<RackLayoutData> RackLayoutDatas;

    bool operator==(const RackItemData&) const = default;

    // --- views (not written) ---
    glm::vec3 MyPosition() const { return {Pos[0], Pos[1], Pos[2]}; }
    glm::quat MyRotation() const { return glm::quat(Rot[3], Rot[0], Rot[1], Rot[2]); }
    void SetMyPosition(const glm::vec3& p) { Pos = {p.x, p.y, p.z}; }
    void SetMyRotation(const glm::quat& q) { Rot = {q.x, q.y, q.z, q.w}; }
    // Stores the transform's local position (y forced to 0 when OnSet) and local rotation.
    void RecordPosAndRot(const Transform& transform);

    // --- saved form ---
    std::string ToJson() const;
    // Reads the saved form; a missing member, or one of the wrong kind (logged), keeps its default. Text that
    // is not a JSON object answers nullopt (logged).
    static std::optional<RackItemData> FromJson(std::string_view text);
};

}  // namespace mm
