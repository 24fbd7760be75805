#pragma once
// The game's random source: seedable, with the uniform draws the game uses.

#include <cstdint>

#include <glm/vec2.hpp>

namespace mm {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Uniform integer in [minInclusive, maxExclusive); answers min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform real in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform point in the unit disc.
    static glm::vec2 InsideUnitCircle();
};

}  // namespace mm
