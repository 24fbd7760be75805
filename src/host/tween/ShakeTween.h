#pragma once
// Shakes a value around where it was when the shake started: a path of random offsets of decreasing (or
// constant) size that returns to the start. vibrato is shakes per second; randomness (0..180 degrees) is
// how far each shake's direction strays from the opposite of the previous one.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/tween/TweenCore.h"

namespace mm {

class ShakeTween final : public TweenCore {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    ShakeTween(Getter get, Setter set, glm::vec3 strength, int vibrato, float randomness, bool fadeOut,
               std::uint32_t seed);

    void Capture() override;
    void Apply(float e, int loop) override;

private:
    float NextRandom();

    Getter get_;
    Setter set_;
    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    std::uint32_t state_;
    glm::vec3 start_{0.0f};
    std::vector<glm::vec3> points_;
};

}  // namespace mm
