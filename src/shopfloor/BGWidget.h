#pragma once
// Fits a screen's canvas to the phone's shape at creation: screens less than twice as wide as they are
// tall match the reference height (1), wider ones match width and height alike (0.5).

#include <glm/vec2.hpp>

#include "host/Component.h"

namespace mm {

class BGWidget final : public Component {
public:
    // The canvas scaler's width-or-height match for a screen of this size in pixels.
    static float MatchFor(glm::vec2 screen);

    void Awake() override;
};

}  // namespace mm
