#pragma once
// A closed room: walls, floor and ceiling that nothing is seen through but its openings (a glass front, a
// door). While a camera stands inside it, whatever lies wholly outside the room can only show through an
// opening: the renderer draws such things only when they appear in an opening's part of the screen, clips
// them to that part, and paints the sky there alone. The box is the inner faces of the walls, floor and
// ceiling in the object's local space; an opening is a rectangle on one face of that box.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/render/Bounds.h"

namespace mm::render {

class Interior final : public Component {
public:
    struct Opening {
        Bounds rect;            // local space, flat along `axis`
        int axis = 2;           // the axis the face is perpendicular to
        float plane = 0.0f;     // where the face lies on that axis
        float outward = -1.0f;  // -1 when the outside is below `plane`, +1 above
    };

    Interior() = default;
    explicit Interior(const Bounds& inner) : bounds_(inner) {}

    void SetBounds(const Bounds& inner) { bounds_ = inner; }
    const Bounds& bounds() const { return bounds_; }
    // A rectangle lying on one face of the box: its thinnest axis says which face, the side of the box's
    // centre it lies on which way is out.
    void AddOpening(const Bounds& rect);
    const std::vector<Opening>& openings() const { return openings_; }

    // True when the world point is inside the box.
    bool Contains(const glm::vec3& worldPoint) const;
    // The room's local space from world space, and back.
    glm::mat4 WorldToLocal() const;
    const glm::mat4& LocalToWorld() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Bounds bounds_;
    std::vector<Opening> openings_;
};

}  // namespace mm::render
