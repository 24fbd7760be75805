#include "shopfloor/RotateOneself.h"

#include <cmath>

#include "host/Engine.h"
#include "host/Transform.h"

namespace mm {

void RotateOneself::Start() {
    if (angleSpeed == 0.0f) angleSpeed = DefaultSpeed;
    euler_ = transform()->LocalEulerAngles();
}

void RotateOneself::Update() {
    if (anchor != AxisUp && anchor != AxisForward) return;
    const float step = angleSpeed * Engine::Get().deltaTime();
    // The angles are kept here: read back from the rotation they would jump past 90 degrees.
    if (anchor == AxisUp) {
        euler_.y = std::fmod(euler_.y + step, 360.0f);
    } else {
        euler_.z = std::fmod(euler_.z + step, 360.0f);
    }
    transform()->SetLocalEulerAngles(euler_);
}

}  // namespace mm
