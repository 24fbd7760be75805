#pragma once
// The ears of the scene (the player's camera carries it): 3D sources are mixed by their distance to this
// object and by where they lie relative to its right vector. The most recently enabled listener hears.

#include "host/Component.h"

namespace mm {

class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mm
