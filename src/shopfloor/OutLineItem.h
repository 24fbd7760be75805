#pragma once
// The highlight of an item in sight: a coloured outline around the item's mesh that LightUp switches on
// and that goes out by itself about a second after the last LightUp, unless it is held on (keep-light,
// used by the tutorial to mark a target).

#include <glm/vec4.hpp>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class Transform;
namespace render {
class MeshRenderer;
class Outline;
}  // namespace render

class OutLineItem : public Component {
public:
    // Seconds an outline stays on after the last LightUp.
    static constexpr float LightHoldSeconds = 1.0f;
    // The widest outline SetHightLightShow draws.
    static constexpr float MaxHightLightWidth = 10.0f;

    // --- fields ---
    // Colour and width given to the outline when it is created (SetHightLightShow with needSet changes them).
    glm::vec4 defaultOutLineColor{0.0f, 1.0f, 0.0f, 1.0f};
    float f_defaultOutLineWidth = 2.0f;
    // Seconds left before the outline switches itself off.
    float f_lastTimeOnLook = -1.0f;
    // The outline stays on and does not time out.
    bool needKeepLight = false;

    // --- virtual operations, in slot order ---
    // Prepares the outline once: on meshTransform (the item's own object when null), or on the first mesh
    // below it. Without any mesh it logs an error and the item never shows an outline.
    virtual void HightInit(Transform* meshTransform);
    // Switches the outline on and refreshes its time-out. The first call on an unprepared item only
    // prepares the outline.
    virtual void LightUp();
    // Switches the outline off, unless keep-light holds it.
    virtual void LightDown();
    // Ends keep-light and switches the outline off.
    virtual void CancelKeepLight();
    // Shows the outline in this colour and width (at most 10), always switching it on (needOn is not
    // consulted); needSet makes them the new defaults, needContinue sets keep-light.
    virtual void SetHightLightShow(const glm::vec4& color, float width, bool needContinue, bool needOn,
                                   bool needSet);

    // --- state ---
    bool LightHasInit() const { return lightHasInit; }
    bool IsLightOn() const;
    render::Outline* MyLight() const { return myLight.Get(); }
    render::MeshRenderer* MyMesh() const { return m_Mesh.Get(); }

    void Update() override;

protected:
    Handle<render::Outline> myLight;
    Handle<render::MeshRenderer> m_Mesh;
    bool lightHasInit = false;
};

}  // namespace mm
